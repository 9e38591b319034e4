// The platform facade: its state, the retained call-backs, the banner report and the installed-games filter.
#include "game/platform/CPlatformDelegate.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scheduler.h"
#include "engine/core/SettingsStore.h"
#include "game/platform/CAndroidIosDelegate.h"
#include "game/platform/CJavaHelper.h"
#include "game/platform/HostRegistry.h"

namespace {

// Gives the game one object for ads, banner, sharing, event reports and vibration, and forwards
// most operations to the bridge, which calls the host. It keeps the shake setting, the last banner
// wishes and the call-backs for the host's reports. A banner report goes through onBannerShow and
// a short delay to bannerShowDelay_callBack, which posts the notifications and then repeats a wish
// to stay hidden. Building the facade also gives the shared call helper its host class, so it must
// come before bridge calls that use the helper.
constexpr const char* kEnableShakeKey = "EnableShake";
constexpr const char* kBannerShowDelayKey = "bannerShowDelay";
constexpr float kBannerShowDelay = 0.1f;

CAndroidIosDelegate& bridge() { return *CAndroidIosDelegate::getInstance(); }

// Keeps one reference on what the slot holds; handing it the object it already holds changes nothing.
void assignRetained(eng::CallFunc*& slot, eng::CallFunc* value) {
  if (slot == value) return;
  // Retaining the new object before releasing the old one keeps it alive even if the old one held
  // the last reference to it. A null value just empties the slot, as the destructor does.
  if (value) value->retain();
  if (slot) slot->release();
  slot = value;
}

// Held for the call, so a call-back that replaces itself in its slot finishes first.
void runRetained(eng::CallFunc* callback) {
  if (!callback) return;
  eng::RefPtr<eng::CallFunc> keep(callback);
  keep->execute();
}

// Entries end with ","; text after the last "," is not an entry.
std::vector<std::string> commaTerminatedEntries(const std::string& text) {
  // For "a;1,b;2,c" the commas at 3 and 7 give "a;1" and "b;2", and "c" is dropped. Two commas in
  // a row give an empty entry.
  std::vector<std::string> entries;
  size_t start = 0;
  for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    entries.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return entries;
}

}  // namespace

CPlatformDelegate* CPlatformDelegate::getInstance() {
  static CPlatformDelegate instance;
  return &instance;
}

CPlatformDelegate::CPlatformDelegate() {
  enableShake = eng::SettingsStore::shared().getBool(kEnableShakeKey, false);
  CSingleton<CJavaHelper>::getInstance()->setClassPath(hostclass::kFunctionLibrary);
}

CPlatformDelegate::~CPlatformDelegate() {
  assignRetained(bannerShowCall, nullptr);
  assignRetained(rateTouchCallBack, nullptr);
}

eng::CallFunc* CPlatformDelegate::getBannerShowCall() const { return bannerShowCall; }
void CPlatformDelegate::setBannerShowCall(eng::CallFunc* callback) { assignRetained(bannerShowCall, callback); }
eng::CallFunc* CPlatformDelegate::getRateTouchCallBack() const { return rateTouchCallBack; }
void CPlatformDelegate::setRateTouchCallBack(eng::CallFunc* callback) {
  assignRetained(rateTouchCallBack, callback);
}

void CPlatformDelegate::doRate() {
  // Runs before the host is asked. The slot is not emptied, so the call-back runs again at the
  // next doRate.
  runRetained(rateTouchCallBack);
  bridge().doRate();
}

void CPlatformDelegate::startLoadBannerAd() { bridge().startLoadAds(); }
void CPlatformDelegate::doShowInterstitialAd() { bridge().doShowFullAd(true); }
void CPlatformDelegate::doRequestFullAd() { bridge().doRequestFullAd(); }
bool CPlatformDelegate::isFullAdFinished() { return bridge().isFullAdFinished(); }
bool CPlatformDelegate::getCanPlayVedio() { return bridge().canShowVedioAd(); }
void CPlatformDelegate::doShowVedioAd() { bridge().doShowVedioAd(); }

void CPlatformDelegate::setBannerVisible(bool visible) {
  // Remembered for bannerShowDelay_callBack, which asks the host again to hide a banner that
  // appears while this is false.
  bannerVisible = visible;
  bridge().setBannerVisible(visible);
}

void CPlatformDelegate::setBannerIsAtTop(bool top) {
  bannerAtTop = top;
  bridge().setBannerIsTop(top);
}

void CPlatformDelegate::setHalfBannerAdVisiable(bool visible) { bridge().setHalfBannerAdVisiable(visible); }
float CPlatformDelegate::getBannerHeight() { return bridge().getBannerHeight(); }
void CPlatformDelegate::doEventByName(const std::string& name) { bridge().doEventByName(name); }
void CPlatformDelegate::doEventVaule(const std::string& name, int value) { bridge().doEventVaule(name, value); }
void CPlatformDelegate::doEventPageStart(const std::string& page) { bridge().doEventPageStart(page); }
void CPlatformDelegate::doEventPageEnd(const std::string& page) { bridge().doEventPageEnd(page); }
void CPlatformDelegate::doOpenStoreUrl(const std::string& url) { bridge().doOpenStoreUrl(url); }
void CPlatformDelegate::doOpenStoreUrlForLarkspin(const std::string& url) { bridge().doOpenStoreUrlForLarkspin(url); }
void CPlatformDelegate::doListDeveloperApps(const std::string& developer) { bridge().doListDeveloperApps(developer); }
void CPlatformDelegate::openWebUrl(const std::string& url) { bridge().openWebUrl(url); }
void CPlatformDelegate::doSendEmail() { bridge().doSendEmail(); }
void CPlatformDelegate::showAppWall() { bridge().showAppWall(); }
void CPlatformDelegate::doAlert(const std::string& text) { bridge().alert(text); }

