// The game screen: score forwarding, the screen shake, the start of the game-over sequence and the hooks
// the board uses to end a tutorial step.
#include "game/play/GameLayer.h"

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "game/play/ItemLayer.h"
#include "game/play/TouchBoard.h"
#include "game/rules/GameBoard.h"
#include "game/shell/Audio.h"
#include "game/shell/Shake.h"
#include "game/state/GameData.h"

namespace {

// The stored pointer when it is still a child, else the first child of that type (screens built in pieces).
// Only live children are looked at, so a remembered node that is gone is never touched.
template <class T>
T* findChild(const eng::Node* parent, T* remembered) {
  T* first = nullptr;
  for (eng::Node* child : parent->getChildren()) {
    auto* found = dynamic_cast<T*>(child);
    if (!found) continue;
    if (found == remembered) return found;
    if (!first) first = found;
  }
  return first;
}

void stopSubtreeActions(eng::Node* node) {
  node->stopAllActions();
  for (eng::Node* child : node->getChildren()) stopSubtreeActions(child);
}

}  // namespace

GameLayer* GameLayer::create() { return eng::createAutoreleased<GameLayer>(); }

bool GameLayer::init() {
  if (!BasicLayer::init()) return false;
  inVideoCellGuide = false;
  return true;
}

// Nothing scheduled by the screen may outlive it, and its sounds end with it.
GameLayer::~GameLayer() {
  unscheduleAllCallbacks();
  stopSubtreeActions(this);
  Audio::getInstance()->pauseBackgroundMusic();
  Audio::getInstance()->stopAllEffects();
}

GameBoard* GameLayer::getGameBoard() const { return findChild(this, gameBoard); }
ItemLayer* GameLayer::getItemLayer() const { return findChild(this, itemLayer); }
TouchBoard* GameLayer::getTouchBoard() const { return findChild(this, touchBoard); }

void GameLayer::hideGuideLayer() {
  if (!guideLayer) return;
  if (eng::Node* border = guideLayer->getChildByName("border1")) border->stopAllActions();
  guideLayer->setVisible(false);
}

void GameLayer::hideHand() {
  if (!guideHand) return;
  guideHand->stopAllActions();
  guideHand->setVisible(false);
}

void GameLayer::loadGameInfo(bool skip) {
  if (skip) return;
  GameBoard* board = getGameBoard();
  if (!board) {
    eng::log("GameLayer: no board to resume the saved game on");
    return;
  }
  board->copyGameInfoToPreState();
  board->resumePreState();
  if (ItemLayer* display = getItemLayer()) display->setCanResetGameBoard(false);
}

// The board's keys and the continue state go in one commit: a crash keeps the old save or the new one.
void GameLayer::saveGame() {
  if (isGameOver) return;
  GameBoard* board = getGameBoard();
  if (!board) return;
  eng::SettingsStore::Transaction whole(eng::SettingsStore::shared());
  board->saveGameInfo();
  storeRewardState();
}

void GameLayer::storeRewardState() {
  GameData* data = GameData::getInstance();
  switch (data->getGameMode()) {
    case GAMEMODE_CLASSIC: data->setClassicRewardVideo(rewardVideoUsed); break;
    case GAMEMODE_SURVIVAL: data->setSurvivalRewardVideo(rewardVideoUsed); break;
    case GAMEMODE_BOMB: data->setBombRewardVideo(rewardVideoUsed); break;
  }
  data->setRewardBlocksCount(rewardCounter);
}

void GameLayer::updateScore(int score) {
  if (ItemLayer* display = getItemLayer()) {
    display->updateScore(score);
    return;
  }
  GameData* data = GameData::getInstance();
  data->setCurScoreNum(data->getCurScoreNum() + score);
}

void GameLayer::shake() {
  const float strength = kShakeStrengthPerWidth * winWidth;
  Shake* jolt = Shake::create(kShakeSeconds, strength);
  if (!jolt) {
    eng::log("GameLayer: could not build the screen shake");
    return;
  }
  runAction(eng::Sequence::create(jolt, eng::CallFunc::create([] {})));
}

void GameLayer::gameOver() {
  ++gameOverCount;
  if (getChildByName("overLayer")) return;
  isGameOver = true;
  ItemLayer* display = getItemLayer();
  if (display) display->setPauseEnable(false);

  clearSavedGameFlag();
  GameData* data = GameData::getInstance();
  data->setIsStartNewGame(true);
  Audio::getInstance()->pauseBackgroundMusic();
  storeBestScore(display ? display->getCurScoreNum() : data->getCurScoreNum());
  scheduleOnce([this](float delta) { turnGray(delta); }, kTurnGraySeconds, "turnGray");
}

// A finished game is never offered for resuming.
void GameLayer::clearSavedGameFlag() {
  GameData* data = GameData::getInstance();
  switch (data->getGameMode()) {
    case GAMEMODE_CLASSIC: data->setIsNeedTipLoadGameInfo(false); break;
    case GAMEMODE_SURVIVAL: data->setIsNeedTipLoadStairGameInfo(false); break;
    case GAMEMODE_BOMB: data->setIsNeedTipLoadBombGameInfo(false); break;
  }
}

// Stored at once, so a best beaten in a game that is then continued is kept whatever follows.
void GameLayer::storeBestScore(int score) {
  GameData* data = GameData::getInstance();
  switch (data->getGameMode()) {
    case GAMEMODE_CLASSIC:
      if (score <= data->getBestScoreClassicNum()) return;
      data->setBestScoreClassicNum(score);
      break;
    case GAMEMODE_SURVIVAL:
      if (score <= data->getBestScoreSurvivalNum()) return;
      data->setBestScoreSurvivalNum(score);
      break;
    case GAMEMODE_BOMB:
      if (score <= data->getBestScoreBombNum()) return;
      data->setBestScoreBombNum(score);
      break;
  }
  data->submitScore(score);
}

void GameLayer::turnGray(float delta) {
  Audio::getInstance()->playEffect("audio/over.mp3");
  if (GameBoard* board = getGameBoard()) board->playGrayAni();
}

void GameLayer::showRecordAni() {}
