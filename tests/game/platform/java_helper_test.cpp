// The host lookup rules: skipped calls and their defaults, the three message boxes, signatures and class paths.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/MessageBox.h"
#include "game/platform/CAndroidIosDelegate.h"
#include "game/platform/CJavaHelper.h"
#include "game/platform/GameCenterPlatform.h"
#include "PlatformFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// These tests call the platform facade, the ads object and the game service, then look at what
// reached the host registry and which message boxes were recorded. A call finds a host method by
// class path, name and signature together. When nothing matches, the caller gets a default for the
// return type and the registry records no call. SetUp goes through the facade once, so the helper
// already has its class path when a test body starts. Tests that expect boxes read them through
// boxTitles, which also checks their text.
class JavaHelperTest : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    facade();  // sets the helper's class path, as the game's first host call would
  }
  static CJavaHelper& helper() { return *CSingleton<CJavaHelper>::getInstance(); }
  // Returns the titles in the order the boxes were shown. A box with another text fails the test
  // but its title is still collected, and the record is left as it was.
  static std::vector<std::string> boxTitles() {
    std::vector<std::string> titles;
    for (const eng::MessageBoxRecord& box : eng::shownMessageBoxes()) {
      EXPECT_EQ(box.text, "function not exist!");
      titles.push_back(box.title);
    }
    return titles;
  }
};

TEST_F(JavaHelperTest, TheFacadeSetsTheFunctionClassPathOnTheHelper) {
  EXPECT_EQ(helper().getClassPath(), "cn/orbwick/toolkit/FunctionLibrary");
}

// The default follows the return type: false, 0.0f or an empty string. The exception is
// getInstalledGames, whose filter turns an empty list into the word "null".
TEST_F(JavaHelperTest, AMissingHostYieldsTheDocumentedDefaultsEverywhere) {
  CPlatformDelegate& platform = facade();
  EXPECT_FALSE(platform.isFullAdFinished());
  EXPECT_FALSE(platform.getCanPlayVedio());
  EXPECT_EQ(platform.getBannerHeight(), 0.0f);
  EXPECT_EQ(platform.getInstallAppPackages(), "");
  EXPECT_EQ(platform.getOnlineParam("key"), "");
  EXPECT_EQ(platform.getDeviceIdentify(), "");
  EXPECT_EQ(platform.getInstalledGames("orbwick"), "null");
  EXPECT_FALSE(platform.doCopyPictureToPhoto("/tmp/a.png", "a.png"));
  EXPECT_FALSE(ads().isRewardedAdLoaded());
  GameCenterPlatform& service = *GameCenterPlatform::getInstance();
  EXPECT_FALSE(service.isConnected());
  EXPECT_FALSE(service.isGooglePlayServicesAvailable());
  EXPECT_EQ(service.getTopScore("board"), "");
  EXPECT_EQ(service.getRank("board"), "");
  // Void calls are simply skipped.
  platform.doRate();
  platform.startLoadBannerAd();
  platform.doShowInterstitialAd();
  platform.setBannerVisible(true);
  platform.doEventByName("game_classic");
  platform.onVibrate(20);
  platform.onCancelVibrate();
  ads().startLoadAds();
  ads().showReardedAd();
  service.submitScore("board", 10);
  // The registry records only calls that found a method, so all the skipped calls above leave it
  // empty.
  EXPECT_THAT(host().calls(), IsEmpty());
  EXPECT_THAT(eng::shownMessageBoxes(), IsEmpty()) << "only three methods show a box";
}

TEST_F(JavaHelperTest, ExactlyThreeMissingMethodsShowTheMessageBoxTitledWithTheirName) {
  // With the shake switch off, doShake never gets as far as the host lookup, and its title would
  // be missing from the list below.
  facade().setEnableShake(true);
  facade().doSetHorizontalAlignment(EHALIGMENT_CENTER);
  facade().doShake(13);
  facade().doEventVaule("level", 3);
  facade().onVibrate(13);  // (I)V too, but looked up outside the helper: no box
  EXPECT_THAT(boxTitles(), ElementsAre("setHorizontalAlignment", "doShake", "doEventVaule"));

  // Boxes pile up across calls, so the three from the first half must go before the second half
  // can show that registered methods add none.
  eng::clearShownMessageBoxes();
  registerNoOp<void(int)>(kFunctions, "setHorizontalAlignment");
  registerNoOp<void(int)>(kFunctions, "doShake");
  registerNoOp<void(Text, int)>(kFunctions, "doEventVaule");
  facade().doSetHorizontalAlignment(EHALIGMENT_RIGHT);
  facade().doShake(13);
  facade().doEventVaule("level", 3);
  EXPECT_THAT(eng::shownMessageBoxes(), IsEmpty());
  // argsOf gives one list per recorded call, with each argument as text: the enum value arrives as
  // an int and is recorded as "2".
  EXPECT_THAT(argsOf("setHorizontalAlignment"), ElementsAre(ElementsAre("2")));
  EXPECT_THAT(argsOf("doEventVaule"), ElementsAre(ElementsAre("level", "3")));
}

