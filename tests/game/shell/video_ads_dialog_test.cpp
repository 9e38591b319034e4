// The rewarded-video dialog: the continue offer and the direct mode start one video at most, each outcome
// reaches the game screen 1 s after the report, and reports that come too late or from elsewhere do nothing.
#include <gtest/gtest.h>

#include "HomeFixture.h"
#include "game/platform/CAdsDelegate.h"
#include "game/shell/MySprite.h"
#include "game/shell/VideoAdsConfirmDialog.h"

class VideoAdsDialogTest : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    host().add<bool()>(kRewarded, "isRewardedAdLoaded", [this] { return videoReady; });
    host().add<void()>(kRewarded, "showReardedAd", [] {});
    screen = addGameScreen();
  }

  VideoAdsConfirmDialog* open(bool withBomb) {
    VideoAdsConfirmDialog* dialog = VideoAdsConfirmDialog::create(withBomb);
    if (!dialog) return nullptr;
    dialog->setName("video_ads_dialog");
    screen->addChild(dialog, 400);
    return dialog;
  }
  size_t videosShown() const { return host().callsNamed("showReardedAd").size(); }
  bool dialogOpen() const { return screen->getChildByName("video_ads_dialog") != nullptr; }

  bool videoReady = true;
  RecordingGameLayer* screen = nullptr;
};

TEST_F(VideoAdsDialogTest, TheOfferShowsItsPanelAndDoubleTappingWatchStartsOneVideo) {
  VideoAdsConfirmDialog* dialog = open(false);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->getPanel(), nullptr);
  EXPECT_EQ(dialog->getPanel()->getSpriteFrameName(), "video_bg.png");
  EXPECT_FLOAT_EQ(dialog->getPanel()->getScale(), 0.9f);
  EXPECT_EQ(videosShown(), 0u);
  step(0.25);
  EXPECT_FLOAT_EQ(dialog->getPanel()->getScale(), 1.0f);

  tap(dialog->getWatchButton());
  tap(dialog->getWatchButton());
  dialog->confirm_callBack();
  EXPECT_EQ(videosShown(), 1u);
  EXPECT_FALSE(dialog->getPanel()->isVisible());
  const float before = dialog->getLoadingCircle()->getRotation();
  step(0.25);
  EXPECT_NEAR(dialog->getLoadingCircle()->getRotation() - before, 90, 0.5);

  // Once the video runs, closing the offer is no longer possible.
  dialog->close_callBack();
  EXPECT_TRUE(screen->calls.empty());
}

TEST_F(VideoAdsDialogTest, TheDirectModeStartsTheVideoAtOnceWithoutAPanel) {
  VideoAdsConfirmDialog* dialog = open(true);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getPanel(), nullptr);
  EXPECT_TRUE(dialog->getHandled());
  EXPECT_EQ(videosShown(), 1u);
  EXPECT_TRUE(ads().getIsCurrentSceneActive());
}

struct OutcomeCase {
  bool withBomb;
  bool watched;
  const char* expected;
};

class VideoOutcomeTest : public VideoAdsDialogTest, public ::testing::WithParamInterface<OutcomeCase> {};

// The report comes the way the host sends it (from any thread, queued for the main thread).
TEST_P(VideoOutcomeTest, EachOutcomeReachesTheGameScreenOneSecondLaterAndTheDialogGoes) {
  const OutcomeCase& c = GetParam();
  VideoAdsConfirmDialog* dialog = open(c.withBomb);
  ASSERT_NE(dialog, nullptr);
  if (!c.withBomb) dialog->confirm_callBack();
  ASSERT_EQ(videosShown(), 1u);

  if (c.watched) {
    Java_cn_orbwick_toolkit_RewardedAdsLibrary_onRewardedAdViewed();
  } else {
    Java_cn_orbwick_toolkit_RewardedAdsLibrary_onRewardedAdCanceled();
  }
  step(0.9);
  EXPECT_TRUE(screen->calls.empty());
  EXPECT_TRUE(dialogOpen());
  step(0.2);
  EXPECT_EQ(screen->calls, Calls{c.expected});
  EXPECT_FALSE(dialogOpen());
  EXPECT_FALSE(ads().rewardedViewedCallback);
  EXPECT_FALSE(ads().rewardedCanceledCallback);
}

INSTANTIATE_TEST_SUITE_P(ContinueAndDirect, VideoOutcomeTest,
                         ::testing::Values(OutcomeCase{false, true, "continueGame"},
                                           OutcomeCase{false, false, "playOverAni(false)"},
                                           OutcomeCase{true, true, "continueWithBomb"},
                                           OutcomeCase{true, false, "cancelWithBomb"}));

