// The desktop's banner and full-screen ads. With stand-ins on (--ads) the banner is a strip at the top or
// bottom of the window, drawn where and when the game last asked, and a full-screen ad is an overlay the player
// closes. Otherwise (the default, and --no-ads) it answers as an ad network with nothing to fill: the banner
// never loads and a full-screen ad closes at once, unseen. Main thread only.
#pragma once

namespace host::toolkit {

class HostOverlay;

class DisplayAdService {
 public:
  static constexpr float kBannerHeight = 40.0f;  // design units: fits under the game's tray
  static constexpr float kBannerLoadSeconds = 0.5f;

  explicit DisplayAdService(bool standIns);
  ~DisplayAdService();
  DisplayAdService(const DisplayAdService&) = delete;
  DisplayAdService& operator=(const DisplayAdService&) = delete;

  // The banner: loads, then reports itself shown to the game once it is on screen.
  void startLoadBanner();
  void setBannerIsTop(bool top);
  void setBannerVisible(bool visible);
  bool isBannerAdLoaded() const { return standIns_ && bannerLoaded_; }
  float getBannerHeight() const { return banner_ ? kBannerHeight : 0.0f; }
  HostOverlay* getBanner() const { return banner_; }

  void requestFullAd();
  // Opens the full-screen ad; closing it tells the game. Without stand-ins the game is told at once (next
  // frame), so nothing waits for an ad that never comes.
  void showFullAd();
  bool isFullAdFinished() const { return fullAd_ == nullptr; }
  HostOverlay* getFullAd() const { return fullAd_; }

 private:
  void bannerLoaded();
  void refreshBanner();
  void closeFullAd();

  bool standIns_;
  bool bannerLoaded_ = false;
  bool bannerTop_ = true;
  bool bannerVisible_ = true;
  HostOverlay* banner_ = nullptr;  // owned by the overlay root
  HostOverlay* fullAd_ = nullptr;  // owned by the overlay root
};

}  // namespace host::toolkit
