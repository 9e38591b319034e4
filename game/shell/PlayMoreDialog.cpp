// Layout of the extras dialog and the starts of practice and daily games.
#include "game/shell/PlayMoreDialog.h"

#include "engine/core/SettingsStore.h"
#include "engine/text/Label.h"
#include "game/practice/DailyPuzzle.h"
#include "game/practice/PlayVariant.h"
#include "game/shell/SceneManager.h"
#include "game/shell/StatsLayer.h"
#include "game/state/GameData.h"
#include "game/stats/ModeStats.h"

namespace {

constexpr float kHeight = 900;

// Mode and new-game flag go in before replaceScene, because that call builds the game layer at
// once and its loading depends on the flag. The score is zeroed for a resumed game too.
void startGame(GAMEMODE mode, bool startNew) {
  GameData* data = GameData::getInstance();
  data->setCurScoreNum(0);
  data->setGameMode(mode);
  data->setIsStartNewGame(startNew);
  SceneManager::getInstance()->replaceScene("GameLayer");
}

// A counted attempt left running on an earlier day is finished by the date: its score so far counts there.
void closeEarlierAttempt(const LocalDate& today) {
  eng::SettingsStore& store = eng::SettingsStore::shared();
  const std::string savedDate = store.getString("dailySavedDate", "");
  // No date means no attempt is stored, and today's date means it is still under way, so both
  // cases are left alone.
  if (savedDate.empty() || savedDate == daily::dateText(today)) return;
  const std::vector<std::string> parts = GameData::split(savedDate, "-");
  // A date that does not split into three parts gives no day to credit, so that attempt is only
  // dropped.
  if (parts.size() == 3) {
    const LocalDate date{std::atoi(parts[0].c_str()), std::atoi(parts[1].c_str()), std::atoi(parts[2].c_str())};
    const RunTally run = stats::loadRun("daily");
    daily::recordScore(date, run.score);
    stats::recordUnfinishedRun("daily");
  }
  // With the date gone a second call returns early, so the attempt is scored once although both
  // init and startDaily call this.
  store.remove("dailySavedGame");
  store.remove("dailySavedDate");
}

}  // namespace

PlayMoreDialog* PlayMoreDialog::create() { return eng::createAutoreleased<PlayMoreDialog>(); }

bool PlayMoreDialog::init() {
  if (!BasicLayer::init() || !initPanel("playMore", kHeight)) return false;
  addText(text("more_title"), 44, eng::Vec2(0, 385), panel_colour::kTitle);
  addCloseButton("more.close", [this] { removeFromParent(); });
  addText(text("practice_title"), 32, eng::Vec2(0, 270), panel_colour::kDim);
  const struct {
    GAMEMODE mode;
    const char* key;
    float y;
  } practices[] = {{GAMEMODE_CLASSIC, "mode_classic", 190},
                   {GAMEMODE_SURVIVAL, "mode_survival", 90},
                   {GAMEMODE_BOMB, "mode_bomb", -10}};
  for (const auto& p : practices) {
    // Copied for the lambda, which runs after the local array is gone.
    const GAMEMODE mode = p.mode;
    addButton("rate_btn_short.png", text(p.key), eng::Vec2(0, p.y), std::string("more.practice.") + modeName(mode),
              [mode] { startPractice(mode); });
  }
  const LocalDate today = GameData::todayLocalDate();
  closeEarlierAttempt(today);  // before the streak: that attempt's day counts in it
  addText(text("daily_title") + "  " + daily::dateText(today), 32, eng::Vec2(0, -110), panel_colour::kDim);
  // A press reads the date again in startDaily, so a dialog left open past midnight starts the new
  // day's puzzle.
  addButton("rate_btn_short.png", text(daily::attempted(today) ? "daily_again" : "daily_play"), eng::Vec2(0, -190),
            "more.daily", [] { startDaily(); });
  if (eng::Label* streak = addText(text("daily_streak") + " " + std::to_string(daily::streak(today)), 28,
                                   eng::Vec2(0, -260), panel_colour::kText)) {
    streak->setName("dailyStreak");
  }
  addButton("rate_btn_short.png", text("stats_title"), eng::Vec2(0, -360), "more.stats", [this] { stats_callBack(); });
  return true;
}

void PlayMoreDialog::startPractice(GAMEMODE mode) {
  PlayVariant::shared().startPractice();
  // Variant and mode are both set before savedGameKey is asked for, so the key is the one for the
  // game about to start.
  GameData::getInstance()->setGameMode(mode);
  const bool saved = !eng::SettingsStore::shared().getString(PlayVariant::shared().savedGameKey(), "").empty();
  startGame(mode, !saved);
}

void PlayMoreDialog::startDaily() {
  const LocalDate today = GameData::todayLocalDate();
  // The result screen gets here without building this dialog, so the check cannot be left to init.
  closeEarlierAttempt(today);
  const uint32_t seed = daily::seedFor(today);
  // The first start of a day is counted and not running: a new attempt. With today's save left it
  // is running: resumed, and still counted. Once that save is gone it is neither: a new practice
  // game.
  const bool counted = !daily::attempted(today);
  const bool running = !counted && !eng::SettingsStore::shared().getString("dailySavedGame", "").empty();
  PlayVariant::shared().startDaily(today, seed, counted || running);
  if (running) {
    startGame(GAMEMODE_CLASSIC, false);
    return;
  }
  // Marked before the game starts, so leaving it midway still uses up the day's attempt.
  if (counted) daily::markAttempted(today);
  startGame(GAMEMODE_CLASSIC, true);
}

void PlayMoreDialog::stats_callBack() {
  StatsLayer* page = StatsLayer::create();
  if (!page) return;
  page->setName(StatsLayer::kName);
  eng::Node* home = getParent();
  if (!home) return;
  home->addChild(page, getLocalZOrder());
  removeFromParent();  // the page takes this dialog's place
}
