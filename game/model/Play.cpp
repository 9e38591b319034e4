// The rules of one drop.
#include "game/model/Play.h"

#include <algorithm>

#include "game/model/Fits.h"
#include "game/model/Pieces.h"

namespace model {

namespace {

// Collects the removals of one drop and applies them to the board as they happen.
class Clearing {
 public:
  Clearing(GameState& state, Outcome& outcome) : state_(state), out_(outcome) {}

  // Every occupied square of the 3 x 3 area around (r, c); a destroyed bomb blasts in turn, at once. Squares are
  // emptied before any chained blast starts, so a chain never visits a square twice and always ends.
  void blast(int r, int c, float delay) {
    int destroyed = 0;
    for (int row = std::max(0, r - 1); row <= std::min(kSide - 1, r + 1); ++row) {
      for (int col = std::max(0, c - 1); col <= std::min(kSide - 1, c + 1); ++col) {
        if (!state_.board.isOccupied(row, col)) continue;
        remove(row, col, delay, true);
        ++destroyed;
      }
    }
    if (destroyed == 0) return;
    out_.blastPoints += destroyed;
    out_.blastAwards[out_.blastCount++] = destroyed;
  }

  // The span the piece covers goes at once; each side goes one square per step outward. Squares a blast has
  // already taken are skipped and do not count as a step.
  void clearLine(const Line& line) {
    auto at = [&](int i) { return line.isRow ? std::make_pair(line.index, i) : std::make_pair(i, line.index); };
    int step = 0;
    for (int i = line.first - 1; i >= 0; --i) removeStepping(at(i), step);
    for (int i = line.first; i <= line.last; ++i) {
      const auto [row, col] = at(i);
      if (state_.board.isOccupied(row, col)) remove(row, col, 0, false);
    }
    step = 0;
    for (int i = line.last + 1; i < kSide; ++i) removeStepping(at(i), step);
  }

 private:
  void removeStepping(std::pair<int, int> square, int& step) {
    if (!state_.board.isOccupied(square.first, square.second)) return;
    remove(square.first, square.second, kWaveStepSeconds * static_cast<float>(++step), false);
  }

  void remove(int row, int col, float delay, bool byBlast) {
    Removal& removal = out_.removals[out_.removalCount++];
    removal.at = {static_cast<int8_t>(row), static_cast<int8_t>(col)};
    removal.colour = state_.board.colourAt(row, col);
    removal.delay = delay;
    removal.byBlast = byBlast;
    removal.mark = state_.board.take(row, col);
    if (removal.mark == Mark::Star) ++out_.starsEarned;
    if (removal.mark == Mark::Bomb) blast(row, col, delay);
  }

  GameState& state_;
  Outcome& out_;
};

DropRefusal checkDrop(const GameState& state, const Drop& drop, bool mayCover) {
  if (drop.slot < 0 || drop.slot >= kTraySlots || !state.tray[drop.slot].present()) return DropRefusal::NoPiece;
  const int kind = state.tray[drop.slot].kind;
  if (placementMask(kind, drop.row, drop.col) == 0) return DropRefusal::OffBoard;
  if (!fitsAt(state.board, kind, drop.row, drop.col, mayCover)) return DropRefusal::Occupied;
  return DropRefusal::None;
}

void landSquares(const Piece& piece, const Drop& drop, Outcome& out) {
  const PieceKind& info = *findPieceKind(piece.kind);
  for (int i = 0; i < info.count; ++i) {
    out.squares[i] = {static_cast<int8_t>(drop.row + info.squares[i].row),
                      static_cast<int8_t>(drop.col + info.squares[i].col)};
  }
  out.squareCount = info.count;
}

// Full lines through the landed squares, rows first, each with the span the piece covers along it.
void findLines(const GameState& state, Outcome& out) {
  std::array<int, kSide> rowFirst, rowLast, colFirst, colLast;
  rowFirst.fill(kSide);
  colFirst.fill(kSide);
  rowLast.fill(-1);
  colLast.fill(-1);
  for (int i = 0; i < out.squareCount; ++i) {
    const int r = out.squares[i].row, c = out.squares[i].col;
    const bool inRow = state.board.rowFull(r), inCol = state.board.colFull(c);
    if ((inRow || inCol) && out.firstClearing < 0) out.firstClearing = i;
    if (inRow) {
      rowFirst[r] = std::min(rowFirst[r], c);
      rowLast[r] = std::max(rowLast[r], c);
    }
    if (inCol) {
      colFirst[c] = std::min(colFirst[c], r);
      colLast[c] = std::max(colLast[c], r);
    }
  }
  for (int r = 0; r < kSide; ++r) {
    if (rowLast[r] >= 0) out.lines[out.lineCount++] = {true, r, rowFirst[r], rowLast[r]};
  }
  for (int c = 0; c < kSide; ++c) {
    if (colLast[c] >= 0) out.lines[out.lineCount++] = {false, c, colFirst[c], colLast[c]};
  }
}

}  // namespace

Outcome blast(GameState& state, int row, int col, float delay) {
  Outcome out;
  Clearing(state, out).blast(row, col, delay);
  earnStars(state, out.starsEarned);
  state.score += out.points();
  return out;
}

Outcome play(GameState& state, const Drop& drop) {
  Outcome out;
  const bool video = state.mode == Mode::Survival && drop.slot >= 0 && drop.slot < kTraySlots &&
                     state.tray[drop.slot].video;
  out.refusal = checkDrop(state, drop, video);
  if (!out.placed()) return out;

  const Piece piece = state.tray[drop.slot];
  state.tray[drop.slot] = Piece{};
  out.video = video;
  out.kind = piece.kind;
  out.colour = piece.colour;
  landSquares(piece, drop, out);
  if (state.rotationActive) {
    state.stars = std::max(0, state.stars - kStarsPerTurn);
    state.rotationActive = false;
    out.turnPaid = true;
  }

  Clearing clearing(state, out);
  if (video) {
    // The video piece leaves nothing: it blasts the 3 x 3 area it covers, centred one square below and right
    // of its head.
    clearing.blast(drop.row - 1, drop.col + 1, 0);
  } else {
    const int carrier = findPieceKind(piece.kind)->carrier;
    for (int i = 0; i < out.squareCount; ++i) {
      state.board.put(out.squares[i].row, out.squares[i].col, piece.colour, i == carrier ? piece.mark : Mark::None);
    }
    out.placePoints = out.squareCount;
    findLines(state, out);
    for (int i = 0; i < out.lineCount; ++i) clearing.clearLine(out.lines[i]);
    if (out.lineCount > 0) out.linePoints = linePointsFor(out.lineCount);
  }
  earnStars(state, out.starsEarned);
  state.score += out.points();
  return out;
}

}  // namespace model
