// The back key and the host's overlays: an open modal overlay takes every key before the game, the back key
// closes it (or is swallowed while the rewarded video plays), and the game hears keys again once it is gone.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/MessageBox.h"
#include "game/platform/GameCenterPlatform.h"
#include "host/toolkit/HostOverlay.h"
#include "host/toolkit/OverlayKit.h"
#include "ToolkitFixture.h"

namespace {

class OverlayKeysTest : public ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    startToolkit(host::toolkit::AdSetting::kStandIns);  // the stand-in banner and full-screen ad show
    // The game screen's back-key listener, as the game-over screen has it.
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](eng::KeyCode key, eng::Event*) { gameKeys += key == eng::KeyCode::BACK; };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, scene());
  }

  void back() {
    director().getEventDispatcher().keyPressed(eng::KeyCode::BACK);
    director().getEventDispatcher().keyReleased(eng::KeyCode::BACK);
  }

  int gameKeys = 0;
};

TEST_F(OverlayKeysTest, TheBackKeyClosesTheTopmostOverlayBeforeTheGameHearsIt) {
  struct Case {
    const char* name;
    void (*open)();
  } cases[] = {
      {"leaderboards", [] { GameCenterPlatform::getInstance()->showLeaderboard(""); }},
      {"fullScreenAd",
       [] {
         GameData::getInstance()->preReqFullAd();
         GameData::getInstance()->showFullAd();
       }},
      {"messageBox", [] { eng::messageBox("function not exist!", "doShake"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gameKeys = 0;
    c.open();
    step(kFrame);
    ASSERT_NE(overlay(c.name), nullptr);
    EXPECT_EQ(host::toolkit::topmostKeyOverlay(), overlay(c.name));
    back();
    step(kFrame);
    EXPECT_EQ(overlay(c.name), nullptr) << "the back key closed it";
    EXPECT_EQ(gameKeys, 0) << "the game behind it heard nothing";
    EXPECT_EQ(host::toolkit::topmostKeyOverlay(), nullptr);
    back();
    EXPECT_EQ(gameKeys, 1) << "the next back key is the game's";
  }
}

TEST_F(OverlayKeysTest, AMessageBoxOverTheLeaderboardsTakesTheBackKeyFirst) {
  GameCenterPlatform::getInstance()->showLeaderboard("");
  eng::messageBox("function not exist!", "doShake");
  step(kFrame);
  back();
  step(kFrame);
  EXPECT_EQ(overlay("messageBox"), nullptr);
  EXPECT_NE(overlay("leaderboards"), nullptr);
  back();
  step(kFrame);
  EXPECT_EQ(overlay("leaderboards"), nullptr);
  EXPECT_EQ(gameKeys, 0);
}

TEST_F(OverlayKeysTest, TheBannerAndToastsLeaveTheKeysToTheGame) {
  facade().startLoadBannerAd();
  facade().setBannerVisible(true);
  step(0.6);
  ASSERT_NE(overlay("banner"), nullptr);
  facade().doAlert("Saved");
  ASSERT_NE(overlay("toast"), nullptr);
  EXPECT_EQ(host::toolkit::topmostKeyOverlay(), nullptr);
  back();
  EXPECT_EQ(gameKeys, 1);
}

}  // namespace
