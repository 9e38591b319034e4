// The first fitting placement of a piece.
#include "game/practice/PlacementHint.h"

#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"

// Searches the board for the first placement the rules accept and shows it as a hint; a null piece
// gives the same empty result as a piece that fits nowhere.
std::vector<Pos> findPlacement(const GameBoard& board, Cell* piece) {
  if (!piece) return {};
  for (int row = 0; row < GameBoard::kRows; ++row) {
    for (int col = 0; col < GameBoard::kCols; ++col) {
      Pos head;
      head.row = row;
      head.col = col;
      if (board.canPlaceAt(piece, head)) return piece->getCoodsByHeadCood(head);
    }
  }
  return {};
}

std::vector<Pos> showPlacementHint(GameBoard& board, Cell* piece) {
  std::vector<Pos> placement = findPlacement(board, piece);
  // Runs before the emptiness test, so an earlier hint disappears even without a new one.
  board.hideHint();
  if (!placement.empty()) board.showHintSprites(placement);
  return placement;
}
