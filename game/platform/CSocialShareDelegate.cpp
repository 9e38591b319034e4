// Share calls: each one host method of the share class, skipped when the host lacks it.
#include "game/platform/CSocialShareDelegate.h"

#include "engine/core/Log.h"
#include "game/platform/HostRegistry.h"

namespace {

using Text = const std::string&;

constexpr int kFacebook = 1;
constexpr int kTwitter = 2;
constexpr int kSystemSheet = 3;

HostRegistry& host() { return HostRegistry::shared(); }

// Called whenever HostRegistry::call comes back empty. That happens when nothing is registered
// under the exact signature, and also when the method threw, in which case the registry has
// already logged the exception text.
void skipped(const std::string& classPath, const char* name) {
  eng::log("host method %s.%s not found; call skipped", classPath.c_str(), name);
}

}  // namespace

CSocialShareDelegate* CSocialShareDelegate::create() { return eng::createAutoreleased<CSocialShareDelegate>(); }

// The class path set here is part of the key of each lookup below, so it has to be in place before
// the first share call.
bool CSocialShareDelegate::init() {
  hostClassPath = hostclass::kSocialShareLibrary;
  return true;
}

void CSocialShareDelegate::facebookShare(const std::string& a, const std::string& b, const std::string& c,
                                         const std::string& d) {
  // The template argument spells the signature that is looked up: Text decays to std::string, so
  // four strings and no result make a key of their own. Changing a parameter type here without
  // changing the registration makes the lookup find nothing.
  if (!host().call<void(Text, Text, Text, Text)>(hostClassPath, "facebookShare", a, b, c, d)) {
    skipped(hostClassPath, "facebookShare");
  }
}

void CSocialShareDelegate::twitterShare(const std::string& a, const std::string& b, const std::string& c) {
  if (!host().call<void(Text, Text, Text)>(hostClassPath, "twitterShare", a, b, c)) {
    skipped(hostClassPath, "twitterShare");
  }
}

void CSocialShareDelegate::systemShare(const std::string& a, const std::string& b, const std::string& c) {
  if (!host().call<void(Text, Text, Text)>(hostClassPath, "systemShare", a, b, c)) {
    skipped(hostClassPath, "systemShare");
  }
}

// The texts are reordered for each host method, so the argument lists are not interchangeable.
// Facebook gets B, D, C, A; Twitter gets B, D, C and textA is dropped; the system sheet gets B, C,
// A and textD is dropped.
void CSocialShareDelegate::socialShare(const SocialShareInfo& info) {
  switch (info.platform) {
    case kFacebook: facebookShare(info.textB, info.textD, info.textC, info.textA); break;
    case kTwitter: twitterShare(info.textB, info.textD, info.textC); break;
    case kSystemSheet: systemShare(info.textB, info.textC, info.textA); break;
    default: eng::log("socialShare: unknown platform %d, nothing shared", info.platform); break;
  }
}

int CSocialShareDelegate::getSharePlatform() {
  auto platform = host().call<int()>(hostClassPath, "getSharePlatform");
  // Tests whether an answer came, not its value: a host that answers 0 is not logged, though the
  // caller sees 0 in both cases.
  if (!platform) skipped(hostClassPath, "getSharePlatform");
  return platform.value_or(0);
}

void CSocialShareDelegate::inviteFriend(const std::string& a, const std::string& b) {
  if (!host().call<void(Text, Text)>(hostClassPath, "inviteFriend", a, b)) skipped(hostClassPath, "inviteFriend");
}

void CSocialShareDelegate::alert(const std::string& text) {
  if (!host().call<void(Text)>(hostClassPath, "alert", text)) skipped(hostClassPath, "alert");
}

void CSocialShareDelegate::doFeedback() {
  if (!host().call<void()>(hostClassPath, "feedback")) skipped(hostClassPath, "feedback");
}

void CSocialShareDelegate::onShareSuccess() {
  // Runs a copy, so a callback that replaces or clears the slot does not destroy the function
  // while it is executing.
  std::function<void()> callback = shareSuccessCallback;
  if (callback) callback();
}

void CSocialShareDelegate::onShareError(const char* message) {
  std::function<void(const char*)> callback = shareErrorCallback;
  // A null message becomes an empty text, so listeners may treat the pointer as a valid C string.
  if (callback) callback(message ? message : "");
}

void CSocialShareDelegate::onInviteSuccess() {
  std::function<void()> callback = inviteSuccessCallback;
  if (callback) callback();
}
