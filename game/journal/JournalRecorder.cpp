// Recording the journal and keeping the best one.
#include "game/journal/JournalRecorder.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/SafeFile.h"
#include "game/model/GameState.h"
#include "game/play/GameLayer.h"
#include "game/practice/PlayVariant.h"
#include "game/state/GameData.h"

// Records an ordinary game while it is played and stores it if it beats the mode's best. Attaching
// takes a snapshot of the board, after which notifications append intents and star notes to the
// journal in the order they happen. The per-frame update watches for the moment the game ends and
// then compares the score with the stored journal's. That stored score counts as -1 when the file
// can't be read or comes from another game version, so any positive score replaces it.
int storedJournalScore(const std::string& path) {
  const std::optional<Journal> journal = readJournalFile(path, nullptr);
  return journal ? journal->score : -1;
}

JournalRecorder* JournalRecorder::attachTo(GameLayer* screen) {
  if (!screen || !PlayVariant::shared().keepsRecords()) return nullptr;
  if (GameData::getInstance()->anyModeTutorialPending()) return nullptr;  // a tutorial board is not a game
  auto* recorder = eng::createAutoreleased<JournalRecorder>();
  if (!recorder) return nullptr;
  recorder->setName(kName);
  // The recorder must be a child of the screen, because its callbacks and update find the game
  // through getParent().
  screen->addChild(recorder);
  if (!recorder->start(screen)) {
    recorder->removeFromParent();
    return nullptr;
  }
  return recorder;
}

JournalRecorder::~JournalRecorder() { eng::NotificationCenter::shared().removeAllObservers(this); }

bool JournalRecorder::start(GameLayer* screen) {
  // Taken before any observer is added, so a failed start leaves nothing registered.
  std::optional<GameSnapshot> now = takeSnapshot(*screen);
  if (!now) return false;
  journal.gameVersion = journalGameVersion();
  journal.mode = GameData::getInstance()->getGameMode();
  journal.start = *now;
  journal.score = now->position.score;
  eng::NotificationCenter& centre = eng::NotificationCenter::shared();
  // The callbacks capture this, which is why the destructor removes them. The intent is copied, as
  // the pointer belongs to the sender.
  centre.addObserver(this, "journalIntent", [this](void* intent) {
    if (intent) journal.entries.push_back({*static_cast<model::Intent*>(intent), -1});
  });
  centre.addObserver(this, "refilling", [this](void*) {
    const auto* layer = dynamic_cast<GameLayer*>(getParent());
    const model::GameState* game = layer ? layer->getModel() : nullptr;
    if (game && game->mode == model::Mode::Survival) {
      journal.entries.push_back({model::Pause{}, game->landedStars()});
    }
  });
  scheduleUpdate();
  return true;
}

// Each game over may be the last (a continue can follow), so each one keeps the journal if it is the best.
void JournalRecorder::update(float) {
  const auto* layer = dynamic_cast<GameLayer*>(getParent());
  if (!layer) return;
  const bool over = layer->getIsGameOver();
  // Acts on the change from running to over, not on each frame of the game-over state. A continue
  // clears overSeen, so the next game over is checked again with the longer journal.
  if (over && !overSeen) keepIfBest();
  overSeen = over;
}

void JournalRecorder::keepIfBest() {
  const auto* layer = dynamic_cast<GameLayer*>(getParent());
  const model::GameState* game = layer ? layer->getModel() : nullptr;
  if (!game) return;
  journal.score = game->score;
  if (journal.score <= 0) return;  // before the path is made: a pointless game over costs its frame nothing
  const std::string path = bestJournalPath(journal.mode);
  // A tie keeps the older journal: with 1200 stored, 1200 changes nothing and 1210 replaces it.
  if (journal.score <= storedJournalScore(path)) return;
  std::error_code ignored;
  // An error here needs no handling of its own, since the write below then fails and is logged.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  std::string problem;
  if (!eng::writeFileAtomically(path, journalToText(journal), &problem)) {
    eng::log("JournalRecorder: the best game could not be kept in %s: %s", path.c_str(), problem.c_str());
  }
}
