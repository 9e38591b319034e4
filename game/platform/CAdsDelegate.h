// The game's handle on the host's rewarded-video service: load and show a video, and the three callbacks
// through which the host reports the outcome. Main thread, except the native entry points at the bottom.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"

class CAdsDelegate : public eng::Ref {
 public:
  // Scheduler keys of the test hooks, scheduled on the instance as target.
  static constexpr const char* kRewardedAdShowedKey = "onRewardedAdShowed";
  static constexpr const char* kTestRewardedAdCanceledKey = "onTestRewardedAdCanceled";

  // Built on first use (safe against concurrent first calls), destroyed at process exit.
  static CAdsDelegate* getInstance();

  virtual bool getIsCurrentSceneActive() const { return isCurrentSceneActive; }
  virtual void setIsCurrentSceneActive(bool active) { isCurrentSceneActive = active; }

  void startLoadAds();
  // True when a video is ready; false when the host has no such method. Videos are offered only then.
  bool isRewardedAdLoaded();
  // Marks the current scene active (the switch that lets handlers pass their result on), then asks the host.
  void showReardedAd();
  void cleanRewardedCallbacks();

  // Run the matching callback if one is installed. A callback may empty or replace its own slot while it runs.
  void onRewardedAdViewed();
  void onRewardedAdClicked();
  void onRewardedAdCanceled();

  // Test hooks shaped like scheduler callbacks, so a build without the host can fake an outcome by scheduling
  // them (keys above). showInterstitialAd() takes a scheduled onRewardedAdShowed off the scheduler again.
  void onRewardedAdShowed(float);
  void onTestRewardedAdCanceled(float);
  void showInterstitialAd();

  const std::string& getHostClassPath() const { return hostClassPath; }

  // Installed by assigning; removed by assigning an empty function.
  std::function<void()> rewardedViewedCallback;
  std::function<void()> rewardedClickedCallback;
  std::function<void()> rewardedCanceledCallback;

 private:
  CAdsDelegate();
  ~CAdsDelegate() override = default;

  bool isCurrentSceneActive = false;
  std::string hostClassPath;
};

// The host's reports, callable from any thread. Each hands the report to the engine's main thread, where the
// matching callback runs (if one is installed by then) during the next frame.
extern "C" {
__attribute__((visibility("default"))) void Java_cn_orbwick_toolkit_RewardedAdsLibrary_onRewardedAdViewed();
__attribute__((visibility("default"))) void Java_cn_orbwick_toolkit_RewardedAdsLibrary_onRewardedAdClicked();
__attribute__((visibility("default"))) void Java_cn_orbwick_toolkit_RewardedAdsLibrary_onRewardedAdCanceled();
}
