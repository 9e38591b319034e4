// The tray's building, its slot table and accessors.
#include "game/play/TouchBoard.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "game/play/GameLayer.h"
#include "game/practice/PlayVariant.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"
#include "game/state/GameData.h"

namespace {

// Slot layout as fractions of the tray: the left margin and the height of every home.
constexpr float kLeftMarginOfWidth = 0.189f;
constexpr float kHomeYOfHeight = 0.52f;
// In survival the rotation controls take the left part of the tray.
constexpr float kSurvivalControlsWidth = 80;
constexpr float kSurvivalSlotShift = 10;
// A lifted piece sits this far above the finger, so the finger does not hide it.
constexpr float kDragOffsetOfHeight = 0.35f;

}  // namespace

TouchBoard* TouchBoard::create(const eng::Size& size) { return eng::createAutoreleased<TouchBoard>(size); }

bool TouchBoard::init(const eng::Size& size) {
  if (!eng::Node::init()) return false;
  initListener();
  initData(size);
  // A survival tray takes over the stars the saved game held; the save writes them back. Taken before the
  // pieces so that a tutorial step's own star count wins. Practice games bring their own stars.
  if (inSurvival() && PlayVariant::shared().keepsRecords()) {
    GameData* data = GameData::getInstance();
    const int stored = data->getSurvivalStarCount();
    setStarCount(std::clamp(stored, 0, kMaxStars));
    if (getStarCount() != stored) eng::log("TouchBoard: stored star count %d out of range, using %d", stored, getStarCount());
    data->setSurvivalStarCount(0);
  }
  if (GameData::getInstance()->anyModeTutorialPending()) {
    initGuide();
  } else {
    initView();
  }
  if (inSurvival()) createCircle();
  scheduleUpdate();
  return true;
}

void TouchBoard::initData(const eng::Size& size) {
  setContentSize(size);
  nextCellsNum = GameData::getInstance()->getNextCellsNum();
  if (nextCellsNum < 1) {
    eng::log("TouchBoard: tray of %d slots requested, using 1", nextCellsNum);
    nextCellsNum = 1;
  }
  nextCellsVec.assign(static_cast<size_t>(nextCellsNum), nullptr);
  isBusy = false;
  isSelSellMoving = false;
  selectCell = movingCell = nullptr;
  dragOffset = eng::Vec2(0, kDragOffsetOfHeight * size.height);
  ownState = model::GameState{};
  ownState.mode = static_cast<model::Mode>(GameData::getInstance()->getGameMode());
  attachedTo = nullptr;
  ownStateUsed = false;
  displayedPercent = 0;
  rotatePending = isInRotateGuide = powerShown = powerOnShown = false;
  turningCells.clear();
  videoBtnVisible = false;
}

void TouchBoard::initView() {
  initSlotTable();
  if (inSurvival()) initPowerView();
  createFirstCells();
}

void TouchBoard::initGuide() {
  initSlotTable();
  if (inSurvival()) initPowerView();
  createGuideCells();
}

void TouchBoard::initSlotTable() {
  const eng::Size& size = getContentSize();
  const bool survival = inSurvival();
  const float controls = survival ? kSurvivalControlsWidth : 0;
  const float margin = kLeftMarginOfWidth * size.width;
  const float usable = size.width - controls - 2 * margin;
  // A lone slot keeps the whole usable width as its band.
  const float step = nextCellsNum > 1 ? usable / static_cast<float>(nextCellsNum - 1) : usable;
  posInfoMap.clear();
  for (int slot = 0; slot < nextCellsNum; ++slot) {
    PosInfo info;
    info.pos.x = margin + step * static_cast<float>(slot);
    if (survival) info.pos.x += controls + kSurvivalSlotShift;
    info.pos.y = kHomeYOfHeight * size.height;
    info.touchRight = info.pos.x + step / 2;
    posInfoMap[slot] = info;
  }
}

std::vector<eng::Vec2> TouchBoard::getNextCellsVecPos() const {
  std::vector<eng::Vec2> homes;
  homes.reserve(posInfoMap.size());
  for (const auto& [slot, info] : posInfoMap) homes.push_back(info.pos);
  return homes;
}

