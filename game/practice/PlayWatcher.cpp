// Settled moves, the end of a game, undo and the own saved game of practice and daily games.
#include "game/practice/PlayWatcher.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"
#include "game/model/GameState.h"
#include "game/play/GameLayer.h"
#include "game/play/ItemLayer.h"
#include "game/play/PlaySettle.h"
#include "game/practice/DailyPuzzle.h"
#include "game/practice/PlayVariant.h"

PlayWatcher* PlayWatcher::attachTo(GameLayer* screen, bool resume) {
  if (!screen) return nullptr;
  auto* watcher = eng::createAutoreleased<PlayWatcher>();
  if (!watcher) return nullptr;
  watcher->setName(kName);
  screen->addChild(watcher);
  if (!watcher->start(screen, resume)) {
    watcher->removeFromParent();
    return nullptr;
  }
  return watcher;
}

PlayWatcher* PlayWatcher::ofRunningScreen() {
  eng::Scene* scene = eng::Director::shared().getRunningScene();
  eng::Node* screen = scene ? scene->getChildByName("GameLayer") : nullptr;
  return screen ? dynamic_cast<PlayWatcher*>(screen->getChildByName(kName)) : nullptr;
}

PlayWatcher::~PlayWatcher() { eng::NotificationCenter::shared().removeAllObservers(this); }

GameLayer* PlayWatcher::screen() const { return dynamic_cast<GameLayer*>(getParent()); }

// The game's own score: the head-up display may still be counting up to it.
int PlayWatcher::gameScore() const {
  const GameLayer* layer = screen();
  const model::GameState* game = layer ? layer->getModel() : nullptr;
  return game ? game->score : GameData::getInstance()->getCurScoreNum();
}

bool PlayWatcher::start(GameLayer* layer, bool resume) {
  const PlayVariant& variant = PlayVariant::shared();
  table = stats::currentTable();
  if (!variant.keepsRecords() && resume) {
    const std::string text = eng::SettingsStore::shared().getString(variant.savedGameKey(), "");
    if (std::optional<GameSnapshot> saved = snapshotFromText(text)) restoreSnapshot(*layer, *saved);
    else if (!text.empty()) eng::log("practice: the saved practice game is not readable; a new game starts");
  }
  if (resume) {
    tally = stats::loadRun(table);
  } else {
    stats::recordUnfinishedRun(table);  // a game left for a new one still counts
    stats::clearRun(table);
  }
  settledScore = gameScore();
  if (std::optional<GameSnapshot> now = takeSnapshot(*layer)) history.push_back(*now);
  if (!variant.keepsRecords()) saveOwnGame();
  eng::NotificationCenter::shared().addObserver(this, "movePlayed", [this](void* lines) {
    ++unsettledMoves;
    if (lines) linesSinceSettled += *static_cast<int*>(lines);
  });
  // A move is kept when the game has done it; update() catches the moves that end otherwise.
  eng::NotificationCenter::shared().addObserver(this, "moveSettled", [this](void*) { keepSettledMove(); });
  scheduleUpdate();
  return true;
}

void PlayWatcher::update(float) {
  GameLayer* layer = screen();
  if (!layer || GameData::getInstance()->anyModeTutorialPending()) return;
  if (!finished && layer->getChildByName(GameLayer::kOverLayerName)) finishGame();
  if (!isPlaySettled(*layer)) return;
  keepSettledMove();
}

void PlayWatcher::keepSettledMove() {
  GameLayer* layer = screen();
  if (!layer || GameData::getInstance()->anyModeTutorialPending()) return;
  if (finished || layer->getIsGameOver() || unsettledMoves == 0) return;
  onMoveSettled();
}

void PlayWatcher::countPlayedMoves() {
  const int score = gameScore();
  tally.moves += unsettledMoves;
  tally.lines += linesSinceSettled;
  if (unsettledMoves > 0) tally.bestMove = std::max(tally.bestMove, score - settledScore);
  tally.score = score;
  unsettledMoves = 0;
  settledScore = score;
  linesSinceSettled = 0;
}

void PlayWatcher::onMoveSettled() {
  GameLayer* layer = screen();
  countPlayedMoves();
  // Once a move, like the autosave: the writer thread commits it, so the frame does not wait for the disk.
  eng::SettingsStore::Transaction whole(eng::SettingsStore::shared(), /*inBackground=*/true);
  stats::saveRun(table, tally);
  if (PlayVariant::shared().isPractice()) {
    if (std::optional<GameSnapshot> now = takeSnapshot(*layer)) history.push_back(*now);
  }
  if (!PlayVariant::shared().keepsRecords()) saveOwnGame();
}

// The game has ended: it counts in its table (and, the day's attempt, in the daily history), and a finished
// practice or daily game is not offered again (an undo at the result saves the practice game once more).
void PlayWatcher::finishGame() {
  if (finished) return;
  finished = true;
  const PlayVariant& variant = PlayVariant::shared();
  eng::SettingsStore::Transaction whole(eng::SettingsStore::shared());
  if (variant.isPractice()) {
    eng::SettingsStore::shared().remove(variant.savedGameKey());
    return;
  }
  countPlayedMoves();  // the move that ended the game never settled
  stats::recordGame(table, tally);
  if (variant.isDaily()) {
    daily::recordScore(variant.getDailyDate(), tally.score);
    eng::SettingsStore::shared().remove(variant.savedGameKey());
    eng::SettingsStore::shared().remove("dailySavedDate");
  }
}

void PlayWatcher::saveOwnGame() {
  GameLayer* layer = screen();
  if (!layer) return;
  std::optional<GameSnapshot> now = takeSnapshot(*layer);
  if (!now) return;
  eng::SettingsStore& store = eng::SettingsStore::shared();
  store.setString(PlayVariant::shared().savedGameKey(), snapshotToText(*now));
  if (PlayVariant::shared().isDaily()) store.setString("dailySavedDate", daily::dateText(PlayVariant::shared().getDailyDate()));
}

std::string PlayWatcher::undoRefusal() {
  GameLayer* layer = screen();
  if (!PlayVariant::shared().isPractice()) return "undo is only for practice games";
  if (!layer || !layer->getModel() || GameData::getInstance()->anyModeTutorialPending())
    return "no practice game to undo";
  if (const ItemLayer* display = layer->getItemLayer(); display && (display->isOnPuaseOn() || display->isPauseActing()))
    return "the pause menu is open";
  const bool overShown = layer->getIsGameOver() && !layer->isGameOverPending();
  if (!overShown && !isPlaySettled(*layer)) return "a move is still running";
  if (unsettledMoves == 0 && history.size() < 2) return "nothing to undo";
  return "";
}

bool PlayWatcher::undo() {
  if (!undoRefusal().empty()) return false;
  GameLayer* layer = screen();
  // A move that ended the game was never settled: going back to the last settled position undoes it.
  if (unsettledMoves == 0) history.pop_back();
  layer->cancelGameOver();
  if (!restoreSnapshot(*layer, history.back())) return false;
  finished = false;
  unsettledMoves = 0;
  settledScore = history.back().position.score;
  linesSinceSettled = 0;
  saveOwnGame();
  return true;
}
