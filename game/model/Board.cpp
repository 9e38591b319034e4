// Board squares and their masks.
#include "game/model/Board.h"

namespace model {

Mark Board::markAt(int row, int col) const {
  if (!onBoard(row, col)) return Mark::None;
  const Mask bit = bitOf(row, col);
  if (stars & bit) return Mark::Star;
  if (bombs & bit) return Mark::Bomb;
  return Mark::None;
}

void Board::put(int row, int col, int colour, Mark mark) {
  if (!onBoard(row, col)) return;
  const Mask bit = bitOf(row, col);
  colours[squareIndex(row, col)] = static_cast<int8_t>(colour);
  occupied |= bit;
  stars = mark == Mark::Star ? stars | bit : stars & ~bit;
  bombs = mark == Mark::Bomb ? bombs | bit : bombs & ~bit;
}

Mark Board::take(int row, int col) {
  const Mark mark = markAt(row, col);
  if (!onBoard(row, col)) return mark;
  const Mask bit = bitOf(row, col);
  colours[squareIndex(row, col)] = kEmpty;
  occupied &= ~bit;
  stars &= ~bit;
  bombs &= ~bit;
  return mark;
}

// Runs of empty squares by shifting: after k rounds a bit is left where k + 1 empty squares start, so the
// rounds until nothing is left give the longest run (a few word operations, on every fit test).
int Board::longestEmptyRowRun() const {
  constexpr Mask kNotLastCol = ~(colMask(kSide - 1));
  int longest = 0;
  for (Mask runs = ~occupied; runs; runs &= (runs >> 1) & kNotLastCol) ++longest;
  return longest;
}

int Board::longestEmptyColRun() const {
  int longest = 0;
  for (Mask runs = ~occupied; runs; runs &= runs >> kSide) ++longest;
  return longest;
}

}  // namespace model
