// The game's one handle on the host's general services (rating, store and web pages, analytics, banner and
// full-screen ads, vibration, sharing, the gallery, installed apps, online parameters). It keeps the little
// state the game asks about and forwards every host call to CAndroidIosDelegate. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {
class CallFunc;
}

// Banner alignment values passed through to the host as integers.
enum EHAligment { EHALIGMENT_LEFT = 0, EHALIGMENT_CENTER = 1, EHALIGMENT_RIGHT = 2 };

class CPlatformDelegate : public eng::Ref {
 public:
  // Built on first use (safe against concurrent first calls), destroyed at process exit.
  static CPlatformDelegate* getInstance();

  // Retained call-back properties: the setter retains the new action and releases the old one.
  virtual eng::CallFunc* getBannerShowCall() const;
  virtual void setBannerShowCall(eng::CallFunc* callback);
  virtual eng::CallFunc* getRateTouchCallBack() const;
  virtual void setRateTouchCallBack(eng::CallFunc* callback);

  // --- forwarded to the host ------------------------------------------------------------------------
  void doRate();  // runs the rate-touch callback first
  void startLoadBannerAd();
  void doShowInterstitialAd();
  void doRequestFullAd();
  bool isFullAdFinished();
  bool getCanPlayVedio();
  void doShowVedioAd();
  void setBannerVisible(bool visible);
  void setBannerIsAtTop(bool top);
  void setHalfBannerAdVisiable(bool visible);
  float getBannerHeight();
  void doEventByName(const std::string& name);
  void doEventVaule(const std::string& name, int value);
  void doEventPageStart(const std::string& page);
  void doEventPageEnd(const std::string& page);
  void doOpenStoreUrl(const std::string& url);
  void doOpenStoreUrlForLarkspin(const std::string& url);
  void doListDeveloperApps(const std::string& developer);
  void openWebUrl(const std::string& url);
  void doSendEmail();
  void showAppWall();
  void doAlert(const std::string& text);
  bool doCopyPictureToPhoto(const std::string& path, const std::string& name);
  void doSetHorizontalAlignment(EHAligment alignment);
  // Reaches the host only while shaking is enabled.
  void doShake(int strength);
  void doShareImage(const std::string& a, const std::string& b, const std::string& c);
  std::string getInstallAppPackages();
  // The installed packages whose entry contains `filter`, comma separated; "null" when there are none.
  std::string getInstalledGames(const std::string& filter);
  std::string getOnlineParam(const std::string& key);
  std::string getDeviceIdentify();
  void onVibrate(int milliseconds);
  void onCancelVibrate();

  // --- local state ------------------------------------------------------------------------------------
  bool getEnableShake() const;  // read from the settings store, not the field
  void setEnableShake(bool enabled);  // the field and the stored "EnableShake"
  bool getIsBannerShow() const { return bannerShown; }
  bool getBannerIsAtTop() const { return bannerAtTop; }
  bool getBannerIsVisible() const { return bannerVisible; }
  void setVedioPlayEnd_callBack(std::function<void()> callback);
  void doVedioPlayCallBack();  // runs it and keeps it
  void setFullAdClosedCallback(std::function<void()> callback);
  void onFullAdClose();  // runs it once, then forgets it
  // The host's report that the banner is on screen: 0.1 s later the game is told and a banner it had hidden
  // meanwhile is hidden again.
  void onBannerShow();
  bool isDeviceIPhoneX() const { return false; }

  // Kept for callers written against other hosts; they do nothing here.
  void doShowMoreGames() {}
  void doPlaySound(const std::string&) {}
  void doSetAdBorderVisible(bool) {}
  void doCallVoid_VoidFunctions(const std::string&) {}
  void doCallVoid_StrFunctions(const std::string&, const std::string&) {}
  void doCallVoid_StrIntFunctions(const std::string&, const std::string&, int) {}
  void doCallVoid_StrFloatFunctions(const std::string&, const std::string&, float) {}

  // Every doShake the game asked for since the last clear, in order, whether or not it reached the host
  // (what the board's tests observe).
  const std::vector<int>& getShakeRequests() const { return shakeRequests; }
  void clearShakeRequests() { shakeRequests.clear(); }

 private:
  CPlatformDelegate();
  ~CPlatformDelegate() override;
  void bannerShowDelay_callBack(float dt);

  eng::CallFunc* bannerShowCall = nullptr;   // retained
  eng::CallFunc* rateTouchCallBack = nullptr;  // retained
  bool bannerShown = false;
  bool bannerAtTop = true;
  bool bannerVisible = true;
  bool enableShake = false;
  std::function<void()> vedioPlayEndCallBack;
  std::function<void()> fullAdClosedCallback;
  std::vector<int> shakeRequests;
};
