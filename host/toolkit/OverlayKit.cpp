// Overlay building blocks.
#include "host/toolkit/OverlayKit.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/text/Label.h"
#include "host/toolkit/HostOverlay.h"

namespace host::toolkit {

// Builds overlays out of engine nodes and routes touches and keys to them. Panels, texts and
// buttons are created, named and attached to a parent, and those names later serve as the keys for
// finding a child and for deriving its control id. An overlay's children therefore have to be in
// place before captureTouches runs. Touch and key listeners are both registered with their owner
// node, while topmostKeyOverlay reads the flag that captureKeys sets on it.
eng::Node& overlayRoot() { return *eng::Director::shared().getOverlayRoot(); }

eng::LayerColor* addPanel(eng::Node* parent, const eng::Rect& rect, const eng::Color4B& colour,
                          const std::string& name) {
  eng::LayerColor* panel = eng::LayerColor::create(colour);
  if (!panel) return nullptr;
  panel->setContentSize(rect.size);
  panel->setPosition(rect.origin);
  if (!name.empty()) panel->setName(name);
  parent->addChild(panel);
  return panel;
}

eng::Label* addText(eng::Node* parent, const std::string& text, float size, const eng::Vec2& centre,
                    const std::string& name) {
  eng::Label* label = eng::Label::createWithSystemFont(text, "Arial", size);
  if (!label) return nullptr;
  label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  label->setPosition(centre);
  if (!name.empty()) label->setName(name);
  parent->addChild(label);
  return label;
}

eng::LayerColor* addButton(eng::Node* parent, const std::string& caption, const eng::Rect& rect,
                           const std::string& name) {
  eng::LayerColor* button = addPanel(parent, rect, eng::Color4B{70, 80, 110, 255}, name);
  if (!button) return nullptr;
  // The centre is in the button's own space, so a 180 by 80 button gets its caption at (90, 40)
  // with size 36. If no label can be made, the button is still returned, just without a caption.
  addText(button, caption, rect.size.height * 0.45f, eng::Vec2(rect.size.width / 2, rect.size.height / 2),
          "caption");
  return button;
}

// The node must not be null: the loop would merely end at once, but the conversion after it
// dereferences the node.
bool hits(const eng::Node* node, const eng::Vec2& worldPoint) {
  // A node keeps its own visible flag when a parent is hidden, so the whole chain is checked.
  for (const eng::Node* n = node; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  const eng::Vec2 local = node->convertToNodeSpace(worldPoint);
  const eng::Size& size = node->getContentSize();
  return eng::Rect(0, 0, size.width, size.height).containsPoint(local);
}

namespace {

// "closeButton" in the overlay "leaderboards" is the control "leaderboards.close"; tabs keep their names.
void nameControls(eng::Node* node, const std::string& overlay) {
  for (eng::Node* child : node->getChildren()) {
    std::string name = child->getName();
    const std::string suffix = "Button";
    // The strict comparison leaves out a child named exactly "Button", which would otherwise get
    // an id ending in a bare dot.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      child->setControlId(overlay + "." + name.substr(0, name.size() - suffix.size()));
    } else if (name.rfind("tab:", 0) == 0) {
      child->setControlId(overlay + "." + name);
    }
    // Buttons may sit deeper than the first level: the "okButton" inside the message box's "box"
    // panel becomes "messageBox.ok".
    nameControls(child, overlay);
  }
}

}  // namespace

// An overlay that takes every touch is modal: keyboard focus and automation see only its buttons.
void captureTouches(eng::Node* owner, std::function<void(const eng::Vec2&)> onTap, bool swallowAll) {
  if (swallowAll) {
    const std::string overlay = owner->getName().empty() ? std::string("overlay") : owner->getName();
    owner->setModalName(overlay);
    // Ids are given once, here; a button added afterwards gets none from this call.
    nameControls(owner, overlay);
  }
  eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [owner, swallowAll](eng::Touch* touch, eng::Event*) {
    return swallowAll || hits(owner, touch->getLocation());
  };
  // The touch may have ended far from where it began, so a handler with several controls must test
  // the point itself, as showMessageBox does with hits.
  listener->onTouchEnded = [onTap = std::move(onTap)](eng::Touch* touch, eng::Event*) {
    if (onTap) onTap(touch->getLocation());
  };
  eng::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, owner);
}

// Scene-graph listeners hear keys topmost first and the overlay root is drawn last, so the topmost modal
// overlay hears a key before anything else in the tree; stopping it there keeps it from the game.
void captureKeys(HostOverlay* owner, std::function<void()> onBack) {
  eng::EventListenerKeyboard* listener = eng::EventListenerKeyboard::create();
  if (!listener) return;
  owner->setTakesKeys(true);
  // Presses are stopped as well as releases, or the game would see a key go down and never come
  // up.
  listener->onKeyPressed = [](eng::KeyCode, eng::Event* event) { event->stopPropagation(); };
  listener->onKeyReleased = [onBack = std::move(onBack)](eng::KeyCode key, eng::Event* event) {
    event->stopPropagation();
    if (key == eng::KeyCode::BACK && onBack) onBack();
  };
  eng::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, owner);
}

HostOverlay* topmostKeyOverlay() {
  HostOverlay* topmost = nullptr;
  // Only direct children of the overlay root are considered; with overlays at z 100 and 300, the
  // second wins whichever was added first.
  for (eng::Node* child : overlayRoot().getChildren()) {
    auto* overlay = dynamic_cast<HostOverlay*>(child);
    if (!overlay || !overlay->takesKeys() || !overlay->isVisible()) continue;
    // Equal z: the later child is drawn over the earlier one.
    if (!topmost || overlay->getLocalZOrder() >= topmost->getLocalZOrder()) topmost = overlay;
  }
  return topmost;
}

}  // namespace host::toolkit
