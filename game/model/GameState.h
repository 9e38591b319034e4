// Everything a game is, as plain values: the board, the tray, the score, survival's stars and rotation
// power, the continue flags and the dealer's memory of the last set. What is saved, undone, hinted and
// reported is read from here; the screen only shows it.
#pragma once

#include <optional>
#include <string>

#include "game/model/Board.h"
#include "game/model/Tray.h"

namespace model {

enum class Mode { Classic = 0, Survival = 1, Bomb = 2 };

constexpr int kMaxStars = 54;
constexpr int kStarsPerTurn = 6;

struct GameState {
  Mode mode = Mode::Classic;
  Board board;
  Tray tray;
  std::array<int, kTraySlots> lastSetKinds{-1, -1, -1};  // they limit the large pieces of the next set
  int score = 0;
  int moveSteps = 0;  // carried through saves as stored

  // Survival: stars earned, including those still flying to the gauge; the power can only be bought with
  // stars that have arrived.
  int stars = 0;
  int starsInFlight = 0;
  bool rotationActive = false;  // the power is switched on and paid when the next piece is placed

  // The rewarded-video continue.
  bool videoUsed = false;    // the game's one video has been offered or used
  bool videoPieces = false;  // the tray holds video pieces, everything else waits until one is dropped
  int refillsOwed = 0;       // refills still guaranteed to fit whole

  bool operator==(const GameState&) const = default;

  int landedStars() const { return stars - starsInFlight; }
  bool canTurn() const { return mode == Mode::Survival && landedStars() >= kStarsPerTurn; }
  // Survival with the power on, or paid for and ready to switch on.
  bool mayTurn() const { return mode == Mode::Survival && (rotationActive || canTurn()); }
  // The mark the mode's pieces carry.
  Mark modeMark() const { return mode == Mode::Survival ? Mark::Star : mode == Mode::Bomb ? Mark::Bomb : Mark::None; }
};

// Stars earned by clearing their squares: counted at once (capped), and in flight until they land.
void earnStars(GameState& state, int count);
// Stars that reach the gauge (all of them when nobody animates the flight).
void landStars(GameState& state, int count);
// Switches the rotation power on; false when it is not paid for (or not survival).
bool switchTurningOn(GameState& state);
// Turns the slot's piece a quarter turn clockwise; false when the power is off or the slot is empty.
bool turnPiece(GameState& state, int slot);

// A stable, line-based text: the first line names the format and its version.
std::string toText(const GameState& state);
// Null with `error` set for text that is not a whole state of this version.
std::optional<GameState> fromText(const std::string& text, std::string* error = nullptr);

const char* modeName(Mode mode);
std::optional<Mode> modeFromName(const std::string& name);

}  // namespace model
