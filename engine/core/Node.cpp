// The scene-graph node: tree bookkeeping, lifecycle, colour cascade, and forwarding to the Director's services.
#include "engine/core/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"

namespace eng {

namespace {

// One counter for the whole process: equal z-orders sort by it, so later arrivals draw on top.
uint64_t nextOrderOfArrival() {
  // Plain static without a lock, so nodes must be added and reordered from one thread. The first
  // value handed out is 1.
  static uint64_t counter = 0;
  return ++counter;
}

constexpr size_t kStackRoom = 512;  // the busiest frames' runs and children, so the stacks do not grow then

std::vector<Node*> roomFor(size_t count) {
  std::vector<Node*> stack;
  stack.reserve(count);
  return stack;
}

// Children are visited through a retained copy so a hook may add or remove siblings (or its own
// parent's children) without invalidating the walk.
// The copies go on one stack shared by every level of the walk and kept from call to call, so entering and
// leaving the tree allocates nothing; indexed, as a nested walk may move its storage.
template <class F>
void forEachChildSafely(const std::vector<Node*>& children, F&& f) {
  if (children.empty()) return;
  static std::vector<Node*> held = roomFor(kStackRoom);
  const size_t base = held.size(), count = children.size();
  held.insert(held.end(), children.begin(), children.end());
  for (size_t i = base; i < base + count; ++i) held[i]->retain();
  for (size_t i = base; i < base + count; ++i) f(held[i]);
  for (size_t i = base; i < base + count; ++i) held[i]->release();
  held.resize(base);
}

}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() = default;

Node::~Node() {
  Director& director = Director::shared();
  // The three services are told to forget this node by its raw pointer; listeners and the update
  // callback hold that pointer without retaining the node, so an entry left behind would dangle.
  director.getActionManager().removeAllActionsFromTarget(this);
  director.getScheduler().unscheduleAllForTarget(this);
  director.getEventDispatcher().removeEventListenersForTarget(this);
  std::vector<Node*> children;
  // The list is emptied before any release, so code run by a dying child finds no half-released
  // siblings here. parent_ is cleared first because a child that someone else retains outlives
  // this node and must not reach back to it.
  children.swap(children_);
  for (Node* child : children) {
    child->parent_ = nullptr;
    child->release();
  }
}

bool Node::init() { return true; }

// --- geometry -----------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) { position_ = position; }
void Node::setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }
Vec2 Node::getAnchorPointInPoints() const {
  // The anchor is a fraction of the content size: (0.5, 0.5) on a 200 by 80 node gives (100, 40).
  // It is worked out on each call, so a later setContentSize needs no update here.
  return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }
void Node::setContentSize(const Size& size) { contentSize_ = size; }
void Node::setScale(float scale) { setScale(scale, scale); }
void Node::setScale(float scaleX, float scaleY) {
  setScaleX(scaleX);
  setScaleY(scaleY);
}
void Node::setScaleX(float scaleX) { scaleX_ = scaleX; }
void Node::setScaleY(float scaleY) { scaleY_ = scaleY; }
void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::setVisible(bool visible) { visible_ = visible; }

// --- colour and opacity --------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
  opacity_ = opacity;
  // Without a cascading parent the factor is 255, which leaves the node's own opacity unchanged in
  // the product.
  bool inherit = parent_ && parent_->cascadeOpacity_;
  updateDisplayedOpacity(inherit ? parent_->displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& color) {
  color_ = color;
  bool inherit = parent_ && parent_->cascadeColor_;
  updateDisplayedColor(inherit ? parent_->displayedColor_ : Color3B::white());
}

void Node::setCascadeOpacityEnabled(bool enabled) {
  if (cascadeOpacity_ == enabled) return;
  cascadeOpacity_ = enabled;
  // Switching the cascade off hands the children 255, so they return to their own opacity at once
  // and do not keep the last dimmed value.
  uint8_t handed = enabled ? displayedOpacity_ : 255;
  for (Node* child : children_) child->updateDisplayedOpacity(handed);
}

void Node::setCascadeColorEnabled(bool enabled) {
  if (cascadeColor_ == enabled) return;
  cascadeColor_ = enabled;
  Color3B handed = enabled ? displayedColor_ : Color3B::white();
  for (Node* child : children_) child->updateDisplayedColor(handed);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  // Product of both opacities scaled back to 0..255 and rounded down: 128 under a parent showing
  // 128 gives 16384 / 255 = 64. opacity_ itself is untouched, so the result can be recomputed
  // whenever the parent changes.
  displayedOpacity_ = uint8_t(unsigned(opacity_) * parentOpacity / 255);
  if (!cascadeOpacity_) return;
  for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
  // Same product as for opacity, channel by channel; a white parent leaves the colour as it is.
  displayedColor_ = {uint8_t(unsigned(color_.r) * parentColor.r / 255),
                     uint8_t(unsigned(color_.g) * parentColor.g / 255),
                     uint8_t(unsigned(color_.b) * parentColor.b / 255)};
  if (!cascadeColor_) return;
  for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

// --- tree ----------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
  // Checked here as well as in the overload below, because the forwarding call reads the child's
  // stored z-order.
  if (!child) {
    log("Node::addChild: null child ignored");
    return;
  }
  addChild(child, child->localZOrder_);
}

