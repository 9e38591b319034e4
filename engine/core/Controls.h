// What the player can press right now: the controls (nodes with a control id) of the topmost modal — a dialog
// or a host overlay — or of the screen when none is open. Keyboard focus and automation both read this, so a
// control a player cannot reach is never offered to them. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace eng {

class Node;

struct ControlInfo {
  Node* node = nullptr;  // not retained: valid until the tree changes
  std::string id;
  Rect worldRect;  // in design units, origin bottom left
  bool enabled = true;
};

struct ControlSnapshot {
  std::vector<ControlInfo> controls;  // of the top modal (or the screen), in draw order
  std::vector<std::string> sceneModals;    // names of the open modals of the running scene, bottom first
  std::vector<std::string> overlayModals;  // and of the overlays above it
  Node* topModal = nullptr;           // null: the screen itself takes the input
};

// Walks the running scene, then the overlay root (drawn above it), in draw order.
ControlSnapshot findControls();
// The first control with this id in the list, or null.
const ControlInfo* findControl(const std::vector<ControlInfo>& controls, const std::string& id);
// The control's rectangle in world space (axis-aligned bounds of its content rectangle).
Rect worldRectOf(const Node* node);
inline Vec2 centreOf(const Rect& rect) { return Vec2(rect.getMidX(), rect.getMidY()); }
// A tap at a world point through the dispatcher, as a finger would make it (down, then up at once).
void tapAt(const Vec2& worldPoint);

// The touch id of taps that the keyboard and automation make, apart from the mouse (0) and fingers (1 up).
constexpr int kSyntheticTouchId = 1000;

}  // namespace eng
