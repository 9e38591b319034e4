// Rewarded video: host calls, the callbacks, the test hooks and the native entry points.
#include "game/platform/CAdsDelegate.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "game/platform/HostRegistry.h"

namespace {

// Copied before it runs: the game's handlers empty their own slot from inside themselves.
void runIfSet(const std::function<void()>& slot) {
  std::function<void()> callback = slot;
  if (callback) callback();
}

}  // namespace

CAdsDelegate* CAdsDelegate::getInstance() {
  static CAdsDelegate instance;
  return &instance;
}

CAdsDelegate::CAdsDelegate() : hostClassPath(hostclass::kRewardedAdsLibrary) {}

void CAdsDelegate::startLoadAds() {
  if (!HostRegistry::shared().call<void()>(hostClassPath, "startLoadAds")) {
    eng::log("host method %s.startLoadAds not found; no rewarded video will load", hostClassPath.c_str());
  }
}

bool CAdsDelegate::isRewardedAdLoaded() {
  return HostRegistry::shared().call<bool()>(hostClassPath, "isRewardedAdLoaded").value_or(false);
}

void CAdsDelegate::showReardedAd() {
  setIsCurrentSceneActive(true);
  if (!HostRegistry::shared().call<void()>(hostClassPath, "showReardedAd")) {
    eng::log("host method %s.showReardedAd not found; no video shown", hostClassPath.c_str());
  }
}

void CAdsDelegate::cleanRewardedCallbacks() {
  rewardedViewedCallback = nullptr;
  rewardedClickedCallback = nullptr;
  rewardedCanceledCallback = nullptr;
}

void CAdsDelegate::onRewardedAdViewed() { runIfSet(rewardedViewedCallback); }
void CAdsDelegate::onRewardedAdClicked() { runIfSet(rewardedClickedCallback); }
void CAdsDelegate::onRewardedAdCanceled() { runIfSet(rewardedCanceledCallback); }

void CAdsDelegate::onRewardedAdShowed(float) { onRewardedAdViewed(); }
void CAdsDelegate::onTestRewardedAdCanceled(float) { onRewardedAdCanceled(); }

void CAdsDelegate::showInterstitialAd() {
  eng::Director::shared().getScheduler().unschedule(kRewardedAdShowedKey, this);
}

// The host reports from its own thread, and the game's handlers schedule work on engine nodes, which is not
// safe off the main thread. So, unlike a report that runs its callback at once on the calling thread, each
// report is queued for the main thread; the slot is read only when it runs there, so a handler emptied or
// cleaned in the meantime stays silent.
extern "C" {

void Java_cn_orbwick_toolkit_RewardedAdsLibrary_onRewardedAdViewed() {
  eng::Director::shared().performOnMainThread([] { CAdsDelegate::getInstance()->onRewardedAdViewed(); });
}

void Java_cn_orbwick_toolkit_RewardedAdsLibrary_onRewardedAdClicked() {
  eng::Director::shared().performOnMainThread([] { CAdsDelegate::getInstance()->onRewardedAdClicked(); });
}

void Java_cn_orbwick_toolkit_RewardedAdsLibrary_onRewardedAdCanceled() {
  eng::Director::shared().performOnMainThread([] { CAdsDelegate::getInstance()->onRewardedAdCanceled(); });
}

}  // extern "C"