void Node::addChild(Node* child, int localZOrder) {
  if (!child) {
    log("Node::addChild: null child ignored");
    return;
  }
  // A node has at most one parent, so moving it means removing it from the old one first. The
  // reference counts and both child lists rely on this.
  if (child->parent_ || child == this) {
    log("Node::addChild: '%s' already has a parent; not added", child->name_.c_str());
    return;
  }
  // The order matters: the child is linked and has its inherited opacity and colour before onEnter
  // runs, so its hooks see the final parent and display values. In a parent that is not running
  // the child waits for the parent's own onEnter.
  insertChild(child, localZOrder);
  if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
  if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  // Set before the insertion, so the child's onEnter already sees its tag.
  if (child) child->tag_ = tag;
  addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  if (child) child->name_ = name;
  addChild(child, localZOrder);
}

// Children stay sorted by (z, arrival) at all times, so getChildren() is already in draw order.
void Node::insertChild(Node* child, int localZOrder) {
  // This is the parent's reference; detachChild or the destructor gives it back.
  child->retain();
  child->parent_ = this;
  child->localZOrder_ = localZOrder;
  child->orderOfArrival_ = nextOrderOfArrival();
  // upper_bound finds the first sibling with a greater z, so the child lands after its equals: z 0
  // inserted into 0, 0, 5 goes to index 2.
  auto at = std::upper_bound(children_.begin(), children_.end(), localZOrder,
                             [](int z, const Node* n) { return z < n->localZOrder_; });
  children_.insert(at, child);
}

