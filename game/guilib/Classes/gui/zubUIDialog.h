// The toolkit's modal dialog: a full-window tinted layer that takes every touch while it is visible, with a
// nine-slice panel that pops in on show and shrinks out on hide. Derive from it for concrete dialogs.
#pragma once

#include <string>

#include "engine/core/Action.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace eng {
class Event;
class EventListenerTouchOneByOne;
class Scale9Sprite;
class Touch;
}  // namespace eng

class zubUIDialog : public eng::LayerColor {
 public:
  static constexpr int kDefaultZOrder = 500;
  static constexpr eng::Color4B kDefaultTint{0, 0, 0, 170};

  // An empty image gives an empty panel.
  static zubUIDialog* create(const std::string& backgroundImage = "", const eng::Color4B& tint = kDefaultTint);
  zubUIDialog() = default;
  ~zubUIDialog() override;
  bool init() override { return initWithBackground("", kDefaultTint); }
  // Tints the layer, makes the panel and centres it on the window. True.
  virtual bool initWithBackground(const std::string& image, const eng::Color4B& tint);

  // Re-attaches the dialog (to the running scene when parent is null) at its z-order, with the pop-in.
  virtual void show(eng::Node* parent);
  // Shrinks the panel out and then removes the dialog; at once when not animated.
  virtual void hide();
  // Retained action properties: the setter retains the new action and releases the old one. A show action
  // replaces the pop-in (run on the panel, as a copy); a hide action replaces the shrink.
  virtual eng::FiniteTimeAction* getShowAct() const { return showAct.get(); }
  virtual void setShowAct(eng::FiniteTimeAction* action) { showAct.reset(action); }
  virtual eng::FiniteTimeAction* getHideAct() const { return hideAct.get(); }
  virtual void setHideAct(eng::FiniteTimeAction* action) { hideAct.reset(action); }
  // Removes the dialog from its parent, cleaning up when cleanup-on-remove is set.
  virtual void onHideActionEnd();

  virtual bool getHideOnTouch() const { return hideOnTouch; }
  virtual void setHideOnTouch(bool hide) { hideOnTouch = hide; }
  virtual bool getCleanupOnRemove() const { return cleanupOnRemove; }
  virtual void setCleanupOnRemove(bool cleanup) { cleanupOnRemove = cleanup; }
  virtual bool getAnimated() const { return animated; }
  virtual void setAnimated(bool on) { animated = on; }
  virtual float getBackgroundScale() const { return backgroundScale; }
  virtual void setBackgroundScale(float scale) { backgroundScale = scale; }
  virtual int getZOrder() const { return zOrder; }
  virtual void setZOrder(int z) { zOrder = z; }
  virtual float getPopAmount() const { return popAmount; }
  virtual void setPopAmount(float amount) { popAmount = amount; }
  // The tint the layer takes at the next show.
  void setBgColor(const eng::Color4B& tint) { tintColor = tint; }
  const eng::Color4B& getBgColor() const { return tintColor; }

  void setBackgroundSize(float width, float height);
  eng::Scale9Sprite* getBackground() const { return background; }
  // The panel's size (0 × 0 without one).
  eng::Size getBackgroundSize() const;
  // The node the dialog was last shown on; not retained, so only meaningful while it is shown.
  eng::Node* getShownParent() const { return shownParent; }

  // Move the panel when there is one, else the layer.
  using eng::LayerColor::setPosition;
  void setPosition(float x, float y);
  const eng::Vec2& getPosition() const;

  void onEnter() override;
  void onExit() override;
  // The modal touch handling: every touch is taken while the dialog is visible; one that ends hides the
  // dialog when hide-on-touch is set.
  virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
  virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
  virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

 protected:
  void applyTint();

 private:
  void stopListening();

  bool hideOnTouch = false;
  bool cleanupOnRemove = false;
  bool animated = true;
  float backgroundScale = 1.0f;
  int zOrder = kDefaultZOrder;
  float popAmount = 0.05f;
  eng::RefPtr<eng::FiniteTimeAction> showAct;
  eng::RefPtr<eng::FiniteTimeAction> hideAct;
  eng::Scale9Sprite* background = nullptr;  // a child
  eng::Node* shownParent = nullptr;
  eng::Color4B tintColor = kDefaultTint;
  eng::EventListenerTouchOneByOne* listener = nullptr;  // held by the dispatcher while registered
};
