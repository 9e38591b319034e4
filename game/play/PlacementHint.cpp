// The first fitting placement of a piece.
#include "game/play/PlacementHint.h"

#include "game/play/GameLayer.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"

// findPlacement tries one head square after another and stops at the first that canPlaceAt
// accepts. showPlacementHint puts that result on the board, and showPlacementHintFor first looks
// up the board and the slot's piece.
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
  board.hideHint();
  if (!placement.empty()) board.showHintSprites(placement);
  return placement;
}

std::vector<Pos> showPlacementHintFor(GameLayer& screen, int slot) {
  GameBoard* board = screen.getGameBoard();
  TouchBoard* tray = screen.getTouchBoard();
  // The order matters: tray is used only once it is known to exist, and a negative slot is refused
  // before the cast to size_t could turn it into a huge index.
  if (!board || !tray || slot < 0 || slot >= static_cast<int>(tray->getNextCellsVec().size())) return {};
  Cell* piece = tray->getNextCellsVec()[static_cast<size_t>(slot)];
  return piece ? showPlacementHint(*board, piece) : std::vector<Pos>{};
}