Node* Node::getChildByTag(int tag) const {
  // Looks at direct children only, in draw order, so among equal tags the one drawn first is
  // returned.
  for (Node* child : children_)
    if (child->tag_ == tag) return child;
  return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (Node* child : children_)
    if (child->name_ == name) return child;
  return nullptr;
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
  // The parent gives up its reference here, which may destroy this node. Callers that go on using
  // it must hold a reference of their own.
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  detachChild(child, size_t(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  Node* child = getChildByTag(tag);
  if (!child) {
    log("Node::removeChildByTag: no child with tag %d", tag);
    return;
  }
  removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  Node* child = getChildByName(name);
  if (!child) {
    log("Node::removeChildByName: no child named '%s'", name.c_str());
    return;
  }
  removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

// onExit and cleanup run user code that may touch the tree, so the child is held and looked up again
// afterwards; `index` is only a hint.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
  // Keeps the child alive through the hooks and through the release of the parent's reference
  // below.
  child->retain();
  if (child->running_) child->onExit();
  if (cleanup) child->cleanup();
  // If a hook already took the child out, that nested call erased it and released the parent's
  // reference; doing so again would release it twice.
  if (child->parent_ == this) {
    // Hooks may have added or removed siblings, so the hint is trusted only while it still points
    // at this child.
    if (index >= children_.size() || children_[index] != child)
      index = size_t(std::find(children_.begin(), children_.end(), child) - children_.begin());
    if (index < children_.size()) children_.erase(children_.begin() + long(index));
    child->parent_ = nullptr;
    // Factor 255 and white undo what this parent had passed down, so a detached child shows its
    // own opacity and colour.
    if (cascadeOpacity_) child->updateDisplayedOpacity(255);
    if (cascadeColor_) child->updateDisplayedColor(Color3B::white());
    child->release();  // the parent's reference
  }
  child->release();  // ours
}

void Node::setLocalZOrder(int z) {
  if (parent_) {
    parent_->reorderChild(this, z);
  } else {
    // Without a parent there is no list to keep sorted; the value is used when addChild is called
    // without a z-order.
    localZOrder_ = z;
  }
}

// A reordered child counts as a new arrival: it goes after the siblings that already had that z-order.
void Node::reorderChild(Node* child, int localZOrder) {
  if (!child || child->parent_ != this) {
    log("Node::reorderChild: not a child of '%s'", name_.c_str());
    return;
  }
  // The child is taken out before the binary search, which needs the remaining list sorted.
  // Setting the first of three siblings at z 0 to 0 again moves it to the end. The parent's
  // reference stays with the child throughout, so nothing is retained or released.
  auto it = std::find(children_.begin(), children_.end(), child);
  children_.erase(it);
  child->localZOrder_ = localZOrder;
  child->orderOfArrival_ = nextOrderOfArrival();
  auto at = std::upper_bound(children_.begin(), children_.end(), localZOrder,
                             [](int z, const Node* n) { return z < n->localZOrder_; });
  children_.insert(at, child);
}

void Node::sortAllChildren() {
  if (!reorderDirty_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const Node* l, const Node* r) {
    return l->localZOrder_ != r->localZOrder_ ? l->localZOrder_ < r->localZOrder_
                                               : l->orderOfArrival_ < r->orderOfArrival_;
  });
  reorderDirty_ = false;
}

// --- lifecycle -----------------------------------------------------------------------------------

// The node runs (and its timers, actions and listeners resume) before its children enter,
// so a child's onEnter already sees a running parent.
void Node::onEnter() {
  // Set before the children enter, so a child added by a hook during the walk is entered by
  // addChild itself. The running_ test in the loop keeps a child that was removed and added back
  // from entering twice.
  running_ = true;
  resume();
  forEachChildSafely(children_, [this](Node* child) {
    if (child->parent_ == this && !child->running_) child->onEnter();
  });
}

void Node::onEnterTransitionDidFinish() {
  forEachChildSafely(children_, [this](Node* child) {
    if (child->parent_ == this) child->onEnterTransitionDidFinish();
  });
}

// Mirror of onEnter: children leave first, then the node pauses.
void Node::onExit() {
  forEachChildSafely(children_, [this](Node* child) {
    // Skips a child that an earlier hook moved elsewhere or that has already exited, so onExit is
    // not run twice for it.
    if (child->parent_ == this && child->running_) child->onExit();
  });
  pause();
  running_ = false;
}

void Node::resetForReuse() {
  removeAllChildren();
  stopAllActions();
  unscheduleAllCallbacks();
  position_ = Vec2();
  anchorPoint_ = Vec2();
  contentSize_ = Size();
  scaleX_ = scaleY_ = 1;
  rotation_ = 0;
  localZOrder_ = 0;
  visible_ = true;
  ignoreAnchorForPosition_ = false;
  reorderDirty_ = false;
  opacity_ = displayedOpacity_ = 255;
  color_ = displayedColor_ = Color3B::white();
  cascadeOpacity_ = cascadeColor_ = false;
  tag_ = INVALID_TAG;
  userData_ = nullptr;
  name_.clear();
  controlId_.clear();
  modalName_.clear();
}

void Node::cleanup() {
  // Runs for the whole subtree, whether or not a node is running. Removing with cleanup false
  // skips this, so actions and timers stay registered, paused by onExit, and can go on after the
  // node is added again.
  stopAllActions();
  unscheduleAllCallbacks();
  forEachChildSafely(children_, [](Node* child) { child->cleanup(); });
}

// --- transforms ----------------------------------------------------------------------------------

// parent-from-local = T(position) · R(clockwise rotation) · S(scale) · T(-anchor in points).
// When the anchor is ignored for position the corner sits at `position`; rotation and scale still
// pivot about the anchor, so a centred layer can pop in from its middle.
AffineTransform Node::getNodeToParentTransform() const {
  constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
  // Most nodes are not turned, and the sine and cosine are a good part of a visit's cost.
  float cosine = 1, sine = 0;
  if (rotation_ != 0) {
    const float radians = rotation_ * kDegreesToRadians;
    cosine = std::cos(radians);
    sine = std::sin(radians);
  }
  Vec2 anchor = getAnchorPointInPoints();
  // For a 100 by 50 node with a centred anchor at position (200, 100), the pivot is (200, 100)
  // normally and (250, 125) when the anchor is ignored.
  Vec2 origin = ignoreAnchorForPosition_ ? position_ + anchor : position_;
  AffineTransform t;
  // The columns are the images of the node's x and y axes. At 90 degrees and scale 1 the x axis
  // becomes (0, -1), pointing down, which is a clockwise turn with y up.
  t.a = cosine * scaleX_;
  t.b = -sine * scaleX_;
  t.c = sine * scaleY_;
  t.d = cosine * scaleY_;
  // Chosen so that the anchor maps exactly onto origin. For the node above with a pivot of (200,
  // 100), scale 1 gives a translation of (150, 75) and scale 2 gives (100, 50), growing evenly
  // about the pivot.
  t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
  t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
  return t;
}

// A scale of 0 on either axis makes the determinant 0, and inverse() then returns the identity, so
// points pass through unconverted.
AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  // Each ancestor's transform is applied after what has been gathered below it, up to the root.
  // Nothing is cached, so the cost grows with depth and the result reflects the current positions.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().after(t);
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  // Measures from the anchor instead of the bottom-left corner: the centre of a node with a
  // centred anchor comes out as (0, 0).
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

// Given in the parent's space and upright: a 100 by 50 node turned by 90 degrees yields a box 50
// wide and 100 high. Children that stick out are not counted.
Rect Node::getBoundingBox() const { return getNodeToParentTransform().applyToRect(contentSize_); }

// --- actions -------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (!action) {
    log("Node::runAction: null action ignored");
    return nullptr;
  }
  // On a node that is not running the action is added paused, and the resume() in onEnter sets it
  // going. The timer calls below pass !running_ for the same reason.
  Director::shared().getActionManager().addAction(action, this, !running_);
  return action;
}

