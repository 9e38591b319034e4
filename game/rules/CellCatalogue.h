// The piece kinds as the view draws them: the rules' catalogue (game/model/Pieces.h) plus where the head
// square's centre lies in a piece's own space.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Geometry.h"
#include "game/model/Pieces.h"

using CellSquare = model::PieceSquare;

struct CellKindInfo {
  std::array<CellSquare, 9> squares;  // head first; only the first `count` are used
  int count;
  int carrier;             // index of the square that shows the star or bomb marker
  int width;               // columns of the bounding box (a piece's rowGirdsNum)
  int height;              // rows of the bounding box (a piece's colGirdsNum)
  eng::Vec2 headPosition;  // centre of the head square relative to the piece's origin (its box's centre)
  int rotatesTo;           // kind after one clockwise quarter turn; the kind itself when it has none
};

constexpr int kCellKindCount = model::kPieceKindCount;
// Side of one square in board units.
constexpr float kGirdSize = 82.0f;

// The row of `kind`, or null outside 0..47.
const CellKindInfo* findCellKind(int kind);
// The quarter-turn successor of `kind`; `kind` itself when it has none or is not a catalogue kind.
inline int rotationSuccessor(int kind) { return model::turnedKind(kind); }