bool CPlatformDelegate::doCopyPictureToPhoto(const std::string& path, const std::string& name) {
  return bridge().copyToPhoto(path, name);
}

void CPlatformDelegate::doSetHorizontalAlignment(EHAligment alignment) {
  // The host gets the enumerator's number, so renumbering EHAligment changes what it is told.
  bridge().setHorizontalAlignment(static_cast<int>(alignment));
}

void CPlatformDelegate::doShake(int strength) {
  // Requests are recorded even while shaking is off; only the host call depends on the setting.
  shakeRequests.push_back(strength);
  if (enableShake) bridge().doShake(strength);
}

void CPlatformDelegate::doShareImage(const std::string& a, const std::string& b, const std::string& c) {
  bridge().doShareImage(a, b, c);
}

std::string CPlatformDelegate::getInstallAppPackages() { return bridge().GetInstallApps(); }

std::string CPlatformDelegate::getInstalledGames(const std::string& filter) {
  std::string result;
  for (const std::string& entry : commaTerminatedEntries(bridge().GetInstallApps())) {
    // The filter may match anywhere in the entry, even after the ";". With filter "game", the list
    // "gameA1;x,toolB2;y,gameC3;z," gives "gameA,gameC": the first ";" is at 6, so five characters
    // are kept.
    if (entry.find(filter) == std::string::npos) continue;
    const size_t semicolon = entry.find(';');
    if (semicolon == std::string::npos) continue;
    if (!result.empty()) result += ",";
    // The character just before the ";" is dropped too; a leading ";" keeps the whole entry.
    result += semicolon == 0 ? entry : entry.substr(0, semicolon - 1);
  }
  // The caller gets the text "null", not empty text, when nothing matched or the host gave no
  // list.
  return result.empty() ? "null" : result;
}

std::string CPlatformDelegate::getOnlineParam(const std::string& key) { return bridge().GetOnlineParam(key); }
std::string CPlatformDelegate::getDeviceIdentify() { return bridge().GetDeviceIdentify(); }
void CPlatformDelegate::onVibrate(int milliseconds) { bridge().vibrate(milliseconds); }
void CPlatformDelegate::onCancelVibrate() { bridge().cancelVibrate(); }

bool CPlatformDelegate::getEnableShake() const {
  return eng::SettingsStore::shared().getBool(kEnableShakeKey, false);
}

// doShake tests the field while getEnableShake reads the store, so both are written here to keep
// them equal.
void CPlatformDelegate::setEnableShake(bool enabled) {
  enableShake = enabled;
  eng::SettingsStore::shared().setBool(kEnableShakeKey, enabled);
}

void CPlatformDelegate::setVedioPlayEnd_callBack(std::function<void()> callback) {
  vedioPlayEndCallBack = std::move(callback);
}

// Leaves the call-back installed, so it runs at each reported video end until it is replaced,
// unlike the full-ad one below.
void CPlatformDelegate::doVedioPlayCallBack() {
  if (vedioPlayEndCallBack) vedioPlayEndCallBack();
}

void CPlatformDelegate::setFullAdClosedCallback(std::function<void()> callback) {
  fullAdClosedCallback = std::move(callback);
}

void CPlatformDelegate::onFullAdClose() {
  // Moved out first, so a callback that installs a new one for the next ad keeps it.
  std::function<void()> callback = std::move(fullAdClosedCallback);
  // A moved-from std::function may still hold something, so the slot is emptied explicitly; a
  // second close report with no new call-back then does nothing.
  fullAdClosedCallback = nullptr;
  if (callback) callback();
}

void CPlatformDelegate::onBannerShow() {
  bannerShown = true;
  // The key and the target identify this timer; bannerShowDelay_callBack uses the same pair to
  // remove it.
  eng::Director::shared().getScheduler().scheduleOnce([this](float dt) { bannerShowDelay_callBack(dt); }, this,
                                                      kBannerShowDelay, kBannerShowDelayKey);
}

void CPlatformDelegate::bannerShowDelay_callBack(float) {
  eng::Director::shared().getScheduler().unschedule(kBannerShowDelayKey, this);
  eng::NotificationCenter::shared().postNotification("BannerShow");
  eng::NotificationCenter::shared().postNotification("BannerShow2");
  // Read after the delay, so a setBannerVisible made during those 0.1 s counts. The flag is
  // already false here; the call serves to send the hide request to the host again, before the
  // call-back runs.
  if (!bannerVisible) setBannerVisible(false);
  runRetained(bannerShowCall);
}
