// The feedback form and its thank-you dialog: ticking lines, submitting (which counts as having rated, for
// good), and closing back to the game-over layer or the home screen.
#include <gtest/gtest.h>

#include "HomeFixture.h"
#include "engine/core/SettingsStore.h"
#include "engine/text/Label.h"
#include "game/shell/FeedbackDialog.h"
#include "game/shell/FeedbackFinishDialog.h"
#include "game/shell/MySprite.h"

namespace {

// Ticks lines on the feedback form, submits or closes it, and checks which screen or dialog
// follows. Both dialogs are opened under the one name "rate_dialog", so a lookup by that name
// tells whether the form is still there, was replaced by the thanks or is gone. On the home screen
// the dialogs act on the home layer itself, while on the game screen they call methods that the
// recording layer writes down. The rating flag is the lasting result, and one test reads it back
// from the reopened store.
bool sameColor(const eng::Color4B& a, const eng::Color4B& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

class FeedbackDialogTest : public HomeFixture {
 protected:
  // Gives the dialog the name and depth that the tests look for, then waits out the opening growth
  // so that taps land on full-size buttons. Returns null when creation fails, which callers must
  // check.
  template <class Dialog>
  Dialog* openOn(eng::Node* screen, bool isAuto) {
    Dialog* dialog = Dialog::create(isAuto);
    if (!dialog) return nullptr;
    dialog->setName("rate_dialog");
    screen->addChild(dialog, 200);
    step(0.25);
    return dialog;
  }

  // Lines are centred at x = 360 and y = 640 + 180 - 90 i, 600 x 80 each.
  static eng::Vec2 linePoint(int index, float dx = 0) { return eng::Vec2(360 + dx, 640 + 180 - 90.0f * float(index)); }
  // Returns the state of the whole list in line order, so a comparison also catches a tick on a
  // line that was not tapped.
  static std::vector<bool> ticks(const FeedbackDialog* dialog) {
    std::vector<bool> ticked;
    for (const FeedbackText* line : dialog->getTexts()) ticked.push_back(line->isSelected());
    return ticked;
  }
};

TEST_F(FeedbackDialogTest, TappingALineTicksItAndTappingAgainUnticksIt) {
  FeedbackDialog* dialog = openOn<FeedbackDialog>(addHome(), false);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->getTexts().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(dialog->getTexts()[i]->getTextLabel(), nullptr);
    EXPECT_EQ(dialog->getTexts()[i]->getTextLabel()->getString(), "feedback_text_" + std::to_string(i + 1));
  }
  EXPECT_EQ(ticks(dialog), std::vector<bool>(5, false));

  tapAt(linePoint(1, 290));  // near the right end of the line, far from its box
  tapAt(linePoint(3, -290));
  EXPECT_EQ(ticks(dialog), (std::vector<bool>{false, true, false, true, false}));
  EXPECT_TRUE(sameColor(dialog->getTexts()[1]->getTextLabel()->getTextColor(), {94, 168, 212, 255}));
  EXPECT_EQ(dialog->tickedCount(), 2);

  tapAt(linePoint(1));
  EXPECT_EQ(ticks(dialog), (std::vector<bool>{false, false, false, true, false}));
  EXPECT_TRUE(sameColor(dialog->getTexts()[1]->getTextLabel()->getTextColor(), {171, 96, 188, 255}));

  tapAt(linePoint(0) + eng::Vec2(0, 45));  // between the title and the first line
  EXPECT_EQ(dialog->tickedCount(), 1);
}

TEST_F(FeedbackDialogTest, LinesOnlyExistForTheFiveTypes) {
  EXPECT_EQ(FeedbackText::create(-1), nullptr);
  EXPECT_EQ(FeedbackText::create(5), nullptr);
  FeedbackText* line = FeedbackText::create(4);
  ASSERT_NE(line, nullptr);
  // Selecting toggles, so a second call undoes the first. Valid types run from 0 to 4, and those
  // on either side give null.
  line->select();
  line->select();
  EXPECT_FALSE(line->isSelected());
}

TEST_F(FeedbackDialogTest, SubmittingNothingDoesNothing) {
  HomeLayer* home = addHome();
  FeedbackDialog* dialog = openOn<FeedbackDialog>(home, false);
  ASSERT_NE(dialog, nullptr);
  tap(dialog->getSubmitBtn());
  // With no line ticked the form stays open and nothing is recorded as a rating.
  EXPECT_EQ(home->getChildByName("rate_dialog"), dialog);
  EXPECT_FALSE(gameData().getRateGame());
}

// Submitting stops the automatic prompts for good, exactly as a store rating does: the flag is stored and
// the daily reset no longer touches the prompt counter.
TEST_F(FeedbackDialogTest, SubmittingOneLineRecordsTheRatingForGoodAndThanksThePlayer) {
  // Distinct nonzero counters, so that a reset or a change by submitting would show.
  gameData().setAutoRateCountToday(2);
  gameData().setAutoRateCount(5);
  HomeLayer* home = addHome();
  FeedbackDialog* dialog = openOn<FeedbackDialog>(home, false);
  ASSERT_NE(dialog, nullptr);
  tapAt(linePoint(2));
  tap(dialog->getSubmitBtn());
  // The thanks dialog takes over the form's name and depth, so the same lookup now finds the other
  // type.
  auto* thanks = dynamic_cast<FeedbackFinishDialog*>(home->getChildByName("rate_dialog"));
  ASSERT_NE(thanks, nullptr);
  EXPECT_EQ(thanks->getLocalZOrder(), 200);
  EXPECT_EQ(gameData().getAutoRateCount(), 5);

  // Dropping the instance and reopening the store forces the values below to come from storage
  // instead of memory.
  GameData::resetInstance();
  eng::SettingsStore::reopenShared();
  EXPECT_TRUE(gameData().getRateGame());
  EXPECT_FALSE(gameData().checkNewDay(2031, 1, 2));
  EXPECT_EQ(gameData().getAutoRateCountToday(), 2);
}

TEST_F(FeedbackDialogTest, OnTheGameScreenSubmitAndCloseGoThroughTheGameScreen) {
  // The flag is handed on from dialog to dialog and decides how the game-over layer comes back, so
  // both values are run.
  for (bool isAuto : {true, false}) {
    SCOPED_TRACE(isAuto);
    RecordingGameLayer* screen = addGameScreen();
    FeedbackDialog* form = openOn<FeedbackDialog>(screen, isAuto);
    ASSERT_NE(form, nullptr);
    tapAt(linePoint(0));
    tap(form->getSubmitBtn());
    EXPECT_EQ(screen->calls, Calls{isAuto ? "showFeedbackFinish(true)" : "showFeedbackFinish(false)"});
    EXPECT_EQ(screen->getChildByName("rate_dialog"), nullptr);

    // Forgets the submit call, so that the list below holds only what the two close buttons did.
    screen->calls.clear();
    FeedbackDialog* closing = openOn<FeedbackDialog>(screen, isAuto);
    ASSERT_NE(closing, nullptr);
    tap(closing->getCloseBtn());
    FeedbackFinishDialog* thanks = openOn<FeedbackFinishDialog>(screen, isAuto);
    ASSERT_NE(thanks, nullptr);
    ASSERT_NE(thanks->getCloseBtn(), nullptr);
    EXPECT_EQ(thanks->getCloseBtn()->getTitle()->getString(), "close");
    tap(thanks->getCloseBtn());
    const char* back = isAuto ? "createOverLayer" : "showOverLayer";
    // One entry comes from closing the form and one from closing the thanks. An automatic prompt
    // creates the game-over layer, one opened by hand shows it again.
    EXPECT_EQ(screen->calls, (Calls{back, back}));
    EXPECT_EQ(screen->getChildByName("rate_dialog"), nullptr);
    screen->removeFromParent();
  }
}

TEST_F(FeedbackDialogTest, ClosingOnTheHomeScreenLeavesTheFlow) {
  HomeLayer* home = addHome();
  FeedbackDialog* dialog = openOn<FeedbackDialog>(home, false);
  ASSERT_NE(dialog, nullptr);
  tapAt(linePoint(0));
  tap(dialog->getCloseBtn());
  EXPECT_EQ(home->getChildByName("rate_dialog"), nullptr);
  // A ticked line alone is no rating; only submitting sets the flag.
  EXPECT_FALSE(gameData().getRateGame());

  // The back key closes the form too, as it closes the rating dialog it came from.
  ASSERT_NE(openOn<FeedbackDialog>(home, false), nullptr);
  pressBack();
  EXPECT_EQ(home->getChildByName("rate_dialog"), nullptr);
  // One press of the back key closes the form and must not open the exit dialog as well.
  EXPECT_EQ(home->getChildByName("exit_dialog"), nullptr);
}
