// What each host method does on the desktop. A method left out here is skipped by the game as on a phone
// without it (no app wall, no e-mail, no online parameters, no achievements on the desktop).
#include "engine/core/Log.h"
#include "game/play/GameLayer.h"
#include "host/toolkit/AnalyticsLog.h"
#include "host/toolkit/DesktopToolkit.h"
#include "host/toolkit/DisplayAdService.h"
#include "host/toolkit/HostTexts.h"
#include "host/toolkit/LocalLeaderboard.h"
#include "host/toolkit/Notices.h"
#include "host/toolkit/PictureFolder.h"
#include "host/toolkit/RewardedVideoService.h"
#include "host/toolkit/Rumble.h"

namespace host::toolkit {

namespace {
using Text = const std::string&;
constexpr int kSystemShareSheet = 3;
}  // namespace

// Each add call binds a handler to a class name and a method name, with the handler's signature as
// the template argument. The name strings are the lookup keys, so their spelling has to stay as it
// is, "doEventVaule" included. Most handlers capture this and reach the services through its
// members when called, not at registration, so those members must be alive by then.
void DesktopToolkit::registerFunctionLibrary() {
  const char* cls = hostclass::kFunctionLibrary;
  add<void()>(cls, "doRate", [this] { rate(); });
  // Store links and plain web links all go through the same opener.
  add<void(Text)>(cls, "doOpenStoreUrl", [this](Text url) { urls_->open(url); });
  add<void(Text)>(cls, "doOpenStoreUrlForLarkspin", [this](Text url) { urls_->open(url); });
  add<void(Text)>(cls, "openWebUrl", [this](Text url) { urls_->open(url); });
  add<void(Text)>(cls, "doEventByName", [this](Text name) { analytics_->event(name); });
  add<void(Text, int)>(cls, "doEventVaule", [this](Text name, int value) { analytics_->eventValue(name, value); });
  add<void(Text)>(cls, "doEventPageStart", [this](Text page) { analytics_->pageStart(page); });
  add<void(Text)>(cls, "doEventPageEnd", [this](Text page) { analytics_->pageEnd(page); });
  // A toast neither blocks the caller nor takes input, so the game runs on while the text shows.
  add<void(Text)>(cls, "alert", [](Text text) { showToast(text); });
  // This one only writes to the log, whereas the share methods in registerSocialShare also show a
  // toast.
  add<void(Text, Text, Text)>(cls, "doShareImage", [](Text a, Text b, Text c) {
    eng::log("host: sharing is not available on the desktop (image share '%s', '%s', '%s')", a.c_str(), b.c_str(),
             c.c_str());
  });
  // The folder is worked out anew on each call, so a changed setting takes effect at once. When no
  // folder is found the path is empty, and copyIntoFolder then returns false to the game.
  add<bool(Text, Text)>(cls, "copyToPhoto",
                        [](Text path, Text name) { return copyIntoFolder(path, name, picturesDirectory()); });
  // No phone apps of the maker are installed on a desktop.
  add<std::string()>(cls, "GetInstallApps", [] { return std::string(); });
}

void DesktopToolkit::registerAdsAndVibration() {
  const char* cls = hostclass::kFunctionLibrary;
  // The rewarded-ads class has a "startLoadAds" too; the class name keeps the two apart, and this
  // one loads the banner.
  add<void()>(cls, "startLoadAds", [this] { displayAds_->startLoadBanner(); });
  add<void(bool)>(cls, "setBannerIsTop", [this](bool top) { displayAds_->setBannerIsTop(top); });
  add<void(bool)>(cls, "setBannerVisible", [this](bool visible) { displayAds_->setBannerVisible(visible); });
  add<bool()>(cls, "isBannerAdLoaded", [this] { return displayAds_->isBannerAdLoaded(); });
  add<float()>(cls, "getBannerHeight", [this] { return displayAds_->getBannerHeight(); });
  // The strip spans the window and there is no half-size banner: both requests have nothing to change.
  add<void(int)>(cls, "setHorizontalAlignment", [](int) {});
  add<void(bool)>(cls, "setHalfBannerAdVisiable", [](bool) {});
  add<void()>(cls, "doRequestFullAd", [this] { displayAds_->requestFullAd(); });
  // The flag is ignored: true and false both show the ad.
  add<void(bool)>(cls, "doShowFullAd", [this](bool) { displayAds_->showFullAd(); });
  add<bool()>(cls, "isFullAdFinished", [this] { return displayAds_->isFullAdFinished(); });
  add<void(int)>(cls, "doShake", [this](int milliseconds) { vibrate(milliseconds); });
  add<void(int)>(cls, "vibrate", [this](int milliseconds) { vibrate(milliseconds); });
  add<void()>(cls, "cancelVibrate", [this] {
    // The rumble is optional; without one there is nothing to stop.
    if (options_.rumble) options_.rumble->stop();
  });
}

void DesktopToolkit::registerRewardedAds() {
  const char* cls = hostclass::kRewardedAdsLibrary;
  add<void()>(cls, "startLoadAds", [this] { rewardedVideo_->startLoadAds(); });
  add<bool()>(cls, "isRewardedAdLoaded", [this] { return rewardedVideo_->isRewardedAdLoaded(); });
  add<void()>(cls, "showReardedAd", [this] { rewardedVideo_->showReardedAd(); });
}

void DesktopToolkit::registerGameService() {
  const char* cls = hostclass::kGameServiceLibrary;
  // The leaderboard is a local file, so the service reports itself as present and connected at all
  // times, and the two reconnect methods have nothing to do.
  add<bool()>(cls, "isGooglePlayServicesAvailable", [] { return true; });
  add<bool()>(cls, "isConnected", [] { return true; });
  add<void()>(cls, "reConnectGameService", [] {});
  add<void()>(cls, "connectForcely", [] {});
  add<void(Text, int)>(cls, "submitScore", [this](Text board, int score) {
    // The game key is read at the moment of submission and decides which row the score belongs to:
    // 900 and then 1200 under one key leave a single row of 1200. The result of submit is dropped
    // because the method returns void, so the game is not told of a refused score or a failed
    // write.
    leaderboard_->submit(board, score, GameLayer::runningGameKey());
  });
  add<void(Text)>(cls, "showLeaderboard", [this](Text board) { showLeaderboard(board); });
  // A board without scores gives an empty string, not "0".
  add<std::string(Text)>(cls, "getTopScore", [this](Text board) { return leaderboard_->topScoreText(board); });
}

void DesktopToolkit::registerSocialShare() {
  const char* cls = hostclass::kSocialShareLibrary;
  // Handlers outlive this function, so each captures its own copy of this lambda; a reference
  // would dangle once registration returns.
  auto notAvailable = [](const char* what) {
    eng::log("host: %s is not available on the desktop", what);
    showToast(hostText("host_no_sharing"));
  };
  add<void(Text, Text, Text, Text)>(cls, "facebookShare", [notAvailable](Text, Text, Text, Text) {
    notAvailable("facebookShare");
  });
  add<void(Text, Text, Text)>(cls, "twitterShare", [notAvailable](Text, Text, Text) { notAvailable("twitterShare"); });
  add<void(Text, Text, Text)>(cls, "systemShare", [notAvailable](Text, Text, Text) { notAvailable("systemShare"); });
  add<void(Text, Text)>(cls, "inviteFriend", [notAvailable](Text, Text) { notAvailable("inviteFriend"); });
  // The answer is a fixed 3 and does not mean that sharing works: systemShare still ends in
  // notAvailable.
  add<int()>(cls, "getSharePlatform", [] { return kSystemShareSheet; });
  // The same toast as the "alert" of the function library, registered again because lookup goes by
  // class as well as by name.
  add<void(Text)>(cls, "alert", [](Text text) { showToast(text); });
}

}  // namespace host::toolkit
