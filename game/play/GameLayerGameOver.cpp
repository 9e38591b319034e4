// The game screen's end of a game: best score, grey board, the video continue offer, the pacing of the
// rating prompt and of full-screen ads, the game-over layer, and continuing after a video.
#include "game/play/GameLayer.h"

#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/SettingsStore.h"
#include "game/model/Intent.h"
#include "game/platform/CAdsDelegate.h"
#include "game/play/ItemLayer.h"
#include "game/play/TouchBoard.h"
#include "game/practice/PlayVariant.h"
#include "game/rules/GameBoard.h"
#include "game/shell/Audio.h"
#include "game/shell/FeedbackDialog.h"
#include "game/shell/FeedbackFinishDialog.h"
#include "game/shell/LanguageSetting.h"
#include "game/shell/NewRateDialog.h"
#include "game/shell/OverLayer.h"
#include "game/shell/VideoAdsConfirmDialog.h"
#include "game/state/GameData.h"

namespace {

// A new best over an earlier one asks for a rating only from this score on.
constexpr int kRateWorthyScore = 500;
// Every this many finished games the player is asked for a rating.
constexpr int kGamesPerRatePrompt = 3;
// Automatic prompts allowed between two new-day resets of the counter.
constexpr int kMaxPromptsCounted = 2;

}  // namespace

void GameLayer::gameOver() {
  ++gameOverCount;
  if (getChildByName(kOverLayerName)) return;
  // The board may report again while the sequence runs; one sequence per game over.
  if (isGameOver) return;
  isGameOver = true;
  ItemLayer* display = getItemLayer();
  if (display) display->setPauseEnable(false);
  if (!PlayVariant::shared().keepsRecords()) {
    practiceGameOver();
    return;
  }

  clearSavedGameFlag();
  GameData* data = GameData::getInstance();
  data->setIsStartNewGame(true);
  Audio::getInstance()->pauseBackgroundMusic();
  storeBestScore(display ? display->getCurScoreNum() : data->getCurScoreNum());
  scheduleOnce([this](float delta) { turnGray(delta); }, kTurnGraySeconds, "turnGray");
  scheduleOnce([this](float delta) { showVideoAds(delta); }, kShowVideoAdsSeconds, "showVideoAds");
}

