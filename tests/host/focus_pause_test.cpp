// Losing focus during a game opens its pause menu; it saves nothing and ends nothing, and other moments are left
// alone.
#include <gtest/gtest.h>

#include "game/play/ScreenFixture.h"
#include "host/FocusPause.h"

namespace {

class FocusPauseTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    buildFullScreen();
    step(1);  // the display slides into place
  }
};

TEST_F(FocusPauseTest, AGameInPlayOpensItsPauseMenuOnceAndKeepsPlaying) {
  eng::Scene* running = director().getRunningScene();
  ASSERT_TRUE(host::pauseForFocusLoss());
  EXPECT_TRUE(display->isOnPuaseOn());
  EXPECT_FALSE(layer->getIsGameOver());
  step(0.3);
  EXPECT_FALSE(host::pauseForFocusLoss()) << "a second loss leaves the open menu open";
  EXPECT_TRUE(display->isOnPuaseOn());
  EXPECT_EQ(director().getRunningScene(), running) << "the same game goes on beneath the menu";
}

TEST_F(FocusPauseTest, AFinishedGameOrAnotherScreenIsLeftAlone) {
  layer->gameOver();
  EXPECT_FALSE(host::pauseForFocusLoss());
  EXPECT_FALSE(display->isOnPuaseOn());
  layer->removeFromParent();
  EXPECT_FALSE(host::pauseForFocusLoss()) << "no game screen running";
}

}  // namespace
