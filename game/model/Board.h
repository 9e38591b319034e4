// The 8 x 8 board as plain data: a colour per square and one bit mask each for occupied, star and bomb
// squares, so fits, full lines and clears are a few word operations. Row 0 is the bottom row, column 0 the
// left one; square (r, c) is bit 8 r + c.
#pragma once

#include <array>
#include <cstdint>

namespace model {

constexpr int kSide = 8;
constexpr int kSquares = kSide * kSide;
using Mask = uint64_t;

enum class Mark : uint8_t { None = 0, Star = 1, Bomb = 2 };

constexpr bool onBoard(int row, int col) { return row >= 0 && row < kSide && col >= 0 && col < kSide; }
constexpr int squareIndex(int row, int col) { return row * kSide + col; }
constexpr Mask bitOf(int row, int col) { return Mask{1} << squareIndex(row, col); }
constexpr Mask rowMask(int row) { return Mask{0xff} << (row * kSide); }
constexpr Mask colMask(int col) { return Mask{0x0101010101010101} << col; }

struct Board {
  static constexpr int kEmpty = -1;

  std::array<int8_t, kSquares> colours;  // kEmpty, or the block's colour
  Mask occupied = 0;
  Mask stars = 0;
  Mask bombs = 0;

  Board() { colours.fill(kEmpty); }

  bool isOccupied(int row, int col) const { return onBoard(row, col) && (occupied & bitOf(row, col)); }
  int colourAt(int row, int col) const { return onBoard(row, col) ? colours[squareIndex(row, col)] : kEmpty; }
  Mark markAt(int row, int col) const;
  // Puts a block on a square, replacing what was there; off the board does nothing.
  void put(int row, int col, int colour, Mark mark = Mark::None);
  // Empties a square; returns the mark it carried.
  Mark take(int row, int col);
  bool rowFull(int row) const { return (occupied & rowMask(row)) == rowMask(row); }
  bool colFull(int col) const { return (occupied & colMask(col)) == colMask(col); }
  bool empty() const { return occupied == 0; }
  // The longest run of empty squares along any row, and along any column.
  int longestEmptyRowRun() const;
  int longestEmptyColRun() const;

  bool operator==(const Board&) const = default;
};

}  // namespace model
