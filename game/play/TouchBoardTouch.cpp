// The player's finger on the tray: picking a piece up from its slot, lifting it above the finger, dragging
// it with the board's preview, and on release handing it to the board or sending it back to its slot.
#include <cmath>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "game/play/GameLayer.h"
#include "game/play/ItemLayer.h"
#include "game/play/TouchBoard.h"
#include "game/practice/PlayVariant.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"
#include "game/shell/Audio.h"
#include "game/shell/GameConfig.h"
#include "game/state/GameData.h"

namespace {

// Carries a piece from its tray slot to the board under one finger. A press chooses the piece by
// its x position and lifts it, movement shifts it by the touch delta and refreshes the board's
// preview, and a release or cancel either adds it to the board or animates it home. selectCell is
// the piece in hand; movingCell and isSelSellMoving mark a lift or return still running, and a new
// press is refused until they are cleared. In survival, a release with rotatePending still set
// turns the piece instead of placing it.
constexpr float kPlacedGridScaleDelay = 0.2f;
constexpr int kTutorialPieceTag = 1;

}  // namespace

void TouchBoard::initListener() {
  auto* listener = eng::EventListenerTouchOneByOne::create();
  if (!listener) {
    eng::log("TouchBoard: could not create the touch listener; the tray takes no touches");
    return;
  }
  // Only touches that onTouchBegan claims by returning true are swallowed; refused ones go on to
  // the listeners below.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](eng::Touch* touch, eng::Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](eng::Touch* touch, eng::Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](eng::Touch* touch, eng::Event* event) { onTouchEnded(touch, event); };
  listener->onTouchCancelled = [this](eng::Touch* touch, eng::Event* event) { onTouchCancelled(touch, event); };
  // Removed with the node, which drops its listeners when it goes.
  eng::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

// --- slots and gates --------------------------------------------------------------------------------

bool TouchBoard::inTrayRect(const eng::Vec2& point) const {
  const eng::Size& size = getContentSize();
  return eng::Rect(0, 0, size.width, size.height).containsPoint(point);
}

// Returns the first entry whose right edge lies beyond the point, so the walk must meet the slots
// from left to right. With right edges 100, 200 and 300, x = 150 passes the first and gives the
// second. Height is not tested here, which is why the touch handlers check inTrayRect first.
int TouchBoard::slotAt(const eng::Vec2& point) const {
  if (inSurvival() && point.x < kControlsStripWidth) return -1;
  for (const auto& [slot, info] : posInfoMap) {
    if (info.touchRight > point.x) return slot < static_cast<int>(nextCellsVec.size()) ? slot : -1;
  }
  return -1;
}

// Compares by identity. The null test matters because a slot can be empty: without it a null piece
// would match the first empty slot.
int TouchBoard::slotOf(const Cell* piece) const {
  for (size_t slot = 0; slot < nextCellsVec.size(); ++slot) {
    if (piece && nextCellsVec[slot] == piece) return static_cast<int>(slot);
  }
  return -1;
}

// Tutorials allow only the piece they are about: the middle one, or the video piece.
bool TouchBoard::tutorialGateAllows(const Cell* piece) const {
  if (!piece) return false;
  // A pending mode tutorial is asked about first, so while it lasts the tag alone decides and the
  // piece's type is not looked at.
  if (GameData::getInstance()->anyModeTutorialPending()) return piece->getTag() == kTutorialPieceTag;
  const GameLayer* layer = getGameLayer();
  if (GameData::getInstance()->getNeedShowVideoCellGuide() && layer && layer->getInVideoCellGuide()) {
    return piece->getType() == kVideoPieceKind;
  }
  return true;
}

Cell* TouchBoard::pieceIn(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(nextCellsVec.size())) return nullptr;
  return nextCellsVec[static_cast<size_t>(slot)];
}

// Applies the same conditions as setSelectCell, so a new rule for picking pieces up belongs in
// both.
bool TouchBoard::mayPlaySlot(int slot) const {
  const Cell* piece = pieceIn(slot);
  return piece && !piece->isGray() && tutorialGateAllows(piece);
}

bool TouchBoard::slotShowsGrey(int slot) const {
  const Cell* piece = pieceIn(slot);
  return piece && piece->isGray();
}

bool TouchBoard::slotIsTurning(int slot) const {
  const Cell* piece = pieceIn(slot);
  return piece && piece->getInRotating();
}

bool TouchBoard::canDropAt(int slot, int row, int col) const {
  const GameBoard* board = getGameBoard();
  Cell* piece = pieceIn(slot);
  return board && piece && board->canPlaceAt(piece, Pos{row, col});
}

// A slot with no entry gives the tray's own origin in world space, not a value that signals
// failure.
eng::Vec2 TouchBoard::slotWorldPoint(int slot) const {
  const auto home = posInfoMap.find(slot);
  return convertToWorldSpace(home != posInfoMap.end() ? home->second.pos : eng::Vec2());
}

