// The 48 piece kinds as one table: their squares, size, marker square and quarter-turn successor.
// Plain data; the rules, the dealer and the view all read it from here.
#pragma once

#include <array>
#include <cstdint>

namespace model {

struct PieceSquare {
  int8_t row;  // 0 or negative: the head square is on the piece's top row
  int8_t col;
};

struct PieceKind {
  std::array<PieceSquare, 9> squares;  // head first; only the first `count` are used
  int count;
  int carrier;    // index of the square that carries the star or bomb
  int width;      // columns of the bounding box
  int height;     // rows of the bounding box
  int rotatesTo;  // kind after one clockwise quarter turn; the kind itself when it has none
};

constexpr int kPieceKindCount = 48;
constexpr int kSingleSquareKind = 0;
constexpr int kBigSquareKind = 18;  // the 3 x 3 block, the only piece a video can change

// The row of `kind`, or null outside 0..47.
const PieceKind* findPieceKind(int kind);
// The quarter-turn successor of `kind`; `kind` itself when it has none or is not a catalogue kind.
int turnedKind(int kind);
inline bool kindTurns(int kind) { return turnedKind(kind) != kind; }

}  // namespace model