void Node::stopAllActions() { Director::shared().getActionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) {
  if (action) Director::shared().getActionManager().removeAction(action);
}
void Node::stopActionByTag(int tag) { Director::shared().getActionManager().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { Director::shared().getActionManager().removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return Director::shared().getActionManager().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
  return Director::shared().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- timers --------------------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
  // The lambda holds a bare this; the unscheduling in the destructor keeps it from being called on
  // a dead node.
  Director::shared().getScheduler().scheduleUpdate([this](float dt) { update(dt); }, this, priority, !running_);
}

void Node::unscheduleUpdate() { Director::shared().getScheduler().unscheduleUpdate(this); }

void Node::update(float) {}

// Callbacks are taken by value and moved on: a lambda too large for the function's own storage is copied
// to the heap once, not twice.
void Node::schedule(std::function<void(float)> callback, std::string_view key) {
  schedule(std::move(callback), 0, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, std::string_view key) {
  schedule(std::move(callback), interval, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    std::string_view key) {
  Director::shared().getScheduler().schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, std::string_view key) {
  schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(std::string_view key) { Director::shared().getScheduler().unschedule(key, this); }

void Node::unscheduleAllCallbacks() { Director::shared().getScheduler().unscheduleAllForTarget(this); }

bool Node::isScheduled(std::string_view key) const {
  return Director::shared().getScheduler().isScheduled(key, const_cast<Node*>(this));
}

void Node::pause() {
  Director& director = Director::shared();
  // Affects this node alone and leaves running_ as it is; children pause through their own onExit.
  director.getScheduler().pauseTarget(this);
  director.getActionManager().pauseTarget(this);
  director.getEventDispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
  Director& director = Director::shared();
  director.getScheduler().resumeTarget(this);
  director.getActionManager().resumeTarget(this);
  director.getEventDispatcher().resumeEventListenersForTarget(this);
}

// --- drawing -------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
  // Hides the whole subtree, since the children are reached only from here.
  if (!visible_) return;
  const AffineTransform world = parentTransform.after(getNodeToParentTransform());
  if (children_.empty()) {  // most nodes are leaves: nothing to sort or to draw around
    draw(renderer, world);
    return;
  }
  sortAllChildren();
  // Children below z 0 are drawn behind the node's own content and the rest in front: with z -2,
  // -1, 0, 3 the split is at 2. This relies on the list being sorted.
  size_t firstAtZero = 0;
  while (firstAtZero < children_.size() && children_[firstAtZero]->localZOrder_ < 0) ++firstAtZero;
  visitChildren(renderer, world, 0, firstAtZero);
  draw(renderer, world);
  visitChildren(renderer, world, firstAtZero, children_.size());
}

void Node::visitChildren(Renderer& renderer, const AffineTransform& world, size_t begin, size_t end) {
  for (size_t i = begin; i < end;) {
    Node* first = children_[i];
    size_t runEnd = i + 1;
    if (first->getBatchKey() != 0) {
      while (runEnd < end && children_[runEnd]->localZOrder_ == first->localZOrder_ &&
             children_[runEnd]->getBatchKey() != 0)
        ++runEnd;
    }
    if (runEnd - i == 1) {
      first->visit(renderer, world);
      ++i;
      continue;
    }
    // Runs are sorted on one stack shared by every level of the tree, kept from frame to frame: a child's own
    // runs go above this one's and are gone again before it returns. Indexed, as they may move the storage.
    static std::vector<Node*> runs = roomFor(kStackRoom);
    const size_t base = runs.size();
    runs.insert(runs.end(), children_.begin() + std::ptrdiff_t(i), children_.begin() + std::ptrdiff_t(runEnd));
    std::stable_sort(runs.begin() + std::ptrdiff_t(base), runs.end(),
                     [](const Node* l, const Node* r) { return l->getBatchKey() < r->getBatchKey(); });
    for (size_t k = base; k < base + (runEnd - i); ++k) runs[k]->visit(renderer, world);
    runs.resize(base);
    i = runEnd;
  }
}

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace eng
