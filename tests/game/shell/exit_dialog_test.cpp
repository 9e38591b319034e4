// The exit dialog: it opens with a click and a grow, stay closes it, quit ends the application, and nothing
// behind it can be touched.
#include <gtest/gtest.h>

#include "HomeFixture.h"
#include "game/shell/ExitDialog.h"
#include "game/shell/MySprite.h"

// Opens the exit dialog the way a player does, with the back key on the home screen, then taps its
// buttons or the screen behind it. Results are read from the home layer's children, the director's
// end request and the calls recorded by the host. Tests that tap first step 0.25 s, so that the
// panel has grown to full size.
class ExitDialogTest : public HomeFixture {
 protected:
  // Expects rather than asserts, because a fatal assertion cannot be used in a function that
  // returns a value; callers must check for null themselves.
  ExitDialog* openFromHome() {
    home = addHome();
    pressBack();
    auto* dialog = dynamic_cast<ExitDialog*>(home->getChildByName("exit_dialog"));
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }

  HomeLayer* home = nullptr;
};

TEST_F(ExitDialogTest, OpensWithAClickAndGrowsItsPanelToFullSize) {
  ExitDialog* dialog = openFromHome();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(countBtnSounds(), 1);
  EXPECT_EQ(dialog->getPanel()->getSpriteFrameName(), "common_exit_bg.png");
  EXPECT_FLOAT_EQ(dialog->getPanel()->getScale(), 0.9f);
  step(0.25);
  EXPECT_FLOAT_EQ(dialog->getPanel()->getScale(), 1.0f);
  ASSERT_NE(dialog->getStayButton(), nullptr);
  ASSERT_NE(dialog->getQuitButton(), nullptr);
  EXPECT_EQ(dialog->getStayButton()->getIcon()->getSpriteFrameName(), "common_btn_cancel.png");
  EXPECT_EQ(dialog->getQuitButton()->getIcon()->getSpriteFrameName(), "common_btn_confirm.png");
  EXPECT_LT(dialog->getStayButton()->getPositionX(), dialog->getQuitButton()->getPositionX());
}

TEST_F(ExitDialogTest, StayClosesTheDialogAndBackCanOpenItAgain) {
  ExitDialog* dialog = openFromHome();
  ASSERT_NE(dialog, nullptr);
  step(0.25);
  tap(dialog->getStayButton());
  // The dialog is gone within the tap itself, before another frame runs.
  EXPECT_EQ(home->getChildByName("exit_dialog"), nullptr);
  EXPECT_FALSE(director().isEndRequested());
  step(kFrame);
  pressBack();
  EXPECT_NE(home->getChildByName("exit_dialog"), nullptr);
}

TEST_F(ExitDialogTest, QuitEndsTheApplication) {
  ExitDialog* dialog = openFromHome();
  ASSERT_NE(dialog, nullptr);
  step(0.25);
  tap(dialog->getQuitButton());
  EXPECT_TRUE(director().isEndRequested());
}

TEST_F(ExitDialogTest, TheVeilStopsTouchesReachingTheHomeScreen) {
  ASSERT_NE(openFromHome(), nullptr);
  step(0.25);
  // A mode button would change the running scene by the next frame, so the scene is remembered
  // here and compared after one step.
  eng::Scene* before = director().getRunningScene();
  tap(home->getModeButton(GAMEMODE_BOMB));
  tap(home->getRankBtn());
  step(kFrame);
  EXPECT_EQ(director().getRunningScene(), before);
  EXPECT_TRUE(host().callsNamed("showLeaderboard").empty());
  // A mode button reports its event as soon as it is tapped, so an empty list shows that the tap
  // never arrived.
  EXPECT_TRUE(host().callsNamed("doEventByName").empty());
}
