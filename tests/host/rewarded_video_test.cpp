// The desktop's rewarded video end to end, headless: the game's offer, the overlay with its countdown and close
// button, the report from the host's worker thread, and the game's handler on the main thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Scene.h"
#include "engine/text/Label.h"
#include "host/toolkit/RewardedVideoService.h"
#include "host/toolkit/VideoAdOverlay.h"
#include "ToolkitFixture.h"

using ::testing::ElementsAre;

namespace {

// Plays the game's side of a rewarded video on the virtual clock. loadVideo makes a video ready,
// offer installs both callbacks and shows it, and handle notes the thread it ran on and schedules
// a result on dialogNode. A report passes through real threads, which stepping the clock does not
// wait for. So tests that follow one end the video, call waitForReports, then step again to let
// the queued handler run.
class RewardedVideoTest : public ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    dialogNode = eng::Node::create();
    scene()->addChild(dialogNode);
  }

  // The video-offer dialog's part: offer only a loaded video; each handler schedules its result step 1.0 s later
  // on the dialog while the scene is active, then empties its own slot.
  bool offer() {
    // Without a loaded video the callbacks stay as they were and nothing is shown.
    if (!ads().isRewardedAdLoaded()) return false;
    ads().rewardedViewedCallback = [this] { handle("videoFinished", ads().rewardedViewedCallback); };
    ads().rewardedCanceledCallback = [this] { handle("videoCancelled", ads().rewardedCanceledCallback); };
    ads().showReardedAd();
    return true;
  }
  // The string parameter hides the fixture's step() here. It is captured by value because the
  // scheduled lambda runs a second after this call has returned.
  void handle(const std::string& step, std::function<void()>& slot) {
    handlerThreads.push_back(std::this_thread::get_id());
    if (ads().getIsCurrentSceneActive()) {
      // The result's name is also the schedule key, which lets a test ask
      // isScheduled("videoFinished") before the second is up.
      dialogNode->scheduleOnce([this, step](float) { results.push_back(step); }, 1.0f, step);
    }
    slot = nullptr;
  }

  // The ASSERT leaves just this helper when it fails, so the calling test goes on and meets the
  // failure again at its own ASSERT on offer().
  void loadVideo() {
    ads().startLoadAds();
    step(1.05);
    ASSERT_TRUE(ads().isRewardedAdLoaded());
  }
  // The overlay must be showing, since its pointer is used unchecked; a missing or non-label child
  // gives an empty string.
  std::string countdownText() {
    auto* label = dynamic_cast<eng::Label*>(overlay("rewardedVideo")->getChildByName("countdown"));
    return label ? label->getString() : "";
  }

  eng::Node* dialogNode = nullptr;
  std::vector<std::thread::id> handlerThreads;
  std::vector<std::string> results;
};

TEST_F(RewardedVideoTest, AVideoIsReadyAboutASecondAfterLoadingStarts) {
  EXPECT_FALSE(ads().isRewardedAdLoaded());
  ads().startLoadAds();
  step(0.9);
  EXPECT_FALSE(ads().isRewardedAdLoaded());
  ads().startLoadAds();  // asking again does not restart the wait
  // 0.9 + 0.15 = 1.05 s since the first request. Had the second request restarted the wait, just
  // 0.15 s would have passed and the video would not be ready.
  step(0.15);
  EXPECT_TRUE(ads().isRewardedAdLoaded());
}

TEST_F(RewardedVideoTest, WatchedToTheEndTheViewedReportRunsTheHandlerOnTheMainThread) {
  loadVideo();
  ASSERT_TRUE(offer());
  ASSERT_NE(overlay("rewardedVideo"), nullptr);
  EXPECT_FALSE(ads().isRewardedAdLoaded()) << "the video on screen is used up";
  EXPECT_EQ(countdownText(), "Reward in 5 s");
  step(2.0);
  EXPECT_EQ(countdownText(), "Reward in 3 s");

  // 2.0 + 3.0 reaches the end of the 5 s countdown.
  step(3.0);
  toolkit().rewardedVideo().waitForReports();  // the worker has queued its report
  // One frame lets the main thread run the queued handler. Stepping before the wait could miss a
  // report the worker had not queued yet.
  step(kFrame);
  ASSERT_EQ(handlerThreads.size(), 1u);
  EXPECT_EQ(handlerThreads[0], std::this_thread::get_id());
  EXPECT_TRUE(dialogNode->isScheduled("videoFinished"));
  EXPECT_EQ(overlay("rewardedVideo"), nullptr);

  // With the frame above, about 0.92 s of the handler's 1.0 s delay has passed; the next 0.15 s
  // takes it to about 1.07 s.
  step(0.9);
  EXPECT_TRUE(results.empty());
  step(0.15);
  EXPECT_THAT(results, ElementsAre("videoFinished"));
  EXPECT_TRUE(ads().isRewardedAdLoaded()) << "the next video loaded meanwhile";
}