TEST_F(VideoAdsDialogTest, CloseLeadsToTheGameOverWithAFullScreenAdOnce) {
  VideoAdsConfirmDialog* dialog = open(false);
  ASSERT_NE(dialog, nullptr);
  step(0.25);
  eng::RefPtr<VideoAdsConfirmDialog> keep(dialog);
  tap(dialog->getCloseButton());
  EXPECT_EQ(screen->calls, Calls{"playOverAni(true)"});
  EXPECT_FALSE(dialogOpen());
  dialog->close_callBack();
  dialog->confirm_callBack();
  EXPECT_EQ(screen->calls, Calls{"playOverAni(true)"});
  EXPECT_EQ(videosShown(), 0u);
}

// An ignored report, like one that never comes, leaves the offer waiting only until the time-out; it then
// ends as a video closed early would, taking its veil and spinner with it.
TEST_F(VideoAdsDialogTest, AVideoFinishedWhileTheGameSceneIsInactiveContinuesNothing) {
  VideoAdsConfirmDialog* dialog = open(false);
  ASSERT_NE(dialog, nullptr);
  dialog->confirm_callBack();
  ads().setIsCurrentSceneActive(false);
  ads().onRewardedAdViewed();
  ads().onRewardedAdCanceled();
  step(2);
  EXPECT_TRUE(screen->calls.empty());
  EXPECT_FALSE(ads().rewardedViewedCallback);
  EXPECT_FALSE(ads().rewardedCanceledCallback);
  step(VideoAdsConfirmDialog::kReportTimeoutSeconds);
  EXPECT_EQ(screen->calls, Calls{"playOverAni(false)"}) << "no continue, and no full-screen ad after it";
  EXPECT_FALSE(dialogOpen());
}

TEST_F(VideoAdsDialogTest, AVideoNeverReportedEndsAsClosedEarlyAfterTheTimeOut) {
  struct Case {
    bool withBomb;
    const char* outcome;
  } cases[] = {{false, "playOverAni(false)"}, {true, "cancelWithBomb"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    screen->calls.clear();
    VideoAdsConfirmDialog* dialog = open(c.withBomb);
    ASSERT_NE(dialog, nullptr);
    dialog->confirm_callBack();
    step(VideoAdsConfirmDialog::kReportTimeoutSeconds - 1);
    EXPECT_TRUE(dialogOpen()) << "a long video is still waited for";
    step(1.1);
    EXPECT_EQ(screen->calls, Calls{c.outcome});
    EXPECT_FALSE(dialogOpen());
    ads().onRewardedAdViewed();  // a report long after: nothing is left to act on it
    step(2);
    EXPECT_EQ(screen->calls, Calls{c.outcome});
  }
}

// A report in time wins over the time-out, even when the time-out falls within its 1 s reaction delay.
TEST_F(VideoAdsDialogTest, AReportJustBeforeTheTimeOutStillCounts) {
  VideoAdsConfirmDialog* dialog = open(false);
  ASSERT_NE(dialog, nullptr);
  dialog->confirm_callBack();
  step(VideoAdsConfirmDialog::kReportTimeoutSeconds - 0.5f);
  ads().onRewardedAdViewed();
  step(2);
  EXPECT_EQ(screen->calls, Calls{"continueGame"});
}

// A repeated report, or a contradicting one after the first, must not act twice.
TEST_F(VideoAdsDialogTest, OnlyTheFirstReportCounts) {
  VideoAdsConfirmDialog* dialog = open(false);
  ASSERT_NE(dialog, nullptr);
  dialog->confirm_callBack();
  ads().onRewardedAdViewed();
  ads().onRewardedAdViewed();
  step(0.5);
  ads().onRewardedAdCanceled();
  step(2);
  EXPECT_EQ(screen->calls, Calls{"continueGame"});
}

TEST_F(VideoAdsDialogTest, ADialogThatIsGoneLeavesNoCallbackBehind) {
  VideoAdsConfirmDialog* dialog = open(false);
  ASSERT_NE(dialog, nullptr);
  dialog->confirm_callBack();
  ASSERT_TRUE(ads().rewardedViewedCallback);
  dialog->removeFromParent();
  step(kFrame);
  EXPECT_FALSE(ads().rewardedViewedCallback);
  EXPECT_FALSE(ads().rewardedCanceledCallback);
  ads().onRewardedAdViewed();
  step(2);
  EXPECT_TRUE(screen->calls.empty());
}

// Without a video the offer ends as a closed video would, instead of leaving buttons that no longer act
// (or, in the direct mode, an invisible veil over the game).
TEST_F(VideoAdsDialogTest, NoVideoReadyEndsTheOfferAsAnEarlyCloseWould) {
  videoReady = false;
  VideoAdsConfirmDialog* offer = open(false);
  ASSERT_NE(offer, nullptr);
  offer->confirm_callBack();
  step(kFrame);
  EXPECT_EQ(screen->calls, Calls{"playOverAni(false)"});
  EXPECT_FALSE(dialogOpen());

  screen->calls.clear();
  ASSERT_NE(open(true), nullptr);
  step(kFrame);
  EXPECT_EQ(screen->calls, Calls{"cancelWithBomb"});
  EXPECT_FALSE(dialogOpen());
  EXPECT_EQ(videosShown(), 0u);
}
