// The button control's states and touch tracking.
#include "game/guilib/Classes/gui/zubControlButton.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "game/guilib/Classes/gui/zubNodeHelper.h"

namespace {

// Tracks a touch on a button and shows one of two child nodes to match. The listener, present
// between onEnter() and onExit(), accepts a touch that starts inside, flips the look as the finger
// crosses the edge, and calls the handler on release. The tracking flag says that an accepted
// touch is still under way, while highlighted says that the finger is inside; the look follows
// highlighted alone.
constexpr float kPressedScale = 1.1f;

void centreIn(eng::Node* child, eng::Node* parent) {
  // A node that ignores its anchor would be placed by its corner and sit off centre.
  child->setIgnoreAnchorPointForPosition(false);
  child->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  zub_ToNodeCenter(child, parent);
}

}  // namespace

zubControlButton* zubControlButton::create(eng::Node* normalNode, eng::Node* pressedNode) {
  return eng::createAutoreleased<zubControlButton>(normalNode, pressedNode);
}

bool zubControlButton::init(eng::Node* normal, eng::Node* pressed) {
  if (!Node::init() || !normal) return false;
  normalNode = normal;
  // One node given for both states counts as having no pressed node; otherwise hiding the pressed
  // one would hide the button.
  pressedNode = pressed == normal ? nullptr : pressed;
  // Set before centring, which works from the parent's size: 100 by 40 puts both nodes at (50,
  // 20).
  setContentSize(normal->getContentSize());
  setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  centreIn(normalNode, this);
  addChild(normalNode);
  if (pressedNode) {
    centreIn(pressedNode, this);
    pressedNode->setVisible(false);
    addChild(pressedNode);
  }
  return true;
}

zubControlButton::~zubControlButton() { stopListening(); }

void zubControlButton::setEnabled(bool on) {
  enabled = on;
  // Ends a touch under way too, so its release reports nothing.
  if (!on) clearPressed();
}

void zubControlButton::clearPressed() {
  tracking = false;
  setHighlighted(false);
  // Needed when zoom was switched off during a press: setHighlighted() then leaves the scale at
  // 1.1.
  setScale(1.0f);
}

void zubControlButton::setHighlighted(bool on) {
  highlighted = on;
  if (pressedNode) {
    pressedNode->setVisible(on);
    normalNode->setVisible(!on);
  }
  if (zoomOnTouchDown) setScale(on ? kPressedScale : 1.0f);
}

bool zubControlButton::containsWorldPoint(const eng::Vec2& location) const {
  const eng::Size& size = getContentSize();
  return eng::Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(location));
}

void zubControlButton::onEnter() {
  eng::Node::onEnter();
  listen();
}

void zubControlButton::onExit() {
  stopListening();
  eng::Node::onExit();
}

void zubControlButton::listen() {
  if (listener) return;
  listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
    if (!enabled || !isVisibleInScene(this) || !containsWorldPoint(touch->getLocation())) return false;
    tracking = true;
    setHighlighted(true);
    return true;
  };
  listener->onTouchMoved = [this](eng::Touch* touch, eng::Event*) {
    if (!tracking) return;
    const bool in = containsWorldPoint(touch->getLocation());
    if (in != highlighted) setHighlighted(in);
  };
  listener->onTouchEnded = [this](eng::Touch* touch, eng::Event*) {
    if (!tracking) return;
    tracking = false;
    setHighlighted(false);
    // Measured before the report: the handler may remove this control.
    const bool releasedInside = enabled && containsWorldPoint(touch->getLocation());
    if (releasedInside && touchUpInside) {
      eng::RefPtr<zubControlButton> keep(this);
      // A copy, because the handler may replace touchUpInside while it runs.
      std::function<void()> handler = touchUpInside;
      handler();
    }
  };
  listener->onTouchCancelled = [this](eng::Touch*, eng::Event*) { clearPressed(); };
  eng::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void zubControlButton::stopListening() {
  if (!listener) return;
  eng::Director::shared().getEventDispatcher().removeEventListener(listener);
  listener = nullptr;
}
