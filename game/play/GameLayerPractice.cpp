// The game screen's end of a practice or daily game, and taking a game over back for practice undo.
#include "game/play/GameLayer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/play/ItemLayer.h"
#include "game/practice/PlayVariant.h"
#include "game/practice/PlayWatcher.h"
#include "game/shell/Audio.h"
#include "game/shell/PracticeResultLayer.h"
#include "game/state/GameData.h"

// The mode's best is only shown; the continue video is never offered, so no stored offer state is read.
void GameLayer::readPracticeState() {
  bestScoreAtStart = PlayVariant::shared().bestScore();
  rewardVideoUsed = true;
  rewardCounter = 0;
  seedDailyDeal();
}

// The day's deal depends on the date alone: the engine is seeded as the game itself starts, after whatever
// drew from it before (a tutorial the attempt opened with, the screens before it).
void GameLayer::seedDailyDeal() {
  const PlayVariant& variant = PlayVariant::shared();
  if (!variant.hasDailySeed() || !GameData::getInstance()->getIsStartNewGame() || anyGuidePending()) return;
  eng::seedRandom(variant.getDailySeed());
}

// The day's attempt counts the moment it ends, so leaving before the result cannot bring it back to play on.
void GameLayer::practiceGameOver() {
  if (auto* watcher = dynamic_cast<PlayWatcher*>(getChildByName(PlayWatcher::kName))) watcher->finishGame();
  Audio::getInstance()->pauseBackgroundMusic();
  scheduleOnce([this](float delta) { turnGray(delta); }, kTurnGraySeconds, "turnGray");
  scheduleOnce([this](float delta) { showPracticeResult(delta); }, kShowVideoAdsSeconds, "showVideoAds");
}

void GameLayer::showPracticeResult(float) {
  if (getChildByName(kOverLayerName)) return;
  PracticeResultLayer* result = PracticeResultLayer::create(GameData::getInstance()->getCurScoreNum());
  if (!result) {
    eng::log("GameLayer: the practice result could not be built");
    return;
  }
  addChild(result, kOverLayerZ, kOverLayerName);
}

void GameLayer::replay() {
  PlayVariant& variant = PlayVariant::shared();
  if (!variant.hasDailySeed()) return;
  if (auto* watcher = dynamic_cast<PlayWatcher*>(getChildByName(PlayWatcher::kName))) watcher->finishGame();
  variant.startDaily(variant.getDailyDate(), variant.getDailySeed(), false);
}

void GameLayer::cancelGameOver() {
  if (!isGameOver) return;
  unschedule("turnGray");
  unschedule("showVideoAds");
  if (eng::Node* result = getChildByName(kOverLayerName)) result->removeFromParent();
  isGameOver = false;
  if (ItemLayer* display = getItemLayer()) display->setPauseEnable(true);
  Audio::getInstance()->resumeBackgroundMusic();
}
