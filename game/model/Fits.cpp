// Fit tests over precomputed placement masks: one table of every kind at every head and quarter turn.
#include "game/model/Fits.h"

#include <algorithm>
#include <array>

#include "game/model/Pieces.h"

namespace model {

namespace {

// Finds where pieces can go by comparing bit masks. A table built on first use holds the squares
// covered by every kind at every head and quarter turn, and a placement fits when its mask shares
// no bit with the occupied squares. The one-piece scans walk heads over that table, and the tray
// tests combine their answers. A mask of 0 means no placement, so it is tested before the overlap,
// which 0 would pass.
constexpr int kAngles[] = {0, 90, 180, 270};

// Offsets turn about the head: a square one row below it, (-1, 0), goes to (0, 1) at 90, (1, 0) at
// 180 and (0, -1) at 270.
Mask computeMask(int kind, int row, int col, int angle) {
  const PieceKind* info = findPieceKind(kind);
  if (!info) return 0;
  Mask mask = 0;
  for (int i = 0; i < info->count; ++i) {
    const int r = info->squares[i].row, c = info->squares[i].col;
    int atRow = row + r, atCol = col + c;
    switch (angle) {
      case 90: atRow = row + c; atCol = col - r; break;
      case 180: atRow = row - r; atCol = col - c; break;
      case 270: atRow = row - c; atCol = col + r; break;
      default: break;
    }
    // One square off the board voids the whole placement; a partial mask would pass for a smaller
    // piece.
    if (!onBoard(atRow, atCol)) return 0;
    mask |= bitOf(atRow, atCol);
  }
  return mask;
}

using MaskTable = std::array<std::array<std::array<Mask, 4>, kSquares>, kPieceKindCount>;

const MaskTable& masks() {
  static const MaskTable table = [] {
    MaskTable t{};
    for (int kind = 0; kind < kPieceKindCount; ++kind) {
      for (int square = 0; square < kSquares; ++square) {
        // Squares are numbered row x kSide + col here, so squareIndex() has to number them the
        // same way.
        for (int a = 0; a < 4; ++a) t[kind][square][a] = computeMask(kind, square / kSide, square % kSide, kAngles[a]);
      }
    }
    return t;
  }();
  return table;
}

// The indices follow the order of kAngles; an angle outside it is read as unturned.
int angleIndex(int angle) {
  switch (angle) {
    case 90: return 1;
    case 180: return 2;
    case 270: return 3;
    default: return 0;
  }
}

// The head is every kind's top square, so a piece `height` rows tall never has its head below row height - 1.
int lowestHeadRow(int height) { return std::max(0, height - 1); }

bool tooBigForRuns(const Board& board, const PieceKind& info) {
  return info.width > board.longestEmptyRowRun() || info.height > board.longestEmptyColRun();
}

}  // namespace

Mask placementMask(int kind, int row, int col, int angle) {
  if (kind < 0 || kind >= kPieceKindCount || !onBoard(row, col)) return 0;
  return masks()[kind][squareIndex(row, col)][angleIndex(angle)];
}

bool fitsAt(const Board& board, int kind, int row, int col, bool mayCover) {
  const Mask mask = placementMask(kind, row, col);
  // Even a piece that may cover others has to stay on the board.
  return mask != 0 && (mayCover || (mask & board.occupied) == 0);
}

bool fitsSomewhere(const Board& board, int kind) {
  const PieceKind* info = findPieceKind(kind);
  return info && !tooBigForRuns(board, *info) && shapeFits(board, kind);
}

bool shapeFits(const Board& board, int kind) {
  const PieceKind* info = findPieceKind(kind);
  if (!info) return false;
  const auto& table = masks()[kind];
  // A piece 3 rows tall needs its head on row 2 or higher, or its lowest square would fall below
  // row 0.
  for (int row = kSide - 1; row >= lowestHeadRow(info->height); --row) {
    for (int col = 0; col < kSide; ++col) {
      const Mask mask = table[squareIndex(row, col)][0];
      if (mask && (mask & board.occupied) == 0) return true;
    }
  }
  return false;
}

Head fitsTurned(const Board& board, int kind) {
  const PieceKind* info = findPieceKind(kind);
  if (!info) return {};
  // A quarter turn swaps width and height, so being too long one way does not rule the piece out,
  // unlike in tooBigForRuns().
  if (info->width > board.longestEmptyRowRun() && info->height > board.longestEmptyColRun()) return {};
  // A kind that does not turn keeps its shape under the power, so its turned shapes are out of reach.
  const int angles = kindTurns(kind) ? 4 : 1;
  const auto& table = masks()[kind];
  for (int row = kSide - 1; row >= lowestHeadRow(info->height); --row) {
    for (int col = 0; col < kSide; ++col) {
      // The head stays put in every turn, so an occupied head rules out all the angles at once.
      if (board.isOccupied(row, col)) continue;
      for (int a = 0; a < angles; ++a) {
        const Mask mask = table[squareIndex(row, col)][a];
        if (mask && (mask & board.occupied) == 0) return {row, col, kAngles[a]};
      }
    }
  }
  return {};
}

Head singleFit(const Board& board, int kind) {
  const PieceKind* info = findPieceKind(kind);
  if (!info || tooBigForRuns(board, *info)) return {};
  int fits = 0;
  Head last;
  for (int row = kSide - 1; row >= lowestHeadRow(info->height); --row) {
    for (int col = 0; col < kSide; ++col) {
      if (!fitsAt(board, kind, row, col)) continue;
      ++fits;
      last = {row, col, 0};
    }
  }
  // With no placement or several, the default Head reports not found.
  return fits == 1 ? last : Head{};
}

Playability trayPlayability(const Board& board, const Tray& tray, bool mayTurn) {
  Playability result;
  for (const Piece& piece : tray) {
    if (!piece.present()) continue;
    result.anyPiece = true;
    if (piece.video || fitsSomewhere(board, piece.kind)) result.anyPlayable = true;
  }
  // Turning is tried only when nothing fits as it is; an empty tray leaves here and counts as
  // playable().
  if (!result.anyPiece || result.anyPlayable || !mayTurn) return result;
  for (const Piece& piece : tray) {
    if (piece.present() && fitsTurned(board, piece.kind).found()) {
      result.byTurning = true;
      break;
    }
  }
  return result;
}

bool allFit(const Board& board, const Tray& tray) {
  return std::all_of(tray.begin(), tray.end(),
                     [&](const Piece& piece) { return !piece.present() || fitsSomewhere(board, piece.kind); });
}

}  // namespace model
