// Intents as text lines.
#include "game/model/Intent.h"

#include <algorithm>
#include <sstream>

#include "game/model/Board.h"
#include "game/model/Tray.h"

namespace model {

namespace {

// Converts a player's intents to single text lines and back. Writing visits the variant and puts a
// word before its numbers or id; reading picks the intent by that word and accepts it only when
// its values are in range and nothing follows. Whether the move is possible in the current game is
// not looked at here.
bool validSlot(int slot) { return slot >= 0 && slot < kTraySlots; }

// Button ids are words of letters, digits, dots and underscores.
bool validId(const std::string& id) {
  return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
  });
}

}  // namespace

std::string intentToText(const Intent& intent) {
  std::ostringstream out;
  // A new kind of intent without a lambda here does not compile.
  std::visit(Overloaded{
                 [&](const Select& i) { out << "select " << i.slot; },
                 [&](const MoveTo& i) { out << "move " << i.row << " " << i.col; },
                 [&](const Place& i) { out << "place " << i.slot << " " << i.row << " " << i.col; },
                 [&](const PutBack&) { out << "putback"; },
                 [&](const Turn& i) { out << "turn " << i.slot; },
                 [&](const Pause&) { out << "pause"; },
                 [&](const Back&) { out << "back"; },
                 [&](const Press& i) { out << "press " << i.id; },
             },
             intent);
  return out.str();
}

std::optional<Intent> intentFromText(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  if (!(in >> word)) return std::nullopt;
  // This consumes a word, so it has to come last in each condition, after the values are read.
  auto ends = [&] {
    std::string rest;
    return !(in >> rest);
  };
  int a = 0, b = 0, c = 0;
  if (word == "select" && in >> a && validSlot(a) && ends()) return Select{a};
  if (word == "move" && in >> a >> b && onBoard(a, b) && ends()) return MoveTo{a, b};
  // "place 0 3 4" is slot 0, row 3, column 4; "place 0 3" fails at the third read and ends as
  // null.
  if (word == "place" && in >> a >> b >> c && validSlot(a) && onBoard(b, c) && ends()) return Place{a, b, c};
  if (word == "turn" && in >> a && validSlot(a) && ends()) return Turn{a};
  if (word == "putback" && ends()) return PutBack{};
  if (word == "pause" && ends()) return Pause{};
  if (word == "back" && ends()) return Back{};
  std::string id;
  if (word == "press" && in >> id && validId(id) && ends()) return Press{id};
  return std::nullopt;
}

}  // namespace model