// Gives the move, in tray units, that puts the piece's head on the given square. Taking the head's
// offset from the square's position yields where the piece's origin must be: a square at (200,
// 300) and an offset of (40, 0) give (160, 300). Both ends then pass through world space into the
// tray's space before they are subtracted. A missing board or piece gives a zero vector, which
// looks the same as no move needed.
eng::Vec2 TouchBoard::travelToHead(int slot, int row, int col) const {
  const GameBoard* board = getGameBoard();
  const Cell* piece = pieceIn(slot);
  if (!board || !piece) return eng::Vec2();
  const eng::Vec2 origin = board->getPositionByRowCol(row, col) - piece->getHeadPosition();
  return convertToNodeSpace(board->convertToWorldSpace(origin)) -
         convertToNodeSpace(piece->convertToWorldSpace(eng::Vec2()));
}

bool TouchBoard::isPlayPausedByMenu() const {
  const GameLayer* layer = getGameLayer();
  const ItemLayer* display = layer ? layer->getItemLayer() : nullptr;
  return display && display->isOnPuaseOn();
}

// Shared by the animated lift and the jump at the start of a drag, so both leave the piece at the
// same offset from the finger.
eng::Vec2 TouchBoard::liftedPoint(const eng::Vec2& point) const {
  return point + dragOffset + eng::Vec2(0, kLiftAboveFinger * GameConfig::getInstance()->getHScale());
}

// --- picking up -------------------------------------------------------------------------------------

void TouchBoard::setSelectCell(const eng::Vec2& point) {
  // Cleared before any test, so each early return leaves null, which is how the callers learn that
  // nothing was picked up.
  selectCell = nullptr;
  const int slot = slotAt(point);
  if (slot < 0) return;
  Cell* piece = nextCellsVec[static_cast<size_t>(slot)];
  // A greyed piece has nowhere to go now (or waits while a video piece is played).
  if (!piece || !tutorialGateAllows(piece) || piece->isGray()) return;
  selectCell = piece;
  piece->setLocalZOrder(kSelectedZ);
  // An earlier move or scale still running would compete with the lift for the same position and
  // scale.
  piece->stopAllActions();
  piece->runAction(eng::Sequence::create(
      eng::Spawn::create(eng::MoveTo::create(kLiftSeconds, liftedPoint(point)), eng::ScaleTo::create(kLiftSeconds, 1.0f)),
      eng::CallFuncN::create([this](eng::Node* node) { selMoveEnd_callBack(node); })));
  movingCell = piece;
  isSelSellMoving = true;
}

// Ends both the lift and the return home. It leaves selectCell alone, because after a lift the
// piece is still in hand.
void TouchBoard::selMoveEnd_callBack(eng::Node*) {
  movingCell = nullptr;
  isSelSellMoving = false;
}

bool TouchBoard::onTouchBegan(eng::Touch* touch, eng::Event*) {
  if (isBusy || isSelSellMoving || isPlayPausedByMenu()) return false;
  if (PlayVariant::shared().isReplay()) return false;  // a replay is watched: its journal plays the pieces
  const bool rotating = inSurvival() && model().rotationActive;
  // One piece at a time; while turning, a piece stays selected between taps.
  if (selectCell && !rotating) return false;
  const eng::Vec2 point = convertToNodeSpace(touch->getLocation());
  if (!inTrayRect(point)) return false;
  if (inSurvival() && point.x <= kControlsStripWidth) return false;
  // While turning, the press goes to the rotate path, and the grid scaling and hint below are
  // skipped.
  if (rotating) return beginRotateSelection(point);

  setSelectCell(point);
  if (!selectCell) return false;
  selectCell->setGridScale(kHeldGridScale, 0);
  if (GameLayer* layer = getGameLayer()) layer->hideHand();
  if (GameBoard* board = getGameBoard()) board->showHint(selectCell);
  return true;
}

// --- dragging ---------------------------------------------------------------------------------------

