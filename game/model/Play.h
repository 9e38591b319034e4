// Playing one drop: the piece lands, full lines go in a wave from the piece outward, bombs blast and chain,
// stars are earned, points are paid. The state changes at once; the Outcome says what happened and in which
// order, with the delays at which the screen shows each removal. Allocates nothing.
#pragma once

#include <array>

#include "game/model/GameState.h"

namespace model {

constexpr float kWaveStepSeconds = 0.06f;  // between two squares of a clearing line, outward from the piece

struct Drop {
  int slot = 0;
  int row = 0;  // where the piece's head square lands
  int col = 0;
};

// Square and Removal are plain aggregates, set whole where one is made: an Outcome's long arrays are left
// unwritten past their counts, which keeps a drop from clearing two kilobytes it mostly does not use.
struct Square {
  int8_t row;
  int8_t col;
};

// One square leaving the board.
struct Removal {
  Square at;
  int colour;
  Mark mark;
  float delay;   // seconds after the lines start clearing
  bool byBlast;  // destroyed by a bomb or the video piece, not by its line
};

struct Line {
  bool isRow = true;
  int index = 0;
  int first = 0;  // the span the piece covers along the line
  int last = 0;
};

enum class DropRefusal { None, NoPiece, OffBoard, Occupied };

struct Outcome {
  DropRefusal refusal = DropRefusal::None;
  bool placed() const { return refusal == DropRefusal::None; }

  bool video = false;  // a video piece: it left nothing and blasted its 3 x 3 area
  int kind = -1;
  int colour = 0;
  std::array<Square, 9> squares{};  // where the piece landed, in the piece's list order
  int squareCount = 0;

  std::array<Line, 2 * kSide> lines{};  // rows first, then columns
  int lineCount = 0;
  int firstClearing = -1;  // the first landed square (index) lying in a cleared line: where the praise shows

  std::array<Removal, kSquares> removals;  // in the order they happen; only the first removalCount are set
  int removalCount = 0;
  std::array<int, kSquares> blastAwards;  // each blast's points in the order they are paid (a chained blast
  int blastCount = 0;                       // is paid before the one that set it off)

  int placePoints = 0;  // one per square of the piece (none for a video piece)
  int linePoints = 0;   // 5 a (a + 1) for a lines
  int blastPoints = 0;  // one per square a blast destroyed
  int starsEarned = 0;
  bool turnPaid = false;  // the rotation power was on and has been paid for this drop

  int points() const { return placePoints + linePoints + blastPoints; }
};

// Plays the drop on the state. A refused drop changes nothing. Tutorial limits are the caller's: this is the
// game's own rule only (every square on the board and empty; a survival video piece may cover squares).
Outcome play(GameState& state, const Drop& drop);

// A blast of the 3 x 3 area around (row, col), as a bomb or the video piece makes it, with its chains; the
// destroyed squares are paid (one point each) and their stars earned.
Outcome blast(GameState& state, int row, int col, float delay = 0);

// Points for one move completing `lines` lines.
constexpr int linePointsFor(int lines) { return 5 * lines * (lines + 1); }

}  // namespace model
