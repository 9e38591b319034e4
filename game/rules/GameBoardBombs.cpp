// Markers at work: bomb blasts and their chains, stars flown to the tray's rotate button, the video piece's
// blast and the densest 3 x 3 area that the video-piece tutorial points at.
#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "game/model/Play.h"
#include "game/play/GameLayer.h"
#include "game/play/TouchBoard.h"
#include "game/rules/GameBoard.h"
#include "game/shell/Audio.h"
#include "game/state/GameData.h"

namespace {

constexpr float kStarStartFactor = 1.4f;  // a star leaves a little after its square's burst
constexpr float kStarSecondsPerUnit = 0.0025f;
constexpr float kStarMinSeconds = 1.1f;
constexpr float kStarMaxSeconds = 1.5f;
constexpr int kFlyingStarZ = 100;
constexpr float kGameOverAfterBlastSeconds = 0.5f;

}  // namespace

// A blast the rules play at once (chains included); the screen shows its removals and pays its points.
void GameBoard::clearBomb(float delay, const eng::Vec2& square) {
  const model::Outcome outcome = model::blast(getModel(), static_cast<int>(square.x), static_cast<int>(square.y), delay);
  showRemovals(outcome);
}

// One square destroyed as part of a blast: it leaves the rules' board, and the screen shows it go.
void GameBoard::clearGrid(float delay, int row, int col) {
  if (!getModel().board.isOccupied(row, col)) return;
  model::Removal removal;
  removal.at = {static_cast<int8_t>(row), static_cast<int8_t>(col)};
  removal.colour = getModel().board.colourAt(row, col);
  removal.delay = delay;
  removal.byBlast = true;
  removal.mark = getModel().board.take(row, col);
  if (removal.mark == model::Mark::Star) model::earnStars(getModel(), 1);
  removeShownGird(removal);
}

// The rules counted the star when its square went; the rotation power can use it once it has arrived.
void GameBoard::flyStar(const eng::Vec2& square, float delay) {
  eng::Sprite* gird = getGirdAt(static_cast<int>(square.x), static_cast<int>(square.y));
  eng::Node* star = gird ? gird->getChildByName("star") : nullptr;
  if (!star) return;
  TouchBoard* tray = getTouchBoard();
  if (!tray) {
    eng::log("GameBoard: no tray to fly a star to");
    return;
  }

  const eng::Vec2 from = tray->convertToNodeSpace(gird->convertToWorldSpace(star->getPosition()));
  const eng::Vec2 to = tray->getRotatePos();
  const float distance = from.distance(to);
  const float seconds = std::clamp(kStarSecondsPerUnit * distance, kStarMinSeconds, kStarMaxSeconds);
  const eng::BezierConfig path{to, from + eng::Vec2(20, 100), from + eng::Vec2(80, 100)};
  const float wait = kStarStartFactor * delay;

  eng::RefPtr<eng::Node> held(star);
  star->removeFromParentAndCleanup(false);
  star->setPosition(from);
  star->setScale(1);  // small on its block, full size on its way to the gauge
  tray->addChild(star, kFlyingStarZ);
  star->runAction(eng::Sequence::create(
      eng::DelayTime::create(wait),
      eng::Spawn::create(eng::BezierTo::create(seconds, path), eng::RotateBy::create(seconds, distance)),
      eng::CallFuncN::create([this](eng::Node* node) { star_callBack(node); }), eng::RemoveSelf::create()));
  playStarTrails(tray, from, path, seconds, distance, wait);
}

void GameBoard::star_callBack(eng::Node* node) {
  if (TouchBoard* tray = getTouchBoard()) tray->updateStar();
}

// The video piece leaves nothing behind: the rules blasted the 3 x 3 area it was dropped on, shown here.
void GameBoard::afterAddVideoCell(float delta) {
  showRemovals(lastOutcome);
  Audio::getInstance()->playEffect("audio/bomb.mp3");
  int noLines = 0;
  eng::NotificationCenter::shared().postNotification("movePlayed", &noLines);

  GameData* data = GameData::getInstance();
  GameLayer* layer = getGameLayer();
  if (data->getNeedShowVideoCellGuide() && layer && layer->getInVideoCellGuide()) {
    data->setNeedShowVideoCellGuide(false);
    layer->setInVideoCellGuide(false);
    layer->hideGuideLayer();
    layer->hideHand();
  }

  if (testHasLoactionToPlayCells()) {
    if (layer) layer->setIsContinueWithBomb(false);
    carryOn();
  } else {
    scheduleOnce([this](float d) { startGameOver(d); }, kGameOverAfterBlastSeconds, "startGameOver");
  }
}

// Ties keep the earliest square in row-major order; the result is pulled inward so its 3 x 3 area fits.
eng::Vec2 GameBoard::getMostVec() {
  mostRow = mostCol = -1;
  int bestCount = -1;
  int bestRow = 0, bestCol = 0;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      int count = 0;
      for (int r = std::max(0, row - 1); r <= std::min(kRows - 1, row + 1); ++r) {
        for (int c = std::max(0, col - 1); c <= std::min(kCols - 1, col + 1); ++c) count += getModel().board.isOccupied(r, c);
      }
      if (count <= bestCount) continue;
      bestCount = count;
      bestRow = row;
      bestCol = col;
    }
  }
  mostRow = std::clamp(bestRow, 1, kRows - 2);
  mostCol = std::clamp(bestCol, 1, kCols - 2);
  return convertToWorldSpace(getPositionByRowCol(mostRow, mostCol));
}
