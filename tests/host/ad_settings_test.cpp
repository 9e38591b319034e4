// The three ad settings of the desktop host (the default no fill, --ads, --no-ads) against each kind of ad the
// game asks for: what is drawn, and what the game is told.
#include <gtest/gtest.h>

#include "engine/text/Label.h"
#include "game/platform/CAndroidIosDelegate.h"
#include "host/HostOptions.h"
#include "host/toolkit/DisplayAdService.h"
#include "host/toolkit/RewardedVideoService.h"
#include "ToolkitFixture.h"

namespace {

using host::toolkit::AdSetting;

struct AdCase {
  const char* name;
  AdSetting setting;
  bool banner;      // a stand-in strip is drawn and the game hears it is shown
  bool fullScreen;  // a stand-in full-screen ad stays up until closed
  bool rewarded;    // a video loads and can be watched
};
// Test names show the case's name, not its bytes (which hold a pointer and change between runs).
void PrintTo(const AdCase& c, std::ostream* out) { *out << c.name; }

const AdCase kAdCases[] = {
    {"DefaultNoFill", AdSetting::kNoFill, false, false, true},
    {"StandIns", AdSetting::kStandIns, true, true, true},
    {"NoAds", AdSetting::kOff, false, false, false},
};

class AdSettingsTest : public ToolkitFixture, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AdSettingsTest, BannerFollowsTheSetting) {
  startToolkit(GetParam().setting);
  facade().startLoadBannerAd();  // as the loading screen does
  facade().setBannerIsAtTop(false);
  facade().setBannerVisible(true);
  step(1.0);
  const bool banner = GetParam().banner;
  EXPECT_EQ(overlay("banner") != nullptr, banner);
  EXPECT_EQ(CAndroidIosDelegate::getInstance()->isBannerAdLoaded(), banner);
  EXPECT_EQ(facade().getIsBannerShow(), banner);
  EXPECT_EQ(facade().getBannerHeight(), banner ? host::toolkit::DisplayAdService::kBannerHeight : 0.0f)
      << "the game keeps no room for a banner that is not there";
}

TEST_P(AdSettingsTest, FullScreenAdFollowsTheSettingAndNothingWaitsForIt) {
  startToolkit(GetParam().setting);
  int closed = 0;
  facade().setFullAdClosedCallback([&] { ++closed; });
  GameData::getInstance()->preReqFullAd();  // as the game screen does when it opens
  GameData::getInstance()->showFullAd();    // and at game over
  step(kFrame);
  step(kFrame);
  if (GetParam().fullScreen) {
    EXPECT_NE(overlay("fullScreenAd"), nullptr);
    EXPECT_FALSE(facade().isFullAdFinished());
    EXPECT_EQ(closed, 0);
  } else {
    EXPECT_EQ(overlay("fullScreenAd"), nullptr);
    EXPECT_TRUE(facade().isFullAdFinished());
    EXPECT_EQ(closed, 1) << "told at once that the ad is over, so the game flows on";
  }
}

TEST_P(AdSettingsTest, RewardedVideoFollowsTheSettingAndSaysItIsAStandIn) {
  startToolkit(GetParam().setting);
  ads().startLoadAds();
  step(1.05);
  ASSERT_EQ(ads().isRewardedAdLoaded(), GetParam().rewarded);
  ads().showReardedAd();
  eng::Node* video = overlay("rewardedVideo");
  ASSERT_EQ(video != nullptr, GetParam().rewarded) << "offered only when there is a video to watch";
  if (!video) return;
  auto* caption = dynamic_cast<eng::Label*>(video->getChildByName("videoScreen")->getChildByName("standInCaption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_NE(caption->getString().find("Stand-in"), std::string::npos) << caption->getString();
  EXPECT_NE(video->getChildByName("countdown"), nullptr);
  EXPECT_NE(video->getChildByName("closeButton"), nullptr);
  tap(video->getChildByName("closeButton"));
  step(kFrame);
  toolkit().rewardedVideo().waitForReports();
}

INSTANTIATE_TEST_SUITE_P(Settings, AdSettingsTest, ::testing::ValuesIn(kAdCases),
                         [](const ::testing::TestParamInfo<AdCase>& param) { return std::string(param.param.name); });

TEST(AdFlagsTest, TheCommandLineChoosesTheSetting) {
  struct Case {
    std::vector<std::string> arguments;
    AdSetting expected;
  };
  const Case cases[] = {{{}, AdSetting::kNoFill}, {{"--ads"}, AdSetting::kStandIns}, {{"--no-ads"}, AdSetting::kOff}};
  for (const Case& c : cases) {
    host::ParseResult parsed = host::parseArguments(c.arguments);
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(host::adSetting(*parsed.options), c.expected) << ::testing::PrintToString(c.arguments);
  }
  host::ParseResult both = host::parseArguments({"--ads", "--no-ads"});
  EXPECT_FALSE(both.options);
  EXPECT_NE(both.error.find("--no-ads"), std::string::npos) << both.error;
}

}  // namespace
