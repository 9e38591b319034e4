// Board squares and their masks.
#include "game/model/Board.h"

#include <algorithm>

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

namespace {

// The longest run of zero bits among the eight bits of `line`.
int longestZeroRun(unsigned line) {
  int longest = 0, run = 0;
  for (int i = 0; i < kSide; ++i) {
    run = (line >> i) & 1u ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

}  // namespace

int Board::longestEmptyRowRun() const {
  int longest = 0;
  for (int row = 0; row < kSide && longest < kSide; ++row) {
    longest = std::max(longest, longestZeroRun(static_cast<unsigned>((occupied >> (row * kSide)) & 0xff)));
  }
  return longest;
}

int Board::longestEmptyColRun() const {
  int longest = 0;
  for (int col = 0; col < kSide && longest < kSide; ++col) {
    unsigned line = 0;
    for (int row = 0; row < kSide; ++row) line |= static_cast<unsigned>((occupied >> (row * kSide + col)) & 1u) << row;
    longest = std::max(longest, longestZeroRun(line));
  }
  return longest;
}

}  // namespace model
