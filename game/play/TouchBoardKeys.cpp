// The tray under the keyboard and the game controller: a piece is lifted onto a board square chosen with the
// arrows instead of under a finger, and released there. The gates, the preview and the release are the
// touch path's own, so both ways of playing give the same answers.
#include <algorithm>

#include "engine/core/Actions.h"
#include "game/play/GameLayer.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"
#include "game/rules/Pos.h"
#include "game/state/GameData.h"

// Switching pieces with the keys does not wait for the one let go to land: only the piece asked for must
// be at rest. A greyed piece fits nowhere, but while the rotation power can be used it may be taken to be
// turned, as a tap picks it for turning.
bool TouchBoard::selectSlotForKeys(int slot) {
  if (isBusy || slot < 0 || slot >= static_cast<int>(nextCellsVec.size())) return false;
  if (selectCell && !(inSurvival() && model().rotationActive)) return false;
  Cell* piece = nextCellsVec[static_cast<size_t>(slot)];
  if (!piece || piece == movingCell || !tutorialGateAllows(piece) || piece->getInRotating()) return false;
  const bool mayTurn = inSurvival() && (model().rotationActive || (canRotate() && !rotateRefused()));
  if (piece->isGray() && !mayTurn) return false;
  rotatePending = false;
  selectCell = piece;
  piece->stopAllActions();
  piece->setLocalZOrder(kSelectedZ);
  piece->setScale(1.0f);
  piece->setGridScale(kHeldGridScale, 0);
  if (inSurvival() && model().rotationActive) setCircleVisible(false);
  if (GameLayer* layer = getGameLayer()) layer->hideHand();
  if (GameBoard* board = getGameBoard()) board->showHint(piece);
  return true;
}

void TouchBoard::moveSelectedTo(const Pos& head) {
  GameBoard* board = getGameBoard();
  if (!selectCell || !board) return;
  const eng::Vec2 origin = board->getPositionByRowCol(head.row, head.col) - selectCell->getHeadPosition();
  const eng::Vec2 wanted = convertToNodeSpace(board->convertToWorldSpace(origin));
  const eng::Vec2 now = convertToNodeSpace(selectCell->convertToWorldSpace(eng::Vec2()));
  selectCell->setPosition(selectCell->getPosition() + (wanted - now));
  board->preAddCell(selectCell);
}

void TouchBoard::cancelSelected() {
  if (!selectCell) return;
  selectCell->setGridScale(1, 0);
  if (GameBoard* board = getGameBoard()) {
    board->hidePreview();
    board->hideHint();
  }
  sendSelectedHome();
  if (inSurvival() && model().rotationActive) setCircleVisible(true);
}

bool TouchBoard::turnSelectedForKeys() {
  if (!inSurvival() || !selectCell || selectCell->getInRotating()) return false;
  if (!model().rotationActive) rotate_callBack(nullptr);
  if (!model().rotationActive) return false;
  if (std::find(turningCells.begin(), turningCells.end(), selectCell) == turningCells.end()) {
    turningCells.push_back(selectCell);
  }
  if (!selectCell->getInRotating()) turnInModel(slotOf(selectCell));
  selectCell->rotateGird(false);
  return true;
}
