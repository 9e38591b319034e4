// The reachable controls: a tree walk in draw order that remembers each control's nearest modal ancestor.
#include "engine/core/Controls.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace eng {

namespace {

// One walk object serves both trees. Controls are gathered with their modal and filtered
// afterwards, because the topmost modal is known only once everything has been visited.
struct Walk {
  ControlSnapshot snapshot;
  std::vector<std::pair<ControlInfo, Node*>> found;  // each control with its nearest modal (or null)
  std::vector<std::string>* modalNames = nullptr;      // where the tree being walked lists its modals

  void visit(Node* node, Node* modal) {
    // Returning here skips the whole subtree, so a control under a hidden parent is not found. It
    // also covers a missing root.
    if (!node || !node->isVisible() || !node->isRunning()) return;
    if (!node->getModalName().empty()) {
      modal = node;
      modalNames->push_back(node->getModalName());
      // The last modal visited wins, so one drawn later replaces one drawn earlier.
      snapshot.topModal = node;
    }
    if (!node->getControlId().empty()) {
      Rect rect = worldRectOf(node);
      if (rect.size.width > 0 && rect.size.height > 0) {
        found.push_back({ControlInfo{node, node->getControlId(), rect, node->isControlEnabled()}, modal});
      }
    }
    // Sorting first makes the loop follow draw order, on which topModal depends.
    node->sortAllChildren();
    for (Node* child : node->getChildren()) visit(child, modal);
  }
};

}  // namespace

const ControlInfo* findControl(const std::vector<ControlInfo>& controls, const std::string& id) {
  for (const ControlInfo& control : controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

Rect worldRectOf(const Node* node) { return node->getNodeToWorldTransform().applyToRect(node->getContentSize()); }

void tapAt(const Vec2& worldPoint) {
  EventDispatcher& dispatcher = Director::shared().getEventDispatcher();
  dispatcher.touchBegan(kSyntheticTouchId, worldPoint);
  dispatcher.touchEnded(kSyntheticTouchId, worldPoint);
}

ControlSnapshot findControls() {
  Director& director = Director::shared();
  Walk walk;
  walk.modalNames = &walk.snapshot.sceneModals;
  walk.visit(director.getRunningScene(), nullptr);
  // Only the name list changes. topModal carries over, so an open overlay modal takes precedence
  // over the scene's dialogs.
  walk.modalNames = &walk.snapshot.overlayModals;
  walk.visit(director.getOverlayRoot(), nullptr);
  for (auto& [control, modal] : walk.found) {
    // With no modal open both sides are null, which keeps the screen's own controls. If modal B
    // sits inside modal A, only B's controls remain.
    if (modal == walk.snapshot.topModal) walk.snapshot.controls.push_back(std::move(control));
  }
  return std::move(walk.snapshot);
}

}  // namespace eng
