// What follows a committed piece: full lines removed in a wave from the piece outward, the line points, the
// score text and praise, and then the next tutorial step, a refill or the end of the game.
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

// Consecutive runs of a sorted list that share a line.
template <class SameLine>
std::vector<std::vector<Pos>> groupsOf(std::vector<Pos> squares, bool (*order)(const Pos&, const Pos&),
                                       SameLine sameLine) {
  std::sort(squares.begin(), squares.end(), order);
  std::vector<std::vector<Pos>> groups;
  for (const Pos& p : squares) {
    if (groups.empty() || !sameLine(groups.back().front(), p)) groups.emplace_back();
    groups.back().push_back(p);
  }
  return groups;
}

}  // namespace

bool GameBoard::comparer_row(const Pos& p, const Pos& q) { return p.row < q.row || (p.row == q.row && p.col < q.col); }
bool GameBoard::comparer_col(const Pos& p, const Pos& q) { return p.col < q.col || (p.col == q.col && p.row < q.row); }

void GameBoard::afterAddCell(float delta) {
  std::vector<Pos> rowList, colList;
  eng::Vec2 effectPoint;
  auto noteEffectPoint = [&](const Pos& p) {
    if (effectPoint != eng::Vec2()) return;
    effectPoint = p.girdSprite ? p.girdSprite->getPosition() : getPositionByRowCol(p.row, p.col);
  };
  for (const Pos& p : placedGirds) {
    if (canClearRow(p.row)) {
      rowList.push_back(p);
      noteEffectPoint(p);
    }
    if (canClearCol(p.col)) {
      colList.push_back(p);
      noteEffectPoint(p);
    }
  }

  // Every row goes before any column: a square shared with a full column is gone when the column runs.
  const auto rows = groupsOf(rowList, comparer_row, [](const Pos& a, const Pos& b) { return a.row == b.row; });
  const auto cols = groupsOf(colList, comparer_col, [](const Pos& a, const Pos& b) { return a.col == b.col; });
  for (const auto& group : rows) clearRow(group);
  for (const auto& group : cols) clearCol(group);

  const int lines = static_cast<int>(rows.size() + cols.size());
  if (lines > 0) payLines(lines, effectPoint);
  // Watchers beyond the rules (statistics, practice undo) learn of every move and its lines here.
  eng::NotificationCenter::shared().postNotification("movePlayed", const_cast<int*>(&lines));
  pendingPlaceScore = 0;
  decideWhatsNext(lines);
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

void GameBoard::clearRow(const std::vector<Pos>& group) {
  if (group.empty()) return;
  clearLine(true, group.front().row, group.front().col, group.back().col);
}

void GameBoard::clearCol(const std::vector<Pos>& group) {
  if (group.empty()) return;
  clearLine(false, group.front().col, group.front().row, group.back().row);
}

// The span the piece covers goes at once; each side goes one square per step outward. Squares a bomb
// has already taken are skipped and do not count as a step.
void GameBoard::clearLine(bool isRow, int line, int first, int last) {
  auto at = [&](int i) { return isRow ? std::make_pair(line, i) : std::make_pair(i, line); };
  int k = 0;
  for (int i = first - 1; i >= 0; --i) {
    const auto [row, col] = at(i);
    if (boardGirds[row][col]) removeLineGird(row, col, kWaveStepSeconds * static_cast<float>(++k));
  }
  for (int i = first; i <= last; ++i) {
    const auto [row, col] = at(i);
    if (boardGirds[row][col]) removeLineGird(row, col, 0);
  }
  k = 0;
  for (int i = last + 1; i < (isRow ? kCols : kRows); ++i) {
    const auto [row, col] = at(i);
    if (boardGirds[row][col]) removeLineGird(row, col, kWaveStepSeconds * static_cast<float>(++k));
  }
}

// The star leaves before the removal starts: a square removed at once is gone when that call returns.
void GameBoard::removeLineGird(int row, int col, float delay) {
  eng::Sprite* gird = boardGirds[row][col];
  const bool hadBomb = gird->getChildByName("bomb") != nullptr;
  if (gird->getChildByName("star")) flyStar(eng::Vec2(row, col), delay);
  playRemoveGirdEffect(gird, delay, false);
  boardGirds[row][col] = nullptr;
  if (hadBomb) clearBomb(delay, eng::Vec2(row, col));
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