// Motion inside the first 15 units is not replayed: the piece jumps to the lifted point, then follows.
void TouchBoard::onTouchMoved(eng::Touch* touch, eng::Event*) {
  if (isPlayPausedByMenu()) return;  // a held piece waits where it is
  // Measured from where the touch started, not from the last event, so a slow drag of tiny steps
  // still gets past the threshold.
  if (withinDragThreshold(touch->getLocation() - touch->getStartLocation())) return;
  const eng::Vec2 point = convertToNodeSpace(touch->getLocation());

  if (rotatePending) {
    // From here the gesture is a drag, so onTouchEnded will place the piece rather than turn it.
    rotatePending = false;
    if (selectCell && !selectCell->isGray()) {
      selectCell->setLocalZOrder(kSelectedZ);
      selectCell->setPosition(liftedPoint(point));
    }
  }
  const eng::Vec2 delta = touch->getDelta();
  // A claimed touch can arrive here with nothing in hand; moving over a slot then picks up its
  // piece.
  if (!selectCell && inTrayRect(point)) {
    setSelectCell(point);
    if (selectCell) selectCell->setGridScale(kHeldGridScale, 0);
  }
  if (!selectCell || selectCell->isGray() || !tutorialGateAllows(selectCell)) return;
  selectCell->setPosition(selectCell->getPosition() + delta);
  selectCell->setScale(1.0f);
  selectCell->setGridScale(kHeldGridScale, 0);
  // Comes last so that the board is handed the piece at its new position and full size.
  if (GameBoard* board = getGameBoard()) board->preAddCell(selectCell);
}

// --- release ----------------------------------------------------------------------------------------

void TouchBoard::onTouchEnded(eng::Touch*, eng::Event*) {
  // rotatePending still set means no drag was taken up, so the release counts as a tap.
  if (inSurvival() && model().rotationActive && rotatePending) {
    turnSelectedCell();
    return;
  }
  releaseSelected();
}

void TouchBoard::releaseSelected() {
  // sentHomeForMenu must stay last: it can send the piece home as a side effect, and that needs a
  // non-null selectCell.
  if (!selectCell || !tutorialGateAllows(selectCell) || sentHomeForMenu()) return;
  GameLayer* layer = getGameLayer();
  const bool videoGuide = GameData::getInstance()->getNeedShowVideoCellGuide() && layer && layer->getInVideoCellGuide();
  if (layer && (GameData::getInstance()->anyModeTutorialPending() || videoGuide)) layer->showHand();
  placeCell(selectCell->getPosition());
}

// A cancelled touch still tries to place the piece where it is, but it does not turn it.
void TouchBoard::onTouchCancelled(eng::Touch* touch, eng::Event*) {
  rotatePending = false;
  if (!selectCell || !tutorialGateAllows(selectCell) || sentHomeForMenu()) return;
  if (GameData::getInstance()->anyModeTutorialPending()) {
    if (GameLayer* layer = getGameLayer()) layer->showHand();
  }
  placeCell(convertToNodeSpace(touch->getLocation()));
}

// The menu opened under a held piece: it goes home instead of onto the board.
bool TouchBoard::sentHomeForMenu() {
  if (!isPlayPausedByMenu()) return false;
  sendSelectedHome();
  if (GameBoard* board = getGameBoard()) {
    board->hidePreview();
    board->hideHint();
  }
  return true;
}

void TouchBoard::placeCell(const eng::Vec2&) {
  Cell* piece = selectCell;
  if (!piece) return;
  // Looked up before the slot is emptied. A piece that is not in nextCellsVec falls back on its
  // tag.
  const int slot = slotOf(piece) >= 0 ? slotOf(piece) : piece->getTag();
  GameBoard* board = getGameBoard();
  if (board && board->addCell(piece)) {
    // The squares now belong to the board; the empty piece node goes.
    piece->setGridScale(1, kPlacedGridScaleDelay);
    removeCellFromSlot(slot);
    selectCell = nullptr;
    movingCell = nullptr;
    // Reset here as well as in the callback, since a piece placed in mid-lift may go before its
    // callback runs, and a flag left set would refuse every later press.
    isSelSellMoving = false;
    if (inSurvival()) endRotate();
  } else {
    piece->setGridScale(1, 0);
    sendSelectedHome();
    Audio::getInstance()->playEffect("audio/put1.mp3");
    if (inSurvival() && model().rotationActive) setCircleVisible(true);
  }
  if (board) board->hideHint();
}

// Needs a non-null selectCell. If neither the slot nor the tag has an entry in posInfoMap, the
// target is the piece's present position and only its scale changes.
void TouchBoard::sendSelectedHome() {
  Cell* piece = selectCell;
  const auto home = posInfoMap.find(slotOf(piece) >= 0 ? slotOf(piece) : piece->getTag());
  const eng::Vec2 target = home != posInfoMap.end() ? home->second.pos : piece->getPosition();
  piece->stopAllActions();
  piece->runAction(eng::Sequence::create(
      eng::Spawn::create(eng::MoveTo::create(kLiftSeconds, target), eng::ScaleTo::create(kLiftSeconds, getCellScale())),
      eng::CallFuncN::create([this](eng::Node* node) { selMoveEnd_callBack(node); })));
  piece->setLocalZOrder(0);
  // The piece leaves the hand at once though it is still travelling; isSelSellMoving holds off new
  // presses until it arrives.
  selectCell = nullptr;
  movingCell = piece;
  isSelSellMoving = true;
}
