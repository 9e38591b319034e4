// The desktop's rewarded-video service: a video is ready about a second after loading starts; showing it opens
// the video overlay, and its outcome is reported to the game from a worker thread, as a phone's toolkit does.
// Main thread, except the reporting thread it owns.
#pragma once

#include <thread>

namespace host::toolkit {

class VideoAdOverlay;

class RewardedVideoService {
 public:
  static constexpr float kLoadSeconds = 1.0f;

  explicit RewardedVideoService(bool enabled, float videoSeconds = 5.0f);
  ~RewardedVideoService();
  RewardedVideoService(const RewardedVideoService&) = delete;
  RewardedVideoService& operator=(const RewardedVideoService&) = delete;

  void startLoadAds();
  bool isRewardedAdLoaded() const { return enabled_ && loaded_; }
  // Opens the overlay when a video is ready; otherwise logs and does nothing.
  void showReardedAd();

  // The overlay on screen, or null.
  VideoAdOverlay* getOverlay() const { return overlay_; }
  // Waits until the last report has been handed to the game (tests).
  void waitForReports();

 private:
  void onOutcome(bool viewed);
  void reportFromWorker(bool viewed);
  bool isLoading() const;

  bool enabled_;
  float videoSeconds_;
  bool loaded_ = false;
  VideoAdOverlay* overlay_ = nullptr;  // owned by the overlay root; forgotten when it leaves
  std::thread reporter_;
};

}  // namespace host::toolkit
