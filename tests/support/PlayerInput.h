// Touches and keys as a player gives them, for fixtures of screens that are tapped: a tap lands on the
// middle of a node as it stands on the window.
#pragma once

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"

struct PlayerInput {
  static eng::Vec2 worldCentre(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
  }
  static void tapAt(const eng::Vec2& point) {
    eng::EventDispatcher& events = eng::Director::shared().getEventDispatcher();
    events.touchBegan(0, point);
    events.touchEnded(0, point);
  }
  static void tap(const eng::Node* node) { tapAt(worldCentre(node)); }
  static void pressBack() {
    eng::EventDispatcher& events = eng::Director::shared().getEventDispatcher();
    events.keyPressed(eng::KeyCode::BACK);
    events.keyReleased(eng::KeyCode::BACK);
  }
};
