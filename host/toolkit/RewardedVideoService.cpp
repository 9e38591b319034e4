// Rewarded video: loading, the overlay's life and the report to the game's native entry points.
#include "host/toolkit/RewardedVideoService.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "game/platform/CAdsDelegate.h"
#include "host/toolkit/OverlayKit.h"
#include "host/toolkit/VideoAdOverlay.h"

namespace host::toolkit {

namespace {
constexpr const char* kLoadedKey = "rewardedVideoLoaded";
}

RewardedVideoService::RewardedVideoService(bool enabled, float videoSeconds)
    : enabled_(enabled), videoSeconds_(videoSeconds) {}

RewardedVideoService::~RewardedVideoService() {
  eng::Director::shared().getScheduler().unscheduleAllForTarget(this);
  if (VideoAdOverlay* overlay = overlay_) {
    overlay_ = nullptr;
    overlay->setOnLeave(nullptr);
    overlay->removeFromParent();
  }
  waitForReports();
}

bool RewardedVideoService::isLoading() const {
  return eng::Director::shared().getScheduler().isScheduled(kLoadedKey, const_cast<RewardedVideoService*>(this));
}

void RewardedVideoService::startLoadAds() {
  if (!enabled_) {
    eng::log("host: ads are off, no rewarded video is loaded");
    return;
  }
  if (loaded_ || isLoading()) return;
  eng::Director::shared().getScheduler().scheduleOnce([this](float) { loaded_ = true; }, this, kLoadSeconds,
                                                      kLoadedKey);
}

void RewardedVideoService::showReardedAd() {
  if (!isRewardedAdLoaded() || overlay_) {
    eng::log("host: no rewarded video ready to show");
    return;
  }
  loaded_ = false;
  VideoAdOverlay* overlay = VideoAdOverlay::create(videoSeconds_, [this](bool viewed) { onOutcome(viewed); });
  if (!overlay) {
    eng::log("host: the rewarded video could not be shown");
    reportFromWorker(false);
    startLoadAds();
    return;
  }
  overlay_ = overlay;
  overlay->setOnLeave([this] { overlay_ = nullptr; });
  overlayRoot().addChild(overlay, kAdZ);
}

// Runs inside the overlay's update or touch handler, so the overlay goes at the start of the next frame.
void RewardedVideoService::onOutcome(bool viewed) {
  eng::log("host: rewarded video %s", viewed ? "watched to the end" : "closed early");
  if (VideoAdOverlay* overlay = overlay_) {
    overlay_ = nullptr;
    overlay->setOnLeave(nullptr);
    eng::Director::shared().performOnMainThread(
        [keep = eng::RefPtr<VideoAdOverlay>(overlay)] { keep->removeFromParent(); });
  }
  reportFromWorker(viewed);
  startLoadAds();
}

// A phone's toolkit reports from its own thread; so does this one, which is what the game's hand-over to the
// main thread is for.
void RewardedVideoService::reportFromWorker(bool viewed) {
  waitForReports();
  reporter_ = std::thread(viewed ? &Java_cn_orbwick_toolkit_RewardedAdsLibrary_onRewardedAdViewed
                                 : &Java_cn_orbwick_toolkit_RewardedAdsLibrary_onRewardedAdCanceled);
}

void RewardedVideoService::waitForReports() {
  if (reporter_.joinable()) reporter_.join();
}

}  // namespace host::toolkit
