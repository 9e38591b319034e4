// Every operation here is one host call through the call helper, except vibrate, cancelVibrate and copyToPhoto,
// which look their method up in the function class directly (no message box when missing).
#include "game/platform/CAndroidIosDelegate.h"

#include "engine/core/Log.h"
#include "game/platform/CJavaHelper.h"
#include "game/platform/CPlatformDelegate.h"
#include "game/platform/HostRegistry.h"

namespace {

// Turns each platform operation into a call of the host method of the same name, mostly through
// the shared call helper, whose member functions fix the signature. The helper sends the call to
// the class path it holds, which the platform facade sets in its constructor, so the facade has to
// be built before these calls can find their methods. The last two methods run the other way and
// hand the host's reports to the facade.
CJavaHelper& helper() { return *CSingleton<CJavaHelper>::getInstance(); }

}  // namespace

void CAndroidIosDelegate::showAppWall() { helper().callStaticVoidVoidFunction("showAppWall"); }
void CAndroidIosDelegate::doRate() { helper().callStaticVoidVoidFunction("doRate"); }
// Shares its method name with CAdsDelegate::startLoadAds, but goes to the helper's class and not
// to the rewarded-video class.
void CAndroidIosDelegate::startLoadAds() { helper().callStaticVoidVoidFunction("startLoadAds"); }
void CAndroidIosDelegate::doShowVedioAd() { helper().callStaticVoidVoidFunction("doShowVedioAd"); }
void CAndroidIosDelegate::doRequestFullAd() { helper().callStaticVoidVoidFunction("doRequestFullAd"); }
void CAndroidIosDelegate::doSendEmail() { helper().callStaticVoidVoidFunction("doSendEmail"); }

void CAndroidIosDelegate::cancelVibrate() {
  if (!HostRegistry::shared().call<void()>(hostclass::kFunctionLibrary, "cancelVibrate")) {
    eng::log("host method cancelVibrate not found; call skipped");
  }
}

void CAndroidIosDelegate::doShowFullAd(bool value) { helper().callStaticVoidBoolFunction("doShowFullAd", value); }
void CAndroidIosDelegate::setBannerIsTop(bool top) { helper().callStaticVoidBoolFunction("setBannerIsTop", top); }
void CAndroidIosDelegate::setBannerVisible(bool visible) {
  helper().callStaticVoidBoolFunction("setBannerVisible", visible);
}
void CAndroidIosDelegate::setHalfBannerAdVisiable(bool visible) {
  helper().callStaticVoidBoolFunction("setHalfBannerAdVisiable", visible);
}

// When the host lacks this method a message box appears besides the log line, because the helper's
// int call shows one; doShake below behaves the same way.
void CAndroidIosDelegate::setHorizontalAlignment(int alignment) {
  helper().callStaticVoidIntFunction("setHorizontalAlignment", alignment);
}
void CAndroidIosDelegate::doShake(int strength) { helper().callStaticVoidIntFunction("doShake", strength); }

void CAndroidIosDelegate::vibrate(int milliseconds) {
  // Naming the function class here makes the call independent of the class path the helper holds.
  // A missing method is only logged, unlike in doShake, which also passes one int.
  if (!HostRegistry::shared().call<void(int)>(hostclass::kFunctionLibrary, "vibrate", milliseconds)) {
    eng::log("host method vibrate not found; call skipped");
  }
}

// False means either that the host said no or that it has no such method; only the log tells them
// apart. The two checks below share this, and getBannerHeight answers 0.0 for a missing method.
bool CAndroidIosDelegate::canShowVedioAd() { return helper().callStaticBoolVoidFunction("canShowVedioAd"); }
bool CAndroidIosDelegate::isBannerAdLoaded() { return helper().callStaticBoolVoidFunction("isBannerAdLoaded"); }
bool CAndroidIosDelegate::isFullAdFinished() { return helper().callStaticBoolVoidFunction("isFullAdFinished"); }
float CAndroidIosDelegate::getBannerHeight() { return helper().callStaticFloatVoidFunction("getBannerHeight"); }

void CAndroidIosDelegate::alert(const std::string& text) { helper().callStaticVoidStringFunction("alert", text); }
void CAndroidIosDelegate::doEventByName(const std::string& name) {
  helper().callStaticVoidStringFunction("doEventByName", name);
}
// Of the event calls, this is the one whose missing method also opens a message box.
void CAndroidIosDelegate::doEventVaule(const std::string& name, int value) {
  helper().callStaticVoidString_IntFunction("doEventVaule", name, value);
}
void CAndroidIosDelegate::doEventPageStart(const std::string& page) {
  helper().callStaticVoidStringFunction("doEventPageStart", page);
}
void CAndroidIosDelegate::doEventPageEnd(const std::string& page) {
  helper().callStaticVoidStringFunction("doEventPageEnd", page);
}
void CAndroidIosDelegate::doOpenStoreUrl(const std::string& url) {
  helper().callStaticVoidStringFunction("doOpenStoreUrl", url);
}
void CAndroidIosDelegate::doOpenStoreUrlForLarkspin(const std::string& url) {
  helper().callStaticVoidStringFunction("doOpenStoreUrlForLarkspin", url);
}
void CAndroidIosDelegate::doListDeveloperApps(const std::string& developer) {
  helper().callStaticVoidStringFunction("doListDeveloperApps", developer);
}
void CAndroidIosDelegate::openWebUrl(const std::string& url) {
  helper().callStaticVoidStringFunction("openWebUrl", url);
}
void CAndroidIosDelegate::doShareImage(const std::string& a, const std::string& b, const std::string& c) {
  helper().callStaticVoidString3Function("doShareImage", a, b, c);
}

bool CAndroidIosDelegate::copyToPhoto(const std::string& path, const std::string& name) {
  using Text = const std::string&;
  auto stored = HostRegistry::shared().call<bool(Text, Text)>(hostclass::kFunctionLibrary, "copyToPhoto", path, name);
  // Tests whether the method was found, not what it answered: a host that answers false is not
  // logged, and the caller gets false in both cases.
  if (!stored) eng::log("host method copyToPhoto not found; call skipped");
  return stored.value_or(false);
}

std::string CAndroidIosDelegate::GetInstallApps() { return helper().callStaticStringVoidFunction("GetInstallApps"); }
std::string CAndroidIosDelegate::GetDeviceIdentify() {
  return helper().callStaticStringVoidFunction("GetDeviceIdentify");
}
std::string CAndroidIosDelegate::GetOnlineParam(const std::string& key) {
  return helper().callStaticString_StringFunction("GetOnlineParam", key);
}

// Sets the facade's flag and starts its 0.1 s delay; the notifications and the banner call-back
// follow when that ends.
void CAndroidIosDelegate::onBannerShow() { CPlatformDelegate::getInstance()->onBannerShow(); }
void CAndroidIosDelegate::onVedioAdEnd() { CPlatformDelegate::getInstance()->doVedioPlayCallBack(); }
