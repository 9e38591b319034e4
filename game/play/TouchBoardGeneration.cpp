// The tray's pieces as the model's dealer deals them: the first set, the tutorial sets and each new set (its
// kind limits, markers and playability guarantees are the model's, game/model/Dealer.h). The order of random
// draws is part of the behaviour: a seeded game repeats.
#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Random.h"
#include "game/model/Dealer.h"
#include "game/model/Fits.h"
#include "game/model/Pieces.h"
#include "game/play/GameLayer.h"
#include "game/play/SurvivalGuide.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"
#include "game/state/GameData.h"

namespace {

const char* const kSettleKey = "moveEnd_callBack";

constexpr int kGuideSlot = 1;
constexpr int kGuideStarsStep2 = 3;

// The fixed piece of the pending tutorial step; kind -1 when no mode tutorial is pending.
struct GuidePiece {
  int kind = -1;
  bool star = false;
  bool bomb = false;
};

GuidePiece guidePieceForStep() {
  const GameData* data = GameData::getInstance();
  if (data->getNeedShowGuide()) return {data->getGuideStep() == 2 ? 5 : 9, false, false};
  if (data->getNeedShowSurvivalGuide()) {
    switch (data->getSurvivalGuideStep()) {
      case 2: return {5, true, false};
      case kRotateGuideStep: return {3, false, false};  // turned three times it becomes the fitting kind 6
      default: return {9, true, false};
    }
  }
  if (data->getNeedShowBombGuide()) return {0, false, true};
  return {};
}

}  // namespace

// The dealing rules are the model's (game/model/Dealer.h); the tray draws what it deals.

float TouchBoard::unitFromDraw(uint32_t draw) { return model::unitFromDraw(draw); }

int TouchBoard::kindFromDraw(int ceiling, uint32_t draw) { return model::kindFromDraw(ceiling, draw); }

int TouchBoard::getNextCellKind() {
  const model::GameState& game = model();
  return kindFromDraw(model::kindCeiling(game.mode, game.score), eng::randomU32());
}

bool TouchBoard::canCreateThisCell(int kind) { return model::mayDeal(model(), kind); }

int TouchBoard::getLShapeNums() { return model::largePieces(model()); }

std::vector<int> TouchBoard::getLastSetKinds() const {
  const auto& kinds = model().lastSetKinds;
  return std::vector<int>(kinds.begin(), kinds.begin() + std::min<int>(nextCellsNum, model::kTraySlots));
}

void TouchBoard::setLastSetKinds(const std::vector<int>& kinds) {
  auto& stored = model().lastSetKinds;
  stored.fill(-1);
  for (size_t i = 0; i < kinds.size() && i < stored.size(); ++i) stored[i] = kinds[i];
}

// The first set follows no limit but the tall line's, and carries no markers.
void TouchBoard::createFirstCells() {
  model::dealFirstSet(model(), eng::randomEngine());
  for (int slot = 0; slot < nextCellsNum; ++slot) showSlot(slot);
}

// The step's piece goes in the middle slot, the only one a tutorial lets the player take; the others are
// drawn like a first set so the tray looks like a game's.
void TouchBoard::createGuideCells() {
  const GuidePiece guide = guidePieceForStep();
  model::GameState& game = model();
  for (int slot = 0; slot < nextCellsNum && slot < model::kTraySlots; ++slot) {
    const bool tutorialSlot = slot == kGuideSlot && guide.kind >= 0;
    const int kind = tutorialSlot ? guide.kind
                                  : model::drawFirstSetKind(eng::randomEngine(), model::kindCeiling(game.mode, game.score));
    const model::Mark mark = !tutorialSlot ? model::Mark::None
                             : guide.star   ? model::Mark::Star
                             : guide.bomb   ? model::Mark::Bomb
                                            : model::Mark::None;
    game.tray[static_cast<size_t>(slot)] = model::Piece{kind, model::drawColour(eng::randomEngine()), mark, false};
    game.lastSetKinds[static_cast<size_t>(slot)] = kind;
    showSlot(slot);
  }
  const GameData* data = GameData::getInstance();
  if (!data->getNeedShowSurvivalGuide()) return;
  const int step = data->getSurvivalGuideStep();
  if (step == 2) setStarCount(kGuideStarsStep2);
  if (step != kRotateGuideStep) return;
  // The rotation step: a full gauge, and the pieces that must be turned before they fit are greyed.
  setStarCount(kStarsPerRotation);
  isInRotateGuide = true;
  for (int slot = kGuideSlot; slot < nextCellsNum && slot <= kGuideSlot + 1; ++slot) {
    Cell* piece = nextCellsVec[static_cast<size_t>(slot)];
    if (piece && greyedInRotateGuide(piece)) piece->setGridsGray(true);
  }
}

void TouchBoard::placeInSlot(Cell* piece, int slot) {
  piece->setPosition(posInfoMap[slot].pos);
  piece->setScale(getCellScale());
  piece->setTag(slot);
  addChild(piece);
  nextCellsVec[static_cast<size_t>(slot)] = piece;
}

void TouchBoard::createNextCells(bool firstIsSingle) {
  if (std::any_of(nextCellsVec.begin(), nextCellsVec.end(), [](const Cell* piece) { return piece; })) return;
  // Watchers learn of the deal before and after it: the journal notes what the dealer saw of the stars.
  eng::NotificationCenter::shared().postNotification("refilling", nullptr);
  const bool dealt = model::refill(model(), eng::randomEngine(), firstIsSingle);
  eng::NotificationCenter::shared().postNotification("refilled", nullptr);
  if (!dealt) return;
  if (!model::trayPlayability(model().board, model().tray, model().mayTurn()).playable()) {
    eng::log("TouchBoard: the board has no empty square, keeping an unplayable set");
  }
  for (int slot = 0; slot < nextCellsNum; ++slot) showSlot(slot, true);
  isBusy = true;
  unschedule(kSettleKey);
  scheduleOnce([this](float delta) { moveEnd_callBack(delta); }, kSettleSeconds, kSettleKey);
}

void TouchBoard::slideIntoSlot(Cell* piece, int slot) {
  const eng::Vec2 home = posInfoMap[slot].pos;
  addChild(piece);
  piece->setPosition(home + eng::Vec2(getContentSize().width, 0));
  piece->runAction(eng::EaseOut::create(eng::MoveTo::create(kSlideInSeconds, home), kSlideInEaseRate));
  piece->setScale(getCellScale());
  piece->setTag(slot);
  nextCellsVec[static_cast<size_t>(slot)] = piece;
}

void TouchBoard::removeAllCells() {
  for (int slot = 0; slot < nextCellsNum; ++slot) removeCellFromSlot(slot);
}

void TouchBoard::moveEnd_callBack(float delta) {
  if (GameBoard* board = getGameBoard()) board->testHasLoactionToPlayCells();
  isBusy = false;
}
