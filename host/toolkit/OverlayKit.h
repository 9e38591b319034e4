// Small building blocks for the host's overlays: panels, texts, buttons, hit tests and touch capture. Overlays
// are engine nodes under the Director's overlay root, drawn above the running scene. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace eng {
class Label;
class LayerColor;
class Node;
}  // namespace eng

namespace host::toolkit {

class HostOverlay;

// Draw order under the overlay root: the banner lowest, message boxes on top.
enum OverlayZ { kBannerZ = 10, kLeaderboardZ = 50, kAdZ = 100, kToastZ = 200, kMessageBoxZ = 300 };

eng::Node& overlayRoot();

// A flat rectangle placed by its lower-left corner in the parent's space.
eng::LayerColor* addPanel(eng::Node* parent, const eng::Rect& rect, const eng::Color4B& colour,
                          const std::string& name = "");
// A system-font text centred on `centre`; null (nothing added) when no label can be made.
eng::Label* addText(eng::Node* parent, const std::string& text, float size, const eng::Vec2& centre,
                    const std::string& name = "");
// A panel with its caption centred on it; the caption is named "caption".
eng::LayerColor* addButton(eng::Node* parent, const std::string& caption, const eng::Rect& rect,
                           const std::string& name);

// True when the world point falls on the node's content rectangle (and the node and its parents are visible).
bool hits(const eng::Node* node, const eng::Vec2& worldPoint);

// Touches on `owner`: with `swallowAll` every touch is claimed while the owner runs, so nothing below sees it;
// otherwise only touches on the owner's own rectangle. `onTap` receives the end point of a claimed touch.
void captureTouches(eng::Node* owner, std::function<void(const eng::Vec2& worldPoint)> onTap, bool swallowAll);

// Keys on a modal overlay: while it is the topmost one that takes keys, every key stops there, before the game
// hears it, and a released back key runs `onBack` (empty: the key is only swallowed, as while a video plays).
void captureKeys(HostOverlay* owner, std::function<void()> onBack);

// The overlay that keys go to now: the topmost visible one that takes keys; null when the game has them.
HostOverlay* topmostKeyOverlay();

}  // namespace host::toolkit
