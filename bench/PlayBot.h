// A player for the frame-rate benchmark: picks a move as a keen player would (most lines, then the lowest
// landing) and makes it with a finger at a person's pace, through the same touch path as the mouse.
#pragma once

#include <functional>
#include <optional>

class GameBoard;
class TouchBoard;

namespace bench {

struct Move {
  int slot = 0, row = 0, col = 0;
};

// The best legal move of the pieces a player can pick up now, or none.
std::optional<Move> bestMove(GameBoard& board, TouchBoard& tray);

// Lifts the slot's piece, carries it to (row, col) over `dragFrames` frames and lets go; `frame` runs one
// frame. False when the piece could not be picked up or did not land.
bool dragAtPace(GameBoard& board, TouchBoard& tray, const Move& move, int dragFrames,
                const std::function<void()>& frame);

}  // namespace bench
