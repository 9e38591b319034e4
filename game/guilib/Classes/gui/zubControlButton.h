// The button control under zubUIButton: one background node per state (normal, pressed), a pressed state
// while a touch that began inside stays inside, and a report when such a touch is released inside.
#pragma once

#include <functional>

#include "engine/core/Node.h"

namespace eng {
class EventListenerTouchOneByOne;
}

class zubControlButton : public eng::Node {
 public:
  // The pressed node may be null (the normal one then shows in both states). Both become children,
  // centred; the control takes the normal node's size and is anchored at its centre.
  static zubControlButton* create(eng::Node* normalNode, eng::Node* pressedNode);
  bool init(eng::Node* normalNode, eng::Node* pressedNode);
  ~zubControlButton() override;

  // Runs when a touch that began inside is released inside, while the control is enabled.
  void setTouchUpInside(std::function<void()> handler) { touchUpInside = std::move(handler); }

  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled; }
  // Grows to 1.1 while pressed (on by default).
  void setZoomOnTouchDown(bool zoom) { zoomOnTouchDown = zoom; }
  bool getZoomOnTouchDown() const { return zoomOnTouchDown; }
  bool isHighlighted() const { return highlighted; }
  // Leaves the pressed state at once, at scale 1.
  void clearPressed();

  eng::Node* getNormalNode() const { return normalNode; }
  eng::Node* getPressedNode() const { return pressedNode; }

  void onEnter() override;
  void onExit() override;

 private:
  void setHighlighted(bool on);
  bool containsWorldPoint(const eng::Vec2& location) const;
  void listen();
  void stopListening();

  eng::Node* normalNode = nullptr;   // a child
  eng::Node* pressedNode = nullptr;  // a child, or null
  std::function<void()> touchUpInside;
  eng::EventListenerTouchOneByOne* listener = nullptr;  // held by the dispatcher while registered
  bool enabled = true;
  bool zoomOnTouchDown = true;
  bool highlighted = false;
  bool tracking = false;
};
