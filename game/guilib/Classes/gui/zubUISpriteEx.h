// The toolkit's touchable sprite: a sprite that reports touch begin and a tap (touch released inside, without
// a fast drag) through retained call-back actions, with an optional pressed frame, zoom, label and sound.
#pragma once

#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Ref.h"
#include "engine/core/Sprite.h"

namespace eng {
class EventListener;
class Label;
class Touch;
}  // namespace eng

class zubUISpriteEx : public eng::Sprite {
 public:
  enum ListenerMode { LISTENER_ONE_BY_ONE = 0, LISTENER_ALL_AT_ONCE = 1 };

  // Without zoom on touch: an empty sprite; normal and pressed frame names; a frame by name; a frame.
  static zubUISpriteEx* create();
  static zubUISpriteEx* create(const std::string& normalFrame, const std::string& pressedFrame);
  static zubUISpriteEx* createWithSpriteFrameName(const std::string& frameName);
  static zubUISpriteEx* createWithSpriteFrame(eng::SpriteFrame* frame);
  // With zoom on touch: a frame or image file (through zub_GetSpriteFrame; it becomes the normal frame);
  // that image with node centred on it; an empty sprite of node's size holding it centred; a label.
  static zubUISpriteEx* create(const std::string& image);
  static zubUISpriteEx* create(const std::string& image, eng::Node* node);
  static zubUISpriteEx* createWitNode(eng::Node* node);
  static zubUISpriteEx* createWithString(const std::string& text);

  zubUISpriteEx();
  ~zubUISpriteEx() override;

  // The node the call-backs receive; this sprite by default. Not retained.
  virtual eng::Node* getCallbackTarget() const { return callbackTarget; }
  virtual void setCallbackTarget(eng::Node* target) { callbackTarget = target; }
  // Retained call-back properties: the setter retains the new action and releases the old one.
  virtual eng::CallFunc* getBeginTouchCallback() const { return beginTouchCallback.get(); }
  virtual void setBeginTouchCallback(eng::CallFunc* callback) { beginTouchCallback.reset(callback); }
  virtual eng::CallFunc* getEndTouchCallback() const { return endTouchCallback.get(); }
  virtual void setEndTouchCallback(eng::CallFunc* callback) { endTouchCallback.reset(callback); }

  // Both take effect on the listener at once.
  virtual bool getSwallowTouches() const { return swallowTouches; }
  virtual void setSwallowTouches(bool swallow);
  virtual int getListenerMode() const { return listenerMode; }
  virtual void setListenerMode(int mode);
  virtual bool getZoomOnTouch() const { return zoomOnTouch; }
  virtual void setZoomOnTouch(bool zoom) { zoomOnTouch = zoom; }
  virtual float getZoomAmount() const { return zoomAmount; }
  virtual void setZoomAmount(float amount) { zoomAmount = amount; }
  virtual bool getTouchEnable() const { return touchEnabled; }
  // Drops the current listener and, when enabling, listens again with a new one.
  virtual void setTouchEnable(bool enabled);
  virtual bool getPlayTouchSound() const { return playTouchSound; }
  virtual void setPlayTouchSound(bool play) { playTouchSound = play; }
  // This sprite's own tap sound; empty uses the class-wide one.
  virtual const std::string& getOwnTouchMusic() const { return ownTouchMusic; }
  virtual void setOwnTouchMusic(const std::string& name) { ownTouchMusic = name; }
  // A drag faster than this many points in one move is not a tap.
  virtual int getMoveThreshold() const { return moveThreshold; }
  virtual void setMoveThreshold(int points) { moveThreshold = points; }
  // How far the touch area reaches past the content: origin.x left, origin.y bottom, size.width right,
  // size.height top.
  virtual const eng::Rect& getTouchMargin() const { return touchMargin; }
  virtual void setTouchMargin(const eng::Rect& margin) { touchMargin = margin; }
  virtual bool getListenerEnabled() const { return listenerEnabled; }
  virtual void setListenerEnabled(bool enabled);
  virtual const std::string& getNormalFrameName() const { return normalFrameName; }
  virtual const std::string& getDownFrameName() const { return pressedFrameName; }
  virtual float getBaseScale() const { return baseScale; }

  // Shows that frame (a cached frame or an image file) and remembers it as the normal look.
  void setNormalSpriteFrame(const std::string& name);
  // The look while pressed; empty for none.
  void setDownSpriteFrame(const std::string& name) { pressedFrameName = name; }
  // A centred label in the shared style, made on first use.
  void setString(const std::string& text);
  eng::Label* getStringLabel() const { return textLabel; }
  // The grey look (a shader of its own), on this sprite and, when asked, its sprite children.
  void setEnableGray(bool gray, bool withChildren = false);
  bool isGray() const { return gray; }
  // Also the scale the zoom returns to.
  void setScale(float scale);
  void setScale(float scaleX, float scaleY) { eng::Sprite::setScale(scaleX, scaleY); }

  // The class-wide tap sound, for every sprite without its own; empty for none.
  static void setTouchMusic(const std::string& name) { m_touchMusic = name; }
  static const std::string& getTouchMusic() { return m_touchMusic; }

  // The touch area in this sprite's own space (content plus margin).
  eng::Rect touchArea() const;
  bool isPressed() const { return inside; }

  void onEnter() override;
  void onExit() override;

 protected:
  bool initWithImage(const std::string& image);
  bool initAroundNode(eng::Node* node);
  void centreChild(eng::Node* child);

  bool touchBegan(const eng::Vec2& location);
  void touchMoved(const eng::Vec2& previous, const eng::Vec2& location);
  void touchEnded(const eng::Vec2& location, bool cancelled);

 private:
  void listen();
  void stopListening();
  void zoomTo(float scale);
  bool containsWorldPoint(const eng::Vec2& location) const;

  eng::Node* callbackTarget = nullptr;  // this sprite unless set
  eng::RefPtr<eng::CallFunc> beginTouchCallback;
  eng::RefPtr<eng::CallFunc> endTouchCallback;
  bool swallowTouches = true;
  int listenerMode = LISTENER_ONE_BY_ONE;
  bool zoomOnTouch = false;
  float zoomAmount = 0.2f;
  bool touchEnabled = true;
  bool playTouchSound = true;
  std::string ownTouchMusic;
  int moveThreshold = 30;
  eng::Rect touchMargin;
  bool listenerEnabled = true;
  eng::EventListener* listener = nullptr;  // held by the dispatcher while registered
  std::string normalFrameName;
  std::string pressedFrameName;
  eng::Label* textLabel = nullptr;  // a child
  float baseScale = 1.0f;
  bool gray = false;
  bool moved = false;
  bool pressedLook = false;
  bool inside = false;

  static inline std::string m_touchMusic;
};
