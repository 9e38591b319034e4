// Rewarded video through the native entry points: reports from a worker thread reach the game's handlers on the
// main thread, once per slot, and not at all after the callbacks were cleaned.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "PlatformFixture.h"

namespace {

// A stand-in host: a video is ready when `loaded`; showing it hands the outcome to a worker thread, which
// calls the native entry point as a phone's toolkit would.
class FakeRewardedHost {
 public:
  explicit FakeRewardedHost(HostRegistry& registry) {
    registry.add<bool()>(hostclass::kRewardedAdsLibrary, "isRewardedAdLoaded", [this] { return loaded; });
    registry.add<void()>(hostclass::kRewardedAdsLibrary, "showReardedAd", [this] { ++shows; });
  }
  ~FakeRewardedHost() { join(); }

  void reportFromWorker(void (*entry)()) {
    join();
    worker = std::thread(entry);
  }
  void join() {
    if (worker.joinable()) worker.join();
  }

  bool loaded = true;
  int shows = 0;

 private:
  std::thread worker;
};

// What the video-offer dialog does: when a video is loaded it installs two handlers that schedule the dialog's
// result step 1.0 s later on its node (only while the scene is active) and then empty their own slot.
struct OfferDialog {
  explicit OfferDialog(eng::Node* dialogNode) : node(dialogNode) {}

  void confirm() {
    if (!ads().isRewardedAdLoaded()) return;
    // Each handler owns its step name (on the heap), and still reads it after emptying its own slot.
    ads().rewardedViewedCallback = [this, step = std::string("videoFinished step of the dialog")] {
      handle(step, ads().rewardedViewedCallback);
    };
    ads().rewardedCanceledCallback = [this, step = std::string("videoCancelled step of the dialog")] {
      handle(step, ads().rewardedCanceledCallback);
    };
    ads().showReardedAd();
  }

  void handle(const std::string& step, std::function<void()>& slot) {
    handlerThreads.push_back(std::this_thread::get_id());
    const std::string key = step.substr(0, step.find(' '));
    if (ads().getIsCurrentSceneActive()) {
      node->scheduleOnce([this, key](float) { results.push_back(key); }, 1.0f, key);
    }
    slot = nullptr;
    handledSteps.push_back(step);
  }

  static CAdsDelegate& ads() { return *CAdsDelegate::getInstance(); }

  eng::Node* node;
  std::vector<std::thread::id> handlerThreads;
  std::vector<std::string> results;
  std::vector<std::string> handledSteps;
};

class AdsDelegateTest : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    hostVideo = std::make_unique<FakeRewardedHost>(host());
    dialogNode = eng::Node::create();
    scene()->addChild(dialogNode);
    dialog = std::make_unique<OfferDialog>(dialogNode);
  }
  void TearDown() override {
    hostVideo.reset();
    PlatformFixture::TearDown();
  }

  static constexpr auto kViewed = &Java_cn_orbwick_toolkit_RewardedAdsLibrary_onRewardedAdViewed;
  static constexpr auto kCanceled = &Java_cn_orbwick_toolkit_RewardedAdsLibrary_onRewardedAdCanceled;
  static constexpr auto kClicked = &Java_cn_orbwick_toolkit_RewardedAdsLibrary_onRewardedAdClicked;

  void report(void (*entry)()) {
    hostVideo->reportFromWorker(entry);
    hostVideo->join();
  }

  std::unique_ptr<FakeRewardedHost> hostVideo;
  eng::Node* dialogNode = nullptr;
  std::unique_ptr<OfferDialog> dialog;
};

TEST_F(AdsDelegateTest, AViewedReportFromAWorkerRunsTheHandlerOnTheMainThreadAndItsStepOneSecondLater) {
  dialog->confirm();
  EXPECT_EQ(hostVideo->shows, 1);
  EXPECT_TRUE(ads().getIsCurrentSceneActive());

  report(kViewed);
  EXPECT_TRUE(dialog->handlerThreads.empty()) << "nothing runs on the reporting thread";
  step(kFrame);
  ASSERT_EQ(dialog->handlerThreads.size(), 1u);
  EXPECT_EQ(dialog->handlerThreads[0], std::this_thread::get_id());
  EXPECT_TRUE(dialogNode->isScheduled("videoFinished"));
  EXPECT_FALSE(ads().rewardedViewedCallback) << "the handler emptied its slot";
  EXPECT_THAT(dialog->handledSteps, ::testing::ElementsAre("videoFinished step of the dialog"));

  step(0.98);
  EXPECT_TRUE(dialog->results.empty());
  step(0.04);
  EXPECT_THAT(dialog->results, ::testing::ElementsAre("videoFinished"));
}

