// Banner and full-screen stand-in ads on the desktop, reached through the game's facade as the game reaches them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/platform/CAndroidIosDelegate.h"
#include "host/toolkit/DisplayAdService.h"
#include "host/toolkit/HostOverlay.h"
#include "ToolkitFixture.h"

namespace {

// The stand-ins, as --ads shows them; ad_settings_test.cpp holds what each setting does.
class DisplayAdsTest : public ToolkitFixture {
 protected:
  // The fixture is set up first, then the toolkit is started with the setting that draws both
  // kinds of ad.
  void SetUp() override {
    ToolkitFixture::SetUp();
    startToolkit(host::toolkit::AdSetting::kStandIns);
  }

  // What the loading screen does.
  void startBanner() {
    facade().startLoadBannerAd();
    facade().setBannerIsAtTop(false);
    facade().setBannerVisible(true);
    // The banner appears after a short loading time; 0.6 seconds is enough for it, and a lookup
    // before that could find nothing.
    step(0.6);
  }
};

TEST_F(DisplayAdsTest, TheBannerIsAStripAtTheBottomOnceLoadedAndTheGameIsTold) {
  startBanner();
  eng::Node* banner = overlay("banner");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->getPositionY(), 0.0f);
  EXPECT_EQ(banner->getContentSize().width, 720.0f);
  EXPECT_TRUE(facade().getIsBannerShow());
  EXPECT_EQ(facade().getBannerHeight(), host::toolkit::DisplayAdService::kBannerHeight);

  facade().setBannerIsAtTop(true);
  // Heights count from the bottom of a 1280 high screen, so this puts the upper edge of the strip
  // at the very top. The node found earlier is moved, not replaced.
  EXPECT_EQ(banner->getPositionY(), 1280.0f - host::toolkit::DisplayAdService::kBannerHeight);
  facade().setBannerVisible(false);
  EXPECT_EQ(overlay("banner"), nullptr);
  EXPECT_EQ(facade().getBannerHeight(), 0.0f);
  facade().setBannerVisible(true);
  // Looked up anew, since hiding took the earlier node off the overlay.
  ASSERT_NE(overlay("banner"), nullptr);
  EXPECT_GT(overlay("banner")->getPositionY(), 0.0f) << "back where the game last asked";
}

TEST_F(DisplayAdsTest, ABannerHiddenWhileLoadingStaysHidden) {
  facade().startLoadBannerAd();
  // Hidden before the load has ended; the second that follows lets it finish.
  facade().setBannerVisible(false);
  step(1.0);
  EXPECT_EQ(overlay("banner"), nullptr);
  EXPECT_TRUE(facade().getIsBannerShow()) << "loaded, just not shown";
}

TEST_F(DisplayAdsTest, TheBannerTakesOnlyTouchesOnItself) {
  startBanner();
  int sceneTouches = 0;
  auto* listener = eng::EventListenerTouchOneByOne::create();
  // Counts the touch and then claims it by returning true.
  listener->onTouchBegan = [&](eng::Touch*, eng::Event*) { return ++sceneTouches, true; };
  director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene());
  tapAt(eng::Vec2(360, 20));   // on the strip
  tapAt(eng::Vec2(360, 600));  // on the game
  // The touch at height 20 falls on the strip and stops there; the one at 600 passes through to
  // the scene, which gives the single count.
  EXPECT_EQ(sceneTouches, 1);
}

TEST_F(DisplayAdsTest, AFullScreenAdIsClosedByThePlayerAndTheGameHearsOfItOnce) {
  int closed = 0;
  // Set before the ad is asked for, so a callback that came too early would be counted too.
  facade().setFullAdClosedCallback([&] { ++closed; });
  GameData::getInstance()->preReqFullAd();
  GameData::getInstance()->showFullAd();
  // Found with no step in between: the ad is up as soon as the game shows it.
  eng::Node* ad = overlay("fullScreenAd");
  ASSERT_NE(ad, nullptr);
  EXPECT_FALSE(facade().isFullAdFinished());
  tapAt(eng::Vec2(5, 5));  // beside the button: swallowed, nothing closes
  step(kFrame);
  EXPECT_NE(overlay("fullScreenAd"), nullptr);

  tap(ad->getChildByName("closeButton"));
  // The close button takes effect by the next frame, so one is run before the overlay and the
  // count are checked.
  step(kFrame);
  EXPECT_EQ(overlay("fullScreenAd"), nullptr);
  EXPECT_TRUE(facade().isFullAdFinished());
  EXPECT_EQ(closed, 1);
}

}  // namespace
