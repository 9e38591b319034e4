// The 48 fixed piece kinds: their squares, size, marker square and quarter-turn successor, as plain data.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Geometry.h"

struct CellSquare {
  int8_t row;  // 0 or negative: the head square is on the piece's top row
  int8_t col;
};

struct CellKindInfo {
  std::array<CellSquare, 9> squares;  // head first; only the first `count` are used
  int count;
  int carrier;           // index of the square that shows the star or bomb marker
  int width;             // columns of the bounding box (a piece's rowGirdsNum)
  int height;            // rows of the bounding box (a piece's colGirdsNum)
  eng::Vec2 headPosition;  // centre of the head square relative to the piece's origin
  int rotatesTo;         // kind after one clockwise quarter turn; the kind itself when it has none
};

constexpr int kCellKindCount = 48;
// Side of one square in board units.
constexpr float kGirdSize = 82.0f;

// The row of `kind`, or null outside 0..47.
const CellKindInfo* findCellKind(int kind);
// The quarter-turn successor of `kind`; `kind` itself when it has none or is not a catalogue kind.
int rotationSuccessor(int kind);