TEST_F(AdsDelegateTest, ViewedTwiceRunsOnceAndACancelAfterViewedStillSchedulesItsStep) {
  dialog->confirm();
  report(kViewed);
  report(kViewed);
  step(kFrame);
  EXPECT_EQ(dialog->handlerThreads.size(), 1u);
  report(kCanceled);
  step(1.1);
  EXPECT_THAT(dialog->results, ::testing::ElementsAre("videoFinished", "videoCancelled"));
  report(kCanceled);
  step(1.1);
  EXPECT_EQ(dialog->results.size(), 2u);
}

TEST_F(AdsDelegateTest, CleanedCallbacksSilenceReportsEvenOnesAlreadyQueued) {
  dialog->confirm();
  report(kViewed);  // queued for the main thread, not run yet
  ads().cleanRewardedCallbacks();
  report(kCanceled);
  report(kClicked);
  step(1.5);
  EXPECT_TRUE(dialog->handlerThreads.empty());
  EXPECT_TRUE(dialog->results.empty());
}

TEST_F(AdsDelegateTest, WithoutALoadedVideoConfirmingInstallsNothing) {
  hostVideo->loaded = false;
  dialog->confirm();
  EXPECT_EQ(hostVideo->shows, 0);
  EXPECT_FALSE(ads().rewardedViewedCallback);
  EXPECT_FALSE(ads().getIsCurrentSceneActive());
  host().clear();
  EXPECT_FALSE(ads().isRewardedAdLoaded()) << "no host method: never offered";
}

TEST_F(AdsDelegateTest, AHandlerDoesNoGameWorkWhileTheSceneIsNotActive) {
  int viewed = 0;
  ads().rewardedViewedCallback = [&] {
    ++viewed;
    if (ads().getIsCurrentSceneActive()) dialogNode->scheduleOnce([](float) {}, 1.0f, "videoFinished");
  };
  report(kViewed);
  step(kFrame);
  EXPECT_EQ(viewed, 1);
  EXPECT_FALSE(dialogNode->isScheduled("videoFinished"));
}

TEST_F(AdsDelegateTest, TheTestHooksFakeAnOutcomeAndShowInterstitialAdTakesTheViewedHookBack) {
  int viewed = 0, canceled = 0;
  ads().rewardedViewedCallback = [&] { ++viewed; };
  ads().rewardedCanceledCallback = [&] { ++canceled; };
  CAdsDelegate* instance = &ads();
  eng::Scheduler& scheduler = director().getScheduler();
  scheduler.scheduleOnce([instance](float dt) { instance->onRewardedAdShowed(dt); }, instance, 0.5f,
                         CAdsDelegate::kRewardedAdShowedKey);
  scheduler.scheduleOnce([instance](float dt) { instance->onTestRewardedAdCanceled(dt); }, instance, 0.5f,
                         CAdsDelegate::kTestRewardedAdCanceledKey);
  ads().showInterstitialAd();
  step(1.0);
  EXPECT_EQ(viewed, 0);
  EXPECT_EQ(canceled, 1);
  scheduler.scheduleOnce([instance](float dt) { instance->onRewardedAdShowed(dt); }, instance, 0.5f,
                         CAdsDelegate::kRewardedAdShowedKey);
  step(1.0);
  EXPECT_EQ(viewed, 1);
}

TEST_F(AdsDelegateTest, StartLoadAdsAsksTheRewardedClass) {
  registerNoOp<void()>(kRewarded, "startLoadAds");
  ads().startLoadAds();
  ASSERT_EQ(host().callsNamed("startLoadAds").size(), 1u);
  EXPECT_EQ(host().callsNamed("startLoadAds")[0].classPath, "cn/orbwick/toolkit/RewardedAdsLibrary");
}

}  // namespace
