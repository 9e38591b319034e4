// The toolkit's button: a normal and a pressed look (images, nodes or plain colours), optional titles on
// each, and a retained call-back action run on a tap. Its position is its centre.
#pragma once

#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Color.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace eng {
class Label;
}
class zubControlButton;

class zubUIButton : public eng::Node {
 public:
  // Images through zub_CreateSprite; an empty pressed image repeats the normal one, and so does an empty
  // pressed title image. Title images are optional.
  static zubUIButton* create(const std::string& normalImage, const std::string& pressedImage = "",
                             const std::string& normalTitleImage = "", const std::string& pressedTitleImage = "");
  // The nodes become the states; the text becomes a label (shared style) on each of them.
  static zubUIButton* create(eng::Node* normalNode, eng::Node* pressedNode, const std::string& title);
  // The third node is the pressed state's title; the normal state has none.
  static zubUIButton* create(eng::Node* normalNode, eng::Node* pressedNode, eng::Node* pressedTitleNode);
  // Title labels in the shared style, drawn with the given font file.
  static zubUIButton* createWithFntTitle(const std::string& normalImage, const std::string& pressedImage,
                                         const std::string& title, const std::string& fontFile);
  // Plain coloured states of that size.
  static zubUIButton* create(const eng::Color4B& normalColor, const eng::Color4B& pressedColor,
                             const eng::Size& size, const std::string& title);

  zubUIButton();
  bool init(eng::Node* normalNode, eng::Node* pressedNode, eng::Node* normalTitle, eng::Node* pressedTitle);

  // The node the call-back receives; this button by default. Not retained.
  virtual eng::Node* getCallbackTarget() const { return callbackTarget; }
  virtual void setCallbackTarget(eng::Node* target) { callbackTarget = target; }
  // Retained call-back property: the setter retains the new action and releases the old one.
  virtual eng::CallFunc* getEndTouchCallback() const { return endTouchCallback.get(); }
  virtual void setEndTouchCallback(eng::CallFunc* callback) { endTouchCallback.reset(callback); }
  void setTouchEndCallback(eng::CallFunc* callback) { setEndTouchCallback(callback); }
  virtual bool getPlayTouchSound() const { return playTouchSound; }
  virtual void setPlayTouchSound(bool play) { playTouchSound = play; }

  void setEnable(bool enabled);
  void setZoomOnTouchDown(bool zoom);

  eng::Node* getNormalNode() const { return normalNode; }
  eng::Node* getDownNode() const { return pressedNode; }
  eng::Node* getNormalTitle() const { return normalTitle; }
  eng::Node* getDownTitle() const { return pressedTitle; }
  eng::Label* getNormalTitleLabel() const;
  eng::Label* getDownTitleLabel() const;
  // In the state node's own space.
  void setNormalTitlePosition(const eng::Vec2& position);
  void setDownTitlePosition(const eng::Vec2& position);
  zubControlButton* getControl() const { return control; }

  // The class-wide tap sound; empty for none.
  static void setTouchMusic(const std::string& name) { m_touchMusic = name; }
  static const std::string& getTouchMusic() { return m_touchMusic; }

  void onExit() override;

 private:
  void tapped();

  eng::Node* callbackTarget = nullptr;  // this button unless set
  eng::RefPtr<eng::CallFunc> endTouchCallback;
  bool playTouchSound = true;
  eng::Node* normalNode = nullptr;    // children of the control
  eng::Node* pressedNode = nullptr;
  eng::Node* normalTitle = nullptr;   // children of their state node, or null
  eng::Node* pressedTitle = nullptr;
  zubControlButton* control = nullptr;  // a child

  static inline std::string m_touchMusic;
};
