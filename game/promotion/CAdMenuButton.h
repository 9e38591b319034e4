// The promotion menu button: asks for the full-screen promotion list, opens the pop-up once by itself when
// the list's icons are ready, and again on each tap while a list is at hand. The node it shows pop-ups on is
// not retained: it must outlive the button. Main thread only.
#pragma once

#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

class zubUISpriteEx;

class CAdMenuButton : public eng::Node {
 public:
  static constexpr int kPopViewTag = 1000;

  // An empty pressed image makes the image zoom on touch instead.
  static CAdMenuButton* create(const std::string& normalImage, const std::string& pressedImage);
  CAdMenuButton() = default;
  ~CAdMenuButton() override;
  bool init(const std::string& normalImage, const std::string& pressedImage);

  // The button takes the image's size, with the image centred in it.
  void updateBtnImage(const std::string& normalImage, const std::string& pressedImage);
  // Remembers parent when one is given, then opens the pop-up if a list is ready and asks for a fresh one.
  void showAd(eng::Node* parent);
  // The manager's down-finished call and the tap both come here.
  void _onAdDownFinished();

  zubUISpriteEx* getBtnImage() const { return btnImage; }
  eng::Node* getPopParent() const { return popParent; }

 private:
  eng::Node* popParent = nullptr;        // not retained
  zubUISpriteEx* btnImage = nullptr;     // a child
  eng::RefPtr<eng::CallFunc> downFinishedCall;  // what this button handed the manager, to take only it back
};
