// The player's actions on the running game screen, whatever they come from (keyboard, game controller,
// automation): pick a tray piece, move it over the board, place it, put it back, turn it, pause. Each one
// goes through the tray's own gates, preview and release, so it has the same rules, sounds and timings as a
// drag. Every call answers whether it did anything. Main thread only.
#pragma once

#include "game/model/Intent.h"
#include "game/rules/Pos.h"

class Cell;
class GameLayer;
class TouchBoard;

class PlayIntents {
 public:
  static PlayIntents& shared();

  // The running game screen, or null on any other screen.
  static GameLayer* gameScreen();
  // True while the screen takes play: a game screen, not over, pause menu closed.
  bool canPlay() const;

  // The one place an intent is carried out, whoever asked for it (keys, controller, automation, a replay);
  // false when it did nothing. Place lifts the slot's piece when it is not held, aims it and lets it go.
  bool apply(const model::Intent& intent);

  // Lifts the slot's piece onto the board; the cursor starts on a square where it fits, if any.
  bool selectSlot(int slot);
  // The next (+1) or previous (-1) slot holding a piece that can be lifted.
  bool cycleSlot(int step);
  // Moves the held piece by whole squares; it never leaves the board.
  bool moveCursor(int dRow, int dCol);
  // Releases the held piece on the cursor; `placed` tells whether the board took it.
  bool place(bool* placed = nullptr);
  // The held piece goes back to its slot.
  bool cancel();
  // The survival rotation power on the held piece.
  bool turn();
  // Opens or closes the pause menu (a held piece goes back first).
  bool togglePause();

  bool hasSelection() const;
  int selectedSlot() const;
  const Pos& cursor() const { return cursor_; }

 private:
  PlayIntents() = default;
  TouchBoard* tray() const;
  Cell* heldPiece() const;
  bool fitsOnGrid(Cell* piece, const Pos& head) const;
  Pos startSquare(Cell* piece) const;
  void snapAfterTurn();
  bool moveCursorTo(const Pos& head);
  bool press(const std::string& id);

  Pos cursor_;
  const TouchBoard* heldIn_ = nullptr;  // the tray the cursor belongs to (compared only, never used)
};