TEST_F(JavaHelperTest, AMethodUnderAnotherSignatureOrClassIsNotFound) {
  facade().setEnableShake(true);
  registerNoOp<void(bool)>(kFunctions, "doShake");        // (Z)V, not (I)V
  registerNoOp<void(int)>(kRewarded, "setBannerVisible");  // right signature, wrong class
  registerNoOp<bool()>(kFunctions, "getBannerHeight");    // ()Z, not ()F
  facade().doShake(13);
  facade().setBannerVisible(false);
  EXPECT_EQ(facade().getBannerHeight(), 0.0f);
  EXPECT_THAT(host().calls(), IsEmpty());
  // All three lookups miss, but only doShake is among the methods that show a box; the other two
  // fall back silently.
  EXPECT_THAT(boxTitles(), ElementsAre("doShake"));
  EXPECT_TRUE(host().contains(kFunctions, "doShake", "(Z)V"));
  EXPECT_FALSE(host().contains(kFunctions, "doShake", "(I)V"));
}

TEST_F(JavaHelperTest, MethodsAreLookedUpAtEachCallSoLateRegistrationAndRemovalCount) {
  EXPECT_FALSE(facade().isFullAdFinished());
  host().add<bool()>(kFunctions, "isFullAdFinished", [] { return true; });
  EXPECT_TRUE(facade().isFullAdFinished());
  // Adding an empty callable under the same key takes the method away, so the next call gets the
  // default again.
  host().add<bool()>(kFunctions, "isFullAdFinished", {});
  EXPECT_FALSE(facade().isFullAdFinished());
}

TEST_F(JavaHelperTest, ValuesAndStringsPassThroughBothWays) {
  host().add<float()>(kFunctions, "getBannerHeight", [] { return 96.5f; });
  host().add<std::string(Text)>(kFunctions, "GetOnlineParam", [](Text key) { return "value of " + key; });
  // The answer depends on the path, so both true and false can be seen coming back from the host.
  host().add<bool(Text, Text)>(kFunctions, "copyToPhoto", [](Text path, Text name) { return !path.empty(); });
  registerNoOp<void(Text, Text, Text)>(kFunctions, "doShareImage");
  EXPECT_EQ(facade().getBannerHeight(), 96.5f);
  EXPECT_EQ(facade().getOnlineParam("ad_rate"), "value of ad_rate");
  EXPECT_TRUE(facade().doCopyPictureToPhoto("/tmp/shot.png", "shot.png"));
  EXPECT_FALSE(facade().doCopyPictureToPhoto("", "shot.png"));
  // Non-ASCII text, a space and an empty string must each arrive unchanged and in their own
  // position.
  facade().doShareImage("ä", "b c", "");
  EXPECT_THAT(argsOf("doShareImage"), ElementsAre(ElementsAre("ä", "b c", "")));
}

TEST_F(JavaHelperTest, AHostMethodThatThrowsIsSkippedLikeAMissingOne) {
  // The body only throws, so the lambda needs its explicit bool return type; without it the type
  // would be deduced as void.
  host().add<bool()>(kFunctions, "isBannerAdLoaded", []() -> bool { throw std::runtime_error("host broke"); });
  EXPECT_FALSE(CAndroidIosDelegate::getInstance()->isBannerAdLoaded());
}

TEST_F(JavaHelperTest, SignaturesFollowTheCallableType) {
  EXPECT_EQ(HostRegistry::signatureOf<void()>(), "()V");
  EXPECT_EQ(HostRegistry::signatureOf<float()>(), "()F");
  EXPECT_EQ(HostRegistry::signatureOf<void(Text, int)>(), "(Ljava/lang/String;I)V");
  EXPECT_EQ(HostRegistry::signatureOf<bool(Text, Text)>(), "(Ljava/lang/String;Ljava/lang/String;)Z");
  EXPECT_EQ(HostRegistry::signatureOf<std::string(Text)>(), "(Ljava/lang/String;)Ljava/lang/String;");
}

}  // namespace
