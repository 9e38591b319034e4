// Drawing the tray's pieces: the first set, and each new set with its kind limits, markers and the two
// playability guarantees. The order of random draws is part of the behaviour: a seeded game repeats.
#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/play/GameLayer.h"
#include "game/play/SurvivalGuide.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"
#include "game/state/GameData.h"

namespace {

constexpr int kTallFiveLine = 12;          // never offered after the first set
constexpr int kSmallCornerFirst = 3;       // the three-square corners 3..6 only come in a first set
constexpr int kSmallCornerLast = 6;
constexpr int kLargeCornerFirst = 14;      // the five-square corners 14..17 wait for 200 points
constexpr int kLargeCornerLast = 17;
constexpr int kBigSquare = 18;             // the 3 x 3 block
constexpr int kLargeCounted = 23;          // counts against the large pieces but is never refused
constexpr int kLargeCornerMinScore = 200;
constexpr int kStarOneIn = 4;
constexpr int kBombOneIn = 7;
const char* const kSettleKey = "moveEnd_callBack";

constexpr int kGuideSlot = 1;
constexpr int kGuideStarsStep2 = 3;

int drawFirstSetKind(TouchBoard& tray) {
  int kind = tray.getNextCellKind();
  while (kind == kTallFiveLine) kind = tray.getNextCellKind();
  return kind;
}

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

bool isLargeLimited(int kind) { return kind >= kLargeCornerFirst && kind <= kBigSquare; }
bool countsAsLarge(int kind) { return isLargeLimited(kind) || kind == kLargeCounted; }

}  // namespace

float TouchBoard::unitFromDraw(uint32_t draw) { return static_cast<float>(draw) * 0x1p-32f; }

int TouchBoard::kindFromDraw(int ceiling, uint32_t draw) {
  if (ceiling < 1) return 0;
  const int kind = static_cast<int>(static_cast<float>(ceiling) * unitFromDraw(draw));
  return std::min(kind, ceiling - 1);
}

int TouchBoard::getNextCellKind() {
  const int ceiling = GameData::getInstance()->getMaxCellKind();
  return kindFromDraw(ceiling, eng::randomU32());
}

bool TouchBoard::canCreateThisCell(int kind) {
  if (kind == kTallFiveLine) return false;
  if (kind >= kLargeCornerFirst && kind <= kLargeCornerLast &&
      GameData::getInstance()->getCurScoreNum() < kLargeCornerMinScore) {
    return false;
  }
  if (kind >= kSmallCornerFirst && kind <= kSmallCornerLast) return false;
  if (isLargeLimited(kind) && getLShapeNums() > 0) return false;
  if (kind == kBigSquare && inTray(kBigSquare)) return false;
  return true;
}

int TouchBoard::getLShapeNums() {
  int count = static_cast<int>(std::count_if(lastSetKinds.begin(), lastSetKinds.end(), countsAsLarge));
  for (const Cell* piece : nextCellsVec) {
    if (piece && countsAsLarge(piece->getType())) ++count;
  }
  return count;
}

bool TouchBoard::inTray(int kind) const {
  return std::any_of(nextCellsVec.begin(), nextCellsVec.end(),
                     [kind](const Cell* piece) { return piece && piece->getType() == kind; });
}

// The first set follows no limit but the tall line's, and carries no markers.
void TouchBoard::createFirstCells() {
  for (int slot = 0; slot < nextCellsNum; ++slot) {
    const int kind = drawFirstSetKind(*this);
    Cell* piece = Cell::create(kind, false, false, false);
    if (!piece) {
      eng::log("TouchBoard: could not create a piece of kind %d for slot %d", kind, slot);
      continue;
    }
    placeInSlot(piece, slot);
  }
}

