// The stateless bridge between the platform facade and the host's function class: it names each host method
// and its signature. Main thread only.
#pragma once

#include <string>

#include "game/platform/CSingleton.h"

class CAndroidIosDelegate : public CSingleton<CAndroidIosDelegate> {
 public:
  CAndroidIosDelegate() = default;
  ~CAndroidIosDelegate() { forgetInstance(); }
  CAndroidIosDelegate(const CAndroidIosDelegate&) = delete;
  CAndroidIosDelegate& operator=(const CAndroidIosDelegate&) = delete;

  void showAppWall();
  void doRate();
  void startLoadAds();  // the banner
  void doShowVedioAd();
  void doRequestFullAd();
  void doSendEmail();
  void cancelVibrate();

  void doShowFullAd(bool value);
  void setBannerIsTop(bool top);
  void setBannerVisible(bool visible);
  void setHalfBannerAdVisiable(bool visible);

  void setHorizontalAlignment(int alignment);
  void doShake(int strength);
  void vibrate(int milliseconds);

  bool canShowVedioAd();
  bool isBannerAdLoaded();
  bool isFullAdFinished();
  float getBannerHeight();

  void alert(const std::string& text);
  void doEventByName(const std::string& name);
  void doEventVaule(const std::string& name, int value);
  void doEventPageStart(const std::string& page);
  void doEventPageEnd(const std::string& page);
  void doOpenStoreUrl(const std::string& url);
  void doOpenStoreUrlForLarkspin(const std::string& url);
  void doListDeveloperApps(const std::string& developer);
  void openWebUrl(const std::string& url);
  void doShareImage(const std::string& a, const std::string& b, const std::string& c);
  bool copyToPhoto(const std::string& path, const std::string& name);

  std::string GetInstallApps();
  std::string GetDeviceIdentify();
  std::string GetOnlineParam(const std::string& key);

  // The host's reports: a banner is on screen; a video has ended.
  void onBannerShow();
  void onVedioAdEnd();
};
