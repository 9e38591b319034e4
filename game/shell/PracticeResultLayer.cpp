// Layout and buttons of the practice and daily result.
#include "game/shell/PracticeResultLayer.h"

#include <string>

#include "game/practice/DailyPuzzle.h"
#include "game/practice/PlayVariant.h"
#include "game/practice/PlayWatcher.h"
#include "game/shell/NumberFormat.h"
#include "game/shell/PlayMoreDialog.h"
#include "game/shell/SceneManager.h"

namespace {

// Laid out from the panel's top down; the buttons keep most of their size, two to a row.
constexpr float kHeight = 780;
constexpr float kShift = (kHeight - 640) / 2;  // the texts keep their places under the title band
constexpr float kButtonScale = 0.85f;
constexpr float kButtonSpacing = 260;
constexpr float kFirstRowY = -200, kSecondRowY = -300, kOnlyRowY = -250;

}  // namespace

PracticeResultLayer* PracticeResultLayer::create(int score) {
  return eng::createAutoreleased<PracticeResultLayer>(score);
}

bool PracticeResultLayer::init(int score) {
  if (!BasicLayer::init() || !initPanel("practiceResult", kHeight)) return false;
  const PlayVariant& variant = PlayVariant::shared();
  addText(text(variant.isDaily() ? "daily_title" : "practice_title"), 44, eng::Vec2(0, 250 + kShift),
          panel_colour::kTitle);
  addText(text("result_score"), 30, eng::Vec2(0, 150 + kShift), panel_colour::kDim);
  addText(NumberFormat::integer(score), 72, eng::Vec2(0, 90 + kShift), panel_colour::kText);
  if (variant.hasDailySeed()) {
    addDailyLines();
  } else {
    addText(text("practice_result_note"), 28, eng::Vec2(0, -60 + kShift), panel_colour::kDim, 520);
  }
  const bool practice = variant.isPractice();
  const float row = practice ? kFirstRowY : kOnlyRowY;
  if (practice) {
    addButton("rate_btn_short.png", text("undo"), eng::Vec2(-kButtonSpacing / 2, row), "result.undo",
              [this] { undo_callBack(); }, kButtonScale);
  }
  addButton("rate_btn_short.png", text("play_again"), eng::Vec2(practice ? kButtonSpacing / 2 : -kButtonSpacing / 2, row),
            "result.again", [this] { again_callBack(); }, kButtonScale);
  addButton("rate_btn_short.png", text("home"),
            practice ? eng::Vec2(0, kSecondRowY) : eng::Vec2(kButtonSpacing / 2, row), "result.home",
            [this] { home_callBack(); }, kButtonScale);
  return true;
}

void PracticeResultLayer::addDailyLines() {
  const PlayVariant& variant = PlayVariant::shared();
  const std::string date = daily::dateText(variant.getDailyDate());
  addText(text("daily_date") + " " + date, 30, eng::Vec2(0, 10 + kShift), panel_colour::kText);
  addText(text("daily_seed") + " " + std::to_string(variant.getDailySeed()), 30, eng::Vec2(0, -40 + kShift),
          panel_colour::kText);
  const std::string note = variant.isDaily() ? text("daily_streak") + " " +
                                                   std::to_string(daily::streak(variant.getDailyDate()))
                                             : text("daily_practice_note");
  addText(note, 28, eng::Vec2(0, -100 + kShift), panel_colour::kDim);
}

// Undo takes this result away, so it runs a frame later, once the button's touch is over.
void PracticeResultLayer::undo_callBack() {
  PlayWatcher* watcher = PlayWatcher::ofRunningScreen();
  if (!watcher) return;
  // Scheduled on the watcher and capturing only the watcher, so the call does not depend on this
  // panel, which the undo removes.
  watcher->scheduleOnce([watcher](float) { watcher->undo(); }, 0, "undoFromResult");
}

// A new game of the same kind: practice of the same rules, or the day's puzzle again (then as practice).
void PracticeResultLayer::again_callBack() {
  const PlayVariant& variant = PlayVariant::shared();
  // Tested by seed rather than by isDaily, so a practice replay of the puzzle leads back to the
  // puzzle too. startDaily then decides whether the new game counts.
  if (variant.hasDailySeed()) {
    PlayMoreDialog::startDaily();
  } else {
    PlayMoreDialog::startPractice(GameData::getInstance()->getGameMode());
  }
}

void PracticeResultLayer::home_callBack() { SceneManager::getInstance()->replaceScene("HomeLayer"); }