float TouchBoard::getCellScale() const { return inSurvival() ? kSurvivalCellScale : kCellScale; }

bool TouchBoard::removeCellFromSlot(int slot) {
  if (slot < 0 || slot >= static_cast<int>(nextCellsVec.size())) {
    eng::log("TouchBoard: no slot %d to empty", slot);
    return false;
  }
  Cell*& piece = nextCellsVec[static_cast<size_t>(slot)];
  // Nothing may keep pointing at a piece that leaves the tray.
  if (piece == selectCell) selectCell = nullptr;
  if (piece == movingCell) {
    movingCell = nullptr;
    isSelSellMoving = false;
  }
  std::erase(turningCells, piece);
  if (piece && piece->getParent() == this) removeChild(piece);
  piece = nullptr;
  if (slot < model::kTraySlots) model().tray[static_cast<size_t>(slot)] = model::Piece{};
  return true;
}

// --- the model --------------------------------------------------------------------------------------

const model::GameState& TouchBoard::model() const {
  // Only the screen's own tray plays the screen's game (a screen assembled by hand may hold others).
  const GameLayer* layer = getGameLayer();
  GameBoard* board = layer && layer->getTouchBoard() == this ? layer->getGameBoard() : nullptr;
  if (!board) {
    ownStateUsed = true;
    return ownState;
  }
  model::GameState& game = board->getModel();
  if (attachedTo != board && ownStateUsed) {
    // The tray was built (or played) before it joined this screen: its pieces and stars become the game's.
    ownStateUsed = false;
    game.tray = ownState.tray;
    game.lastSetKinds = ownState.lastSetKinds;
    game.stars = ownState.stars;
    game.starsInFlight = ownState.starsInFlight;
    game.rotationActive = ownState.rotationActive;
  }
  attachedTo = board;
  return game;
}

model::GameState& TouchBoard::model() { return const_cast<model::GameState&>(std::as_const(*this).model()); }

void TouchBoard::setStarCount(int count) {
  model::GameState& game = model();
  game.stars = std::clamp(count, 0, kMaxStars);
  game.starsInFlight = 0;
}

void TouchBoard::setSlotPiece(int slot, Cell* piece) {
  if (slot < 0 || slot >= nextCellsNum) return;
  nextCellsVec[static_cast<size_t>(slot)] = piece;
  if (slot >= model::kTraySlots) return;
  model::Piece& entry = model().tray[static_cast<size_t>(slot)];
  entry = model::Piece{};
  if (!piece) return;
  entry.kind = piece->getType();
  entry.colour = piece->getFileNum();
  entry.mark = piece->getHasStar() ? model::Mark::Star : piece->getIsBomb() ? model::Mark::Bomb : model::Mark::None;
  entry.video = piece->getIsVideoCell();
}

Cell* TouchBoard::showSlot(int slot, bool slideIn) {
  if (slot < 0 || slot >= nextCellsNum || slot >= model::kTraySlots) return nullptr;
  const model::Piece wanted = model().tray[static_cast<size_t>(slot)];
  Cell*& shown = nextCellsVec[static_cast<size_t>(slot)];
  if (shown && shown->getParent() == this) removeChild(shown);
  shown = nullptr;
  if (!wanted.present()) return nullptr;
  Cell* piece = Cell::create(wanted.kind, wanted.colour, wanted.mark == model::Mark::Star, wanted.mark == model::Mark::Bomb);
  if (!piece) {
    eng::log("TouchBoard: could not create a piece of kind %d for slot %d", wanted.kind, slot);
    return nullptr;
  }
  if (wanted.video) piece->setVideoCell(true);
  if (slideIn) {
    slideIntoSlot(piece, slot);
  } else {
    placeInSlot(piece, slot);
  }
  return piece;
}

GameLayer* TouchBoard::getGameLayer() const { return dynamic_cast<GameLayer*>(getParent()); }

GameBoard* TouchBoard::getGameBoard() const {
  const GameLayer* layer = getGameLayer();
  return layer ? layer->getGameBoard() : nullptr;
}
