// Whether tray pieces fit on the board: the quick size filter, the exhaustive scans with and without turning,
// the greying of unplaceable pieces, the video-piece offer and the placement hint.
#include <algorithm>
#include <vector>

#include "engine/core/Actions.h"
#include "game/model/Fits.h"
#include "game/platform/CAdsDelegate.h"
#include "game/play/GameLayer.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/rules/CellCatalogue.h"
#include "game/rules/GameBoard.h"
#include "game/state/GameData.h"

namespace {

constexpr int kVideoOfferKind = 18;  // the 3 x 3 square
constexpr float kHintFadeSeconds = 0.7f;


}  // namespace

TouchBoard* GameBoard::getTouchBoard() const {
  const GameLayer* layer = getGameLayer();
  return layer ? layer->getTouchBoard() : nullptr;
}

// --- longest empty runs -----------------------------------------------------------------------------

int GameBoard::getMaxRow_continuousBlank() const { return getModel().board.longestEmptyRowRun(); }

int GameBoard::getMaxCol_continuousBlank() const { return getModel().board.longestEmptyColRun(); }

// --- single-piece tests -----------------------------------------------------------------------------
// The rules' fit tests (game/model/Fits.h) on the piece's current kind. The empty runs are the board's own;
// the arguments are kept for the callers' shape.

bool GameBoard::testCanPlayCell(Cell* piece, int, int) { return fitsAsItIs(piece); }

bool GameBoard::fitsAsItIs(const Cell* piece) {
  return piece && model::fitsSomewhere(getModel().board, piece->getType());
}

bool GameBoard::testCanPlay_erraticCell(Cell* piece, int) {
  return piece && model::shapeFits(getModel().board, piece->getType());
}

bool GameBoard::testCanPlayCellByRotate(Cell* piece, int, int, bool showHint) { return fitsTurned(piece, showHint); }

bool GameBoard::testCanPlay_erraticCellByRotate(Cell* piece, int, bool showHint) { return fitsTurned(piece, showHint); }

bool GameBoard::fitsTurned(Cell* piece, bool showHint) {
  if (!piece) return false;
  const model::Head head = model::fitsTurned(getModel().board, piece->getType());
  if (!head.found()) return false;
  Pos at;
  at.row = head.row;
  at.col = head.col;
  if (showHint) showHintSprites(piece->getCoodsByHeadCood(at, head.angle));
  return true;
}

// --- the whole tray ---------------------------------------------------------------------------------

// In survival a stuck tray is not the end while the rotation power is (or can be) used on a piece that fits
// once turned.
bool GameBoard::anyFitsOnceTurned(TouchBoard& tray, bool showHint) {
  if (!inSurvival() || !(tray.getIsRotating() || tray.canRotate())) return false;
  for (Cell* piece : tray.getNextCellsVec()) {
    if (piece && fitsTurned(piece, showHint)) return true;
  }
  return false;
}

bool GameBoard::testHasLoactionToPlayCells() {
  TouchBoard* tray = getTouchBoard();
  if (!tray) return true;
  const std::vector<Cell*>& slots = tray->getNextCellsVec();
  if (slots.empty()) return true;
  const bool survival = inSurvival();

  bool anyPiece = false;
  bool anyPlayable = false;
  for (Cell* piece : slots) {
    if (!piece) continue;
    anyPiece = true;
    const bool offersVideo = survival && piece->getType() == kVideoOfferKind;
    if (piece->getIsVideoCell() || fitsAsItIs(piece)) {
      piece->setGridsGray(false);
      if (offersVideo) tray->hideVideoBtn();
      anyPlayable = true;
      continue;
    }
    piece->setGridsGray(true);
    if (offersVideo && mayOfferVideo()) tray->showVideoBtn(piece->getPosition());
  }
  if (!anyPiece || anyPlayable) return true;

  if (anyFitsOnceTurned(*tray, true)) return true;
  if (survival) tray->hideVideoBtn();
  return false;
}

// The game's one rewarded video turns an unplaceable 3 x 3 square into a video piece, while one is loaded.
bool GameBoard::mayOfferVideo() const {
  const GameLayer* layer = getGameLayer();
  return layer && !layer->getRewardVideoUsed() && CAdsDelegate::getInstance()->isRewardedAdLoaded();
}

bool GameBoard::testHasLoactionToPlayCellsBefore() {
  TouchBoard* tray = getTouchBoard();
  if (!tray) return true;
  const std::vector<Cell*>& slots = tray->getNextCellsVec();
  if (slots.empty()) return true;

  bool anyPiece = false;
  for (Cell* piece : slots) {
    if (!piece) continue;
    anyPiece = true;
    if (piece->getIsVideoCell() || fitsAsItIs(piece)) return true;
  }
  if (!anyPiece) return true;
  return anyFitsOnceTurned(*tray, false);
}

// Video pieces get no exemption here: the guarantee after a continue is about ordinary fits.
bool GameBoard::testCanAllCellsPlaced() {
  TouchBoard* tray = getTouchBoard();
  if (!tray) return true;
  const std::vector<Cell*>& slots = tray->getNextCellsVec();
  return std::all_of(slots.begin(), slots.end(), [&](const Cell* piece) { return !piece || fitsAsItIs(piece); });
}

// --- the placement hint -----------------------------------------------------------------------------

// Only a spot the player might miss is worth pointing at.
void GameBoard::showHint(Cell* piece) {
  if (!piece) return;
  const model::Head head = model::singleFit(getModel().board, piece->getType());
  if (!head.found()) return;
  Pos at;
  at.row = head.row;
  at.col = head.col;
  showHintSprites(piece->getCoodsByHeadCood(at));
}

void GameBoard::hideHint() {
  for (eng::Sprite* hint : hintSprites) {
    if (!hint->isVisible()) continue;
    hint->stopAllActions();
    hint->setVisible(false);
  }
}

void GameBoard::showHintSprites(const std::vector<Pos>& placement) {
  for (size_t i = 0; i < placement.size() && i < hintSprites.size(); ++i) {
    eng::Sprite* hint = hintSprites[i];
    hint->setVisible(true);
    hint->setPosition(getPositionByRowCol(placement[i].row, placement[i].col));
    hint->stopAllActions();
    hint->setOpacity(255);
    hint->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::FadeOut::create(kHintFadeSeconds), eng::FadeIn::create(kHintFadeSeconds))));
  }
}
