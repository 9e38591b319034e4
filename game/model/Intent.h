// What a player asks of the game, as data: every client of play (touch, keys, the controller, the automation,
// a replay) produces these, and one place applies them (PlayIntents). A game is its start plus its intents.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace model {

struct Select {  // lift the slot's piece onto the board
  int slot = 0;
  bool operator==(const Select&) const = default;
};
struct MoveTo {  // move the held piece so its head square is on (row, col)
  int row = 0;
  int col = 0;
  bool operator==(const MoveTo&) const = default;
};
struct Place {  // drop the slot's piece with its head square on (row, col)
  int slot = 0;
  int row = 0;
  int col = 0;
  bool operator==(const Place&) const = default;
};
struct PutBack {  // the held piece goes back to its slot
  bool operator==(const PutBack&) const = default;
};
struct Turn {  // the rotation power turns the slot's piece a quarter turn
  int slot = 0;
  bool operator==(const Turn&) const = default;
};
struct Pause {  // open or close the pause menu
  bool operator==(const Pause&) const = default;
};
struct Back {  // close what is on top, or leave the screen
  bool operator==(const Back&) const = default;
};
struct Press {  // press a button by its id ("video.watch", "tray.video", ...)
  std::string id;
  bool operator==(const Press&) const = default;
};

using Intent = std::variant<Select, MoveTo, Place, PutBack, Turn, Pause, Back, Press>;

// One visitor of lambdas, one per kind of intent: std::visit(Overloaded{...}, intent).
template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;


// One line: "place 0 3 4", "turn 1", "press video.watch", ...
std::string intentToText(const Intent& intent);
// Null for a line that is not an intent (an unknown word, a missing or out-of-range number, a bad id).
std::optional<Intent> intentFromText(const std::string& line);

}  // namespace model