TEST_F(RewardedVideoTest, ClosedEarlyItReportsCanceled) {
  loadVideo();
  ASSERT_TRUE(offer());
  step(1.0);
  tap(overlay("rewardedVideo")->getChildByName("closeButton"));
  toolkit().rewardedVideo().waitForReports();
  // Covers the frame that runs the handler and the 1.0 s delay after it.
  step(1.1);
  EXPECT_THAT(results, ElementsAre("videoCancelled"));
  EXPECT_EQ(overlay("rewardedVideo"), nullptr);
  // About 7.1 s after the video opened, well past its 5 s, so a countdown still running would have
  // reported by now.
  step(5.0);
  EXPECT_THAT(results, ElementsAre("videoCancelled")) << "a closed video never reports viewed";
}

TEST_F(RewardedVideoTest, TheOverlaySwallowsEveryTouchWhileItShows) {
  int sceneTouches = 0;
  auto* listener = eng::EventListenerTouchOneByOne::create();
  // The comma expression counts the touch and returns true, which claims it.
  listener->onTouchBegan = [&](eng::Touch*, eng::Event*) { return ++sceneTouches, true; };
  director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, dialogNode);
  loadVideo();
  ASSERT_TRUE(offer());
  tapAt(eng::Vec2(360, 640));
  tapAt(eng::Vec2(10, 10));
  EXPECT_EQ(sceneTouches, 0);
  EXPECT_NE(overlay("rewardedVideo"), nullptr) << "only the close button closes it";
  step(5.1);
  toolkit().rewardedVideo().waitForReports();
  step(kFrame);
  tapAt(eng::Vec2(360, 640));
  EXPECT_EQ(sceneTouches, 1) << "the game has its touches back";
}

TEST_F(RewardedVideoTest, TheBackKeyCannotSkipTheVideoNorReachTheGame) {
  int gameKeys = 0;
  auto* keys = eng::EventListenerKeyboard::create();
  keys->onKeyReleased = [&](eng::KeyCode, eng::Event*) { ++gameKeys; };
  director().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, dialogNode);
  loadVideo();
  ASSERT_TRUE(offer());
  director().getEventDispatcher().keyReleased(eng::KeyCode::BACK);
  step(kFrame);
  EXPECT_EQ(gameKeys, 0);
  EXPECT_NE(overlay("rewardedVideo"), nullptr) << "swallowed: the video plays on";
  step(5.1);
  toolkit().rewardedVideo().waitForReports();
  step(1.1);
  EXPECT_THAT(results, ElementsAre("videoFinished"));
  director().getEventDispatcher().keyReleased(eng::KeyCode::BACK);
  EXPECT_EQ(gameKeys, 1) << "the game has its keys back";
}

TEST_F(RewardedVideoTest, CleanedCallbacksSilenceTheHostsLaterReport) {
  loadVideo();
  ASSERT_TRUE(offer());
  // Called while the video is still playing, so both slots are empty by the time the report
  // arrives.
  ads().cleanRewardedCallbacks();  // the dialog went away while the video played
  step(5.1);
  toolkit().rewardedVideo().waitForReports();
  step(1.5);
  EXPECT_TRUE(handlerThreads.empty());
  EXPECT_TRUE(results.empty());
}

TEST_F(RewardedVideoTest, AShowWithoutALoadedVideoDoesNothing) {
  // Goes straight to the service, past the loaded check in offer().
  toolkit().rewardedVideo().showReardedAd();
  EXPECT_EQ(overlay("rewardedVideo"), nullptr);
}

TEST_F(RewardedVideoTest, ADirectorResetWhileTheVideoShowsLeavesNoDanglingOverlay) {
  loadVideo();
  ASSERT_TRUE(offer());
  director().reset();
  // The reset destroys the overlay from outside the service, whose pointer to it must become null
  // too.
  EXPECT_EQ(toolkit().rewardedVideo().getOverlay(), nullptr);
}

}  // namespace