// A finished game is never offered for resuming, and leaves no continue state for the next game.
void GameLayer::clearSavedGameFlag() {
  clearStoredRewardState();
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

void GameLayer::turnGray(float) {
  Audio::getInstance()->playEffect("audio/over.mp3");
  if (GameBoard* board = getGameBoard()) board->playGrayAni();
}

// The continue is offered once per game, and only with a video ready to play.
void GameLayer::showVideoAds(float) {
  if (rewardVideoUsed || !CAdsDelegate::getInstance()->isRewardedAdLoaded()) {
    playOverAni(true);
    return;
  }
  VideoAdsConfirmDialog* offer = VideoAdsConfirmDialog::create(false);
  if (!offer) {
    eng::log("GameLayer: the video offer could not be built; the game ends without it");
    playOverAni(true);
    return;
  }
  addChild(offer, kVideoDialogZ, kVideoDialogName);
  setRewardVideoUsed(true);
}

// The counters of the rating prompt's pacing are written in the frame the result appears: committed on the
// writer thread, so that frame does not wait for the disk. A crash in the next moment loses only a count.
void GameLayer::playOverAni(bool allowInterstitial) {
  eng::SettingsStore::Transaction counters(eng::SettingsStore::shared(), /*inBackground=*/true);
  if (shouldPromptRating()) {
    onFullAdClosed(true);
  } else if (allowInterstitial) {
    // The ad is shown over the game; the result screen is built beneath it without waiting.
    GameData::getInstance()->showFullAd();
    onFullAdClosed(false);
  } else {
    onFullAdClosed(false);
  }
}

// Counts the finished game and decides whether this one asks for a rating: every third game, or a new best
// of some size over an earlier one, while the player has not rated and today's prompts are not used up.
bool GameLayer::shouldPromptRating() {
  GameData* data = GameData::getInstance();
  if (data->getRateGame()) return false;
  const int finished = data->getPlayCount() + 1;
  data->setPlayCount(finished);
  if (data->getAutoRateCountToday() > kMaxPromptsCounted) return false;
  if (finished % kGamesPerRatePrompt == 0) return true;
  const int score = data->getCurScoreNum();
  return bestScoreAtStart != 0 && score > bestScoreAtStart && score >= kRateWorthyScore;
}

void GameLayer::onFullAdClosed(bool showRate) {
  if (!showRate) {
    createOverLayer(0);
    return;
  }
  GameData* data = GameData::getInstance();
  data->setAutoRateCountToday(data->getAutoRateCountToday() + 1);
  data->setAutoRateCount(data->getAutoRateCount() + 1);
  NewRateDialog* rate = NewRateDialog::create(true);
  if (!rate) {
    eng::log("GameLayer: the rating dialog could not be built; showing the result");
    createOverLayer(0);
    return;
  }
  addChild(rate, kRateDialogZ, kRateDialogName);
}

void GameLayer::createOverLayer(float) {
  if (eng::Node* existing = getChildByName(kOverLayerName)) {
    existing->setVisible(true);
    return;
  }
  ItemLayer* display = getItemLayer();
  const int score = display ? display->getCurScoreNum() : GameData::getInstance()->getCurScoreNum();
  if (OverLayer* ready = takeReadyResult()) {
    ready->setName(kOverLayerName);
    ready->present(bestScoreAtStart, score);
    return;
  }
  OverLayer* over = OverLayer::create(bestScoreAtStart, score);
  if (!over) {
    eng::log("GameLayer: the game-over layer could not be built");
    return;
  }
  addChild(over, kOverLayerZ, kOverLayerName);
}

// Only a live child is looked at, so a ready result that was removed meanwhile is never touched.
OverLayer* GameLayer::getReadyResult() const {
  if (!readyResult) return nullptr;
  for (eng::Node* child : getChildren()) {
    if (child == readyResult) return readyResult->isPresented() ? nullptr : readyResult;
  }
  return nullptr;
}

// Its pictures with words are those of the language it was built in; after a switch a new one is built.
OverLayer* GameLayer::takeReadyResult() {
  OverLayer* ready = getReadyResult();
  readyResult = nullptr;
  if (!ready) return nullptr;
  if (ready->getLanguageSwitches() == LanguageSetting::switchCount()) return ready;
  ready->removeFromParent();
  return nullptr;
}

void GameLayer::hideOverLayer() {
  if (eng::Node* over = getChildByName(kOverLayerName)) over->setVisible(false);
}

void GameLayer::showOverLayer() {
  if (eng::Node* over = getChildByName(kOverLayerName)) over->setVisible(true);
}

void GameLayer::showFeedback(bool isAuto) {
  if (FeedbackDialog* dialog = FeedbackDialog::create(isAuto)) addChild(dialog, kRateDialogZ);
}

void GameLayer::showFeedbackFinish(bool isAuto) {
  if (FeedbackFinishDialog* dialog = FeedbackFinishDialog::create(isAuto)) addChild(dialog, kRateDialogZ);
}

// The board was greyed by the game over; the tray's fresh singles bring the colours back as they fit.
void GameLayer::continueGame() {
  if (ItemLayer* display = getItemLayer()) display->setPauseEnable(true);
  setRewardVideoUsed(true);
  setRewardCounter(kRefillsOwedAfterVideo);
  isGameOver = false;
  model::Intent intent = model::Press{"video.watch"};
  eng::NotificationCenter::shared().postNotification("journalIntent", &intent);
  if (TouchBoard* tray = getTouchBoard()) {
    tray->createNextCellsAfterVideo();
  } else {
    eng::log("GameLayer: no tray to continue the game with");
  }
}

// The tray refuses when it holds no 3 x 3 piece to turn; the screen then stays in normal play rather than
// waiting for a video piece that does not exist.
void GameLayer::continueWithBomb() {
  TouchBoard* tray = getTouchBoard();
  if (!tray) return;
  tray->hideVideoBtn();
  setIsContinueWithBomb(tray->continueWithBomb());
  if (!getIsContinueWithBomb()) return;
  model::Intent intent = model::Press{"tray.video"};
  eng::NotificationCenter::shared().postNotification("journalIntent", &intent);
}

void GameLayer::cancelWithBomb() {
  if (TouchBoard* tray = getTouchBoard()) tray->hideVideoBtn();
}

void GameLayer::showVideoDialog() {
  VideoAdsConfirmDialog* dialog = VideoAdsConfirmDialog::create(true);
  if (!dialog) {
    eng::log("GameLayer: the video dialog could not be built");
    return;
  }
  addChild(dialog, kVideoDialogZ, kVideoDialogName);
  setRewardVideoUsed(true);
}
