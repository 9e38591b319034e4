// What follows a committed piece on screen: the lines the model cleared leave in a wave from the piece
// outward, the line points, the score text and praise, and then the next tutorial step, a refill or the end
// of the game.
#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "game/play/GameLayer.h"
#include "game/play/TouchBoard.h"
#include "game/rules/GameBoard.h"
#include "game/shell/Audio.h"
#include "game/shell/SceneManager.h"
#include "game/state/GameData.h"

namespace {

constexpr float kWaveStepSeconds = 0.06f;
constexpr float kGameOverAfterClearSeconds = 0.5f;
constexpr float kRewardAboveScoreText = 32;

}  // namespace

bool GameBoard::comparer_row(const Pos& p, const Pos& q) { return p.row < q.row || (p.row == q.row && p.col < q.col); }
bool GameBoard::comparer_col(const Pos& p, const Pos& q) { return p.col < q.col || (p.col == q.col && p.row < q.row); }

// The rules have already played the drop (commitCell); here its lines leave the screen in the order and at
// the delays the outcome gives, and its points are paid.
void GameBoard::afterAddCell(float delta) {
  const model::Outcome& outcome = lastOutcome;
  eng::Vec2 effectPoint;
  if (outcome.firstClearing >= 0 && static_cast<size_t>(outcome.firstClearing) < placedGirds.size()) {
    const Pos& p = placedGirds[static_cast<size_t>(outcome.firstClearing)];
    effectPoint = p.girdSprite ? p.girdSprite->getPosition() : getPositionByRowCol(p.row, p.col);
  }
  showRemovals(outcome);
  const int lines = outcome.lineCount;
  if (lines > 0) payLines(lines, effectPoint);
  // Watchers beyond the rules (statistics, practice undo) learn of every move and its lines here.
  eng::NotificationCenter::shared().postNotification("movePlayed", const_cast<int*>(&lines));
  pendingPlaceScore = 0;
  decideWhatsNext(lines);
}

void GameBoard::showRemovals(const model::Outcome& outcome) {
  for (int i = 0; i < outcome.removalCount; ++i) removeShownGird(outcome.removals[static_cast<size_t>(i)]);
  GameLayer* layer = getGameLayer();
  for (int i = 0; i < outcome.blastCount; ++i) {
    const int points = outcome.blastAwards[static_cast<size_t>(i)];
    if (layer) {
      layer->updateScore(points);
    } else {
      eng::log("GameBoard: no game screen to receive %d blast points", points);
    }
  }
}

// The star leaves before the removal starts: a square removed at once is gone when that call returns.
void GameBoard::removeShownGird(const model::Removal& removal) {
  const int row = removal.at.row, col = removal.at.col;
  eng::Sprite* gird = getGirdAt(row, col);
  if (!gird) return;
  if (removal.mark == model::Mark::Star) flyStar(eng::Vec2(row, col), removal.delay);
  playRemoveGirdEffect(gird, removal.delay, removal.byBlast);
  boardGirds[row][col] = nullptr;
}

// One piece completing `lines` lines earns 5 a (a + 1) with its own held-back squares on top.
void GameBoard::payLines(int lines, const eng::Vec2& effectPoint) {
  GameLayer* layer = getGameLayer();
  const float x = getPositionX() + effectPoint.x - 0.5f * getContentSize().width;
  const float y = getPositionY() + effectPoint.y - 0.5f * getContentSize().height;
  if (effectPoint.x > 0 && effectPoint.y > 0) {
    const int linePoints = 5 * lines * (lines + 1);
    playScoreEffect(lines, linePoints, static_cast<int>(x), static_cast<int>(y), true);
    if (layer) {
      layer->updateScore(linePoints + pendingPlaceScore);
    } else {
      eng::log("GameBoard: no game screen to receive %d line points", linePoints + pendingPlaceScore);
    }
  }
  Audio::getInstance()->playEffect("audio/erase.mp3");
  playRewardEffect(lines, x, y + kRewardAboveScoreText);
  if (lines >= 2 && layer) layer->shake();
}

void GameBoard::decideWhatsNext(int lines) {
  GameData* data = GameData::getInstance();
  GameLayer* layer = getGameLayer();
  auto endTutorialStepAfter = [&](float seconds) {
    if (layer) {
      layer->hideGuideLayer();
      layer->hideHand();
    }
    scheduleOnce([this](float d) { nextGuide(d); }, seconds, "nextGuide");
  };

  if (data->getNeedShowGuide()) {
    const int step = data->getGuideStep();
    if (step >= 1 && step <= 3) data->setGuideStep(step + 1);
    endTutorialStepAfter(1.0f);
  } else if (data->getNeedShowSurvivalGuide()) {
    const int step = data->getSurvivalGuideStep();
    if (step == 1 || step == 2 || step == 3) data->setSurvivalGuideStep(step + 1);
    endTutorialStepAfter(step == 3 ? 1.0f : 2.5f);
  } else if (data->getNeedShowBombGuide()) {
    if (data->getBombGuideStep() == 1) data->setBombGuideStep(2);
    endTutorialStepAfter(1.5f);
  } else if (testHasLoactionToPlayCells()) {
    carryOn();
  } else if (lines == 0) {
    if (layer) layer->gameOver();
  } else {
    // The clearing is seen before the game ends.
    scheduleOnce([this](float d) { startGameOver(d); }, kGameOverAfterClearSeconds, "startGameOver");
  }
}

// The move is over and the game goes on: the tray is refilled when it is empty, and the move is saved.
void GameBoard::carryOn() {
  if (TouchBoard* tray = getTouchBoard()) tray->createNextCells(false);
  if (GameLayer* layer = getGameLayer()) layer->moveSettled();
}

void GameBoard::startGameOver(float delta) {
  if (GameLayer* layer = getGameLayer()) layer->gameOver();
}

// The screen is rebuilt from scratch for the next tutorial board, or a fresh game once the tutorial is over.
void GameBoard::nextGuide(float delta) {
  GameData* data = GameData::getInstance();
  switch (data->getGameMode()) {
    case GAMEMODE_BOMB:
      if (data->getBombGuideStep() > 1) data->setNeedShowBombGuide(false);
      break;
    case GAMEMODE_SURVIVAL:
      if (data->getSurvivalGuideStep() > 3) data->setNeedShowSurvivalGuide(false);
      break;
    case GAMEMODE_CLASSIC:
      if (data->getGuideStep() > 3) data->setNeedShowGuide(false);
      break;
  }
  data->setIsStartNewGame(true);
  SceneManager::getInstance()->replaceScene("GameLayer");
}
