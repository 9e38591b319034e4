// A handle on the host's social sharing. No shared instance: whoever needs one creates it. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"

// What socialShare sends; the meaning of the four texts is the host's.
struct SocialShareInfo {
  std::string textA;
  std::string textB;
  std::string textC;
  std::string textD;
  int platform = 0;  // 1 Facebook, 2 Twitter, 3 the system share sheet
};

class CSocialShareDelegate : public eng::Ref {
 public:
  static CSocialShareDelegate* create();
  bool init();

  void facebookShare(const std::string& a, const std::string& b, const std::string& c, const std::string& d);
  void twitterShare(const std::string& a, const std::string& b, const std::string& c);
  void systemShare(const std::string& a, const std::string& b, const std::string& c);
  // Picks the host method by the platform code; any other code does nothing.
  void socialShare(const SocialShareInfo& info);
  int getSharePlatform();  // 0 when the host has no such method
  void inviteFriend(const std::string& a, const std::string& b);
  void alert(const std::string& text);
  void doFeedback();

  void setShareSuccessCallback(std::function<void()> callback) { shareSuccessCallback = std::move(callback); }
  void setShareErrorCallback(std::function<void(const char*)> callback) { shareErrorCallback = std::move(callback); }
  void setInviteSuccessCallback(std::function<void()> callback) { inviteSuccessCallback = std::move(callback); }
  void onShareSuccess();
  void onShareError(const char* message);
  void onInviteSuccess();

  const std::string& getHostClassPath() const { return hostClassPath; }

  CSocialShareDelegate() = default;
  ~CSocialShareDelegate() override = default;

 private:
  std::function<void()> shareSuccessCallback;
  std::function<void(const char*)> shareErrorCallback;
  std::function<void()> inviteSuccessCallback;
  std::string hostClassPath;
};
