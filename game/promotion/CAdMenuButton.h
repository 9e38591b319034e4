// The promotion menu button: asks for the full-screen promotion list, opens the pop-up once by itself when
// the list's icons are ready, and again on each tap while a list is at hand. A list with no ready game is
// asked for again only after a growing delay, so a service with nothing to show is never flooded. The node
// it shows pop-ups on is not retained: it must outlive the button. Main thread only.
#pragma once

#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

class zubUISpriteEx;

class CAdMenuButton : public eng::Node {
 public:
  static constexpr int kPopViewTag = 1000;
  // The automatic retries after a list without a ready game: the first this long after it, each later one
  // twice as long after the one before, never longer than the last figure.
  static constexpr float kFirstRetrySeconds = 2;
  static constexpr float kLongestRetrySeconds = 300;
  static constexpr const char* kRetryKey = "promotionRetry";

  // An empty pressed image makes the image zoom on touch instead.
  static CAdMenuButton* create(const std::string& normalImage, const std::string& pressedImage);
  CAdMenuButton() = default;
  ~CAdMenuButton() override;
  bool init(const std::string& normalImage, const std::string& pressedImage);

  // The button takes the image's size, with the image centred in it.
  void updateBtnImage(const std::string& normalImage, const std::string& pressedImage);
  // Remembers parent when one is given, then opens the pop-up if a list is ready and asks for a fresh one.
  void showAd(eng::Node* parent);
  // The tap comes here: opens the pop-up if a list is ready and asks for a fresh one, once per press.
  void _onAdDownFinished();
  // The manager's down-finished call: a list's icons are on disk. The first ready list opens the pop-up by
  // itself; a list without a ready game schedules the next automatic retry.
  void onListReady();
  // How long the next automatic retry waits.
  float getRetryDelay() const { return retryDelay; }

  zubUISpriteEx* getBtnImage() const { return btnImage; }
  eng::Node* getPopParent() const { return popParent; }

 private:
  bool openPopIfReady();
  void requestList();

  eng::Node* popParent = nullptr;        // not retained
  float retryDelay = kFirstRetrySeconds;
  zubUISpriteEx* btnImage = nullptr;     // a child
  eng::RefPtr<eng::CallFunc> downFinishedCall;  // what this button handed the manager, to take only it back
};