// The step's piece goes in the middle slot, the only one a tutorial lets the player take; the others are
// drawn like a first set so the tray looks like a game's.
void TouchBoard::createGuideCells() {
  const GuidePiece guide = guidePieceForStep();
  for (int slot = 0; slot < nextCellsNum; ++slot) {
    const bool tutorialSlot = slot == kGuideSlot && guide.kind >= 0;
    const int kind = tutorialSlot ? guide.kind : drawFirstSetKind(*this);
    Cell* piece = Cell::create(kind, false, tutorialSlot && guide.star, tutorialSlot && guide.bomb);
    if (!piece) {
      eng::log("TouchBoard: could not create the tutorial piece of kind %d for slot %d", kind, slot);
      continue;
    }
    placeInSlot(piece, slot);
  }
  const GameData* data = GameData::getInstance();
  if (!data->getNeedShowSurvivalGuide()) return;
  const int step = data->getSurvivalGuideStep();
  if (step == 2) starCount = kGuideStarsStep2;
  if (step != kRotateGuideStep) return;
  // The rotation step: a full gauge, and the pieces that must be turned before they fit are greyed.
  starCount = kStarsPerRotation;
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
  lastSetKinds[static_cast<size_t>(slot)] = piece->getType();
}

void TouchBoard::createNextCells(bool firstIsSingle) {
  if (std::any_of(nextCellsVec.begin(), nextCellsVec.end(), [](const Cell* piece) { return piece; })) return;
  // A redrawn set starts with the single square, which fits wherever one square is empty, so with any
  // empty square a redraw succeeds sooner or later; a full board never would, so there the set is kept
  // and the game can end instead of hanging.
  bool single = firstIsSingle;
  while (!drawSet(single)) {
    if (!boardHasEmptySquare()) {
      eng::log("TouchBoard: the board has no empty square, keeping an unplayable set");
      break;
    }
    removeAllCells();
    single = true;
  }
  recordSetKinds();
  isBusy = true;
  unschedule(kSettleKey);
  scheduleOnce([this](float delta) { moveEnd_callBack(delta); }, kSettleSeconds, kSettleKey);
}

bool TouchBoard::drawSet(bool firstIsSingle) {
  for (int slot = 0; slot < nextCellsNum; ++slot) {
    Cell* piece = drawCellForSlot(slot, firstIsSingle);
    if (!piece) {
      eng::log("TouchBoard: could not create a piece for slot %d", slot);
      continue;
    }
    slideIntoSlot(piece, slot);
  }
  return setMeetsGuarantees();
}

// Per attempt the marker is drawn before the kind, and a refused kind redraws both.
Cell* TouchBoard::drawCellForSlot(int slot, bool firstIsSingle) {
  const GAMEMODE mode = GameData::getInstance()->getGameMode();
  for (;;) {
    bool star = false;
    bool bomb = false;
    if (mode == GAMEMODE_SURVIVAL) {
      star = kStarOneIn * unitFromDraw(eng::randomU32()) < 1.0f;
    } else if (mode == GAMEMODE_BOMB) {
      bomb = kBombOneIn * unitFromDraw(eng::randomU32()) < 1.0f;
    }
    int kind = getNextCellKind();
    if (slot == 0 && firstIsSingle) kind = kSingleSquareKind;
    if (!canCreateThisCell(kind)) continue;
    return Cell::create(kind, false, star && kind != kBigSquare, bomb);
  }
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

// The guarantees hold only in play, where the tray's parent is the game screen with its board.
bool TouchBoard::setMeetsGuarantees() {
  if (!getParent()) return true;
  GameBoard* board = getGameBoard();
  if (!board) return true;
  if (!board->testHasLoactionToPlayCellsBefore()) return false;
  GameLayer* layer = getGameLayer();
  if (layer && layer->getRewardCounter() > 0) {
    if (!board->testCanAllCellsPlaced()) return false;
    layer->setRewardCounter(layer->getRewardCounter() - 1);
  }
  return true;
}

bool TouchBoard::boardHasEmptySquare() const {
  const GameBoard* board = getGameBoard();
  if (!board) return true;
  for (int row = 0; row < GameBoard::kRows; ++row) {
    for (int col = 0; col < GameBoard::kCols; ++col) {
      if (!board->getGirdAt(row, col)) return true;
    }
  }
  return false;
}

void TouchBoard::removeAllCells() {
  for (int slot = 0; slot < nextCellsNum; ++slot) removeCellFromSlot(slot);
}

void TouchBoard::recordSetKinds() {
  for (size_t slot = 0; slot < nextCellsVec.size(); ++slot) {
    lastSetKinds[slot] = nextCellsVec[slot] ? nextCellsVec[slot]->getType() : -1;
  }
}

void TouchBoard::moveEnd_callBack(float delta) {
  if (GameBoard* board = getGameBoard()) board->testHasLoactionToPlayCells();
  isBusy = false;
}
