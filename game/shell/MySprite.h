// The game's button: a sprite that shows a press effect while touched and, on release inside it, plays the
// click sound and calls its callback. Optional icon and caption on top; a grey look for unavailable buttons.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Sprite.h"

namespace eng {
class EventListenerTouchOneByOne;
class Label;
class Touch;
}  // namespace eng

enum EClickEffect : int {
  Tint = 0,      // grey while pressed
  Shrink = 1,    // scale 0.9 while pressed
  Grow = 2,      // scale 1.1 while pressed
  NoEffect = 3,  // no change
};

class MySprite : public eng::Sprite {
 public:
  using Callback = std::function<void(eng::Node* sender)>;

  // Null when the image file or the frame does not exist.
  static MySprite* create(const std::string& file, const Callback& callback, EClickEffect effect);
  static MySprite* createWithSpriteFrameName(const std::string& frameName, const Callback& callback,
                                             EClickEffect effect);
  ~MySprite() override;

  using eng::Sprite::init;
  virtual bool init(const char* file);
  virtual EClickEffect getClickEffect() const { return clickEffect; }
  virtual void setClickEffect(EClickEffect effect) { clickEffect = effect; }

  // The icon sprite is made on the first call (centred at the fractions px, py of the button); later calls
  // change its frame when the frame exists.
  void setIcon(const std::string& frameName, float px, float py);
  // The caption label is made on the first call; later calls change its text only.
  void setTitle(const std::string& text, float px, float py);
  eng::Sprite* getIcon() const { return icon; }
  eng::Label* getTitle() const { return title; }
  // Shrinks the title, if it is wider, to `roomOfWidth` of the button's width (long words in some languages).
  void fitTitle(float roomOfWidth);

  // Grey shader on the button and its icon, grey caption text; off restores the standard look.
  void setGray(bool flag);
  bool isGray() const { return gray; }

  void setEnabled(bool enabled) { this->enabled = enabled; }
  bool isEnabled() const { return enabled; }
  bool isControlEnabled() const override { return enabled; }
  // A hidden button is also disabled, so it never reacts.
  void setVisible(bool visible) override;

  void selected() { isSelectedFlag = true; }
  void unselected() { isSelectedFlag = false; }
  bool isSelected() const { return isSelectedFlag; }
  void setCallback(const Callback& callback) { this->callback = callback; }
  // From now on the callback fires when the finger goes down instead of when it lifts.
  void setCalledBegin() { calledBegin = true; }
  bool getCalledBegin() const { return calledBegin; }
  void setAudioShowForcily(bool forced) { audioShowForcily = forced; }
  void setAudioHideForcily(bool hidden) { audioHideForcily = hidden; }

  // The button's rectangle in its parent's space (unscaled).
  eng::Rect rect() const;
  // The click: the button sound (unless hidden), then the callback. Nothing while disabled or without one.
  void activate(float unused = 0);

  void onEnter() override;
  void onExit() override;

 private:
  bool initWithFrameName(const std::string& frameName);
  void setUp(const Callback& callback, EClickEffect effect);
  void attachTouchListener();
  bool shownInTree() const;
  bool containsTouch(const eng::Touch* touch) const;
  void showPressed();
  void showNormal();

  EClickEffect clickEffect = Grow;
  bool isSelectedFlag = false;  // the field the selection calls keep
  bool enabled = true;
  bool calledBegin = false;
  bool audioShowForcily = false;
  bool audioHideForcily = false;
  bool movedOut = false;
  Callback callback;
  eng::EventListenerTouchOneByOne* touchListener = nullptr;  // retained
  eng::Sprite* icon = nullptr;                               // a child, not owned
  eng::Label* title = nullptr;                               // a child, not owned
  bool gray = false;
};

// A Grow button named `name`: from the frame of that name when the frame cache has it, else from the image
// file; null for an empty name or when neither exists.
MySprite* zub_CreateMySprite(const std::string& name, const MySprite::Callback& callback);
