// The scene-graph node: geometry, colour, tree, transforms, and its handles on actions, timers and events.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace eng {

class Action;
class Renderer;
class Touch;

class Node : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;

  static Node* create();
  Node();
  ~Node() override;
  virtual bool init();

  // --- geometry ---------------------------------------------------------------------------------
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }

  // Normalised: (0, 0) bottom left, (0.5, 0.5) centre. Plain nodes default to (0, 0), sprites to (0.5, 0.5).
  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchorPoint_; }
  Vec2 getAnchorPointInPoints() const;
  // Layers and scenes are placed by their lower-left corner whatever their anchor; rotation and scale
  // still pivot about the anchor.
  void setIgnoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }

  void setScale(float scale);
  void setScale(float scaleX, float scaleY);
  virtual void setScaleX(float scaleX);
  virtual void setScaleY(float scaleY);
  float getScale() const { return scaleX_; }  // meaningful when x and y agree
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }

  // Degrees, clockwise positive. Parent-from-local transform: T(position) · R · S · T(-anchor in points).
  virtual void setRotation(float degrees);
  float getRotation() const { return rotation_; }

  virtual void setVisible(bool visible);
  bool isVisible() const { return visible_; }

  // --- colour and opacity (cascade to children when enabled; sprites and labels enable it) ---------
  virtual void setOpacity(uint8_t opacity);
  uint8_t getOpacity() const { return opacity_; }
  uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
  virtual void setColor(const Color3B& color);
  const Color3B& getColor() const { return color_; }
  const Color3B& getDisplayedColor() const { return displayedColor_; }
  void setCascadeOpacityEnabled(bool enabled);
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeColorEnabled(bool enabled);
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  // Recomputes displayed values from the parent's displayed ones (called by the tree when needed).
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);
  virtual void updateDisplayedColor(const Color3B& parentColor);

  // --- identity -----------------------------------------------------------------------------------
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(const std::string& name) { name_ = name; }
  const std::string& getName() const { return name_; }
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }

  // --- controls (keyboard focus, automation) ---------------------------------------------------------
  // A pressable control carries a stable, readable id ("home.classic"); pressing it is a tap on its centre.
  void setControlId(const std::string& id) { controlId_ = id; }
  const std::string& getControlId() const { return controlId_; }
  // Whether a tap would do anything now (a button reports its own state).
  virtual bool isControlEnabled() const { return true; }
  // A modal node (a dialog, a host overlay) takes the input while it shows: only the controls inside the
  // topmost modal can be reached. `modalName` names it for automation ("exit", "leaderboard").
  void setModalName(const std::string& name) { modalName_ = name; }
  const std::string& getModalName() const { return modalName_; }

  // --- tree ---------------------------------------------------------------------------------------
  // Children are ordered by local z-order; equal z-orders keep insertion order.
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);
  Node* getChildByTag(int tag) const;
  Node* getChildByName(std::string_view name) const;  // a view: asking every frame costs nothing
  template <class T>
  T getChildByName(std::string_view name) const { return static_cast<T>(getChildByName(name)); }
  const std::vector<Node*>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  virtual void setParent(Node* parent) { parent_ = parent; }

  // Cleanup stops the child's actions and timers (and of its subtree) before it leaves.
  virtual void removeFromParent();
  virtual void removeFromParentAndCleanup(bool cleanup);
  virtual void removeChild(Node* child, bool cleanup = true);
  virtual void removeChildByTag(int tag, bool cleanup = true);
  virtual void removeChildByName(const std::string& name, bool cleanup = true);
  virtual void removeAllChildren();
  virtual void removeAllChildrenWithCleanup(bool cleanup);

  // Through the parent's reorderChild when there is one.
  virtual void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZOrder_; }
  // The child counts as a new arrival: it goes after the siblings already at that z-order.
  virtual void reorderChild(Node* child, int localZOrder);
  // Children are kept sorted as they are added and reordered; this only re-sorts after a subclass
  // sets reorderDirty_ itself.
  virtual void sortAllChildren();
  // Arrival counter used to keep equal z-orders in insertion order.
  uint64_t getOrderOfArrival() const { return orderOfArrival_; }

  // --- lifecycle ----------------------------------------------------------------------------------
  bool isRunning() const { return running_; }
  // For pools: makes a node that has left the tree (no parent, not running) what a new one of its class is,
  // children and actions gone, keeping only the storage it grew. Subclasses with state of their own extend it.
  virtual void resetForReuse();
  void reserveChildren(size_t count) { children_.reserve(count); }

  // Called when the node (or an ancestor) joins / leaves the running scene. Overrides call the base.
  // onEnter makes the node run and resumes it, then its children enter; onExit is the mirror image
  // (children leave first, then the node pauses).
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExit();
  // Stops actions and timers of this node and its subtree.
  virtual void cleanup();

  // --- transforms ---------------------------------------------------------------------------------
  AffineTransform getNodeToParentTransform() const;
  AffineTransform getParentToNodeTransform() const;
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const;
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // Relative to the anchor point instead of the lower-left corner.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  // The content rectangle in the parent's space.
  Rect getBoundingBox() const;

  // --- actions (through the Director's ActionManager) ---------------------------------------------
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // --- timers (through the Director's Scheduler, keyed per node) ----------------------------------
  // update(dt) every frame while scheduled.
  void scheduleUpdate();
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  virtual void update(float dt);
  // interval 0 = every frame; repeat = extra runs after the first (REPEAT_FOREVER for no end).
  void schedule(std::function<void(float)> callback, std::string_view key);
  void schedule(std::function<void(float)> callback, float interval, std::string_view key);
  void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                std::string_view key);
  void scheduleOnce(std::function<void(float)> callback, float delay, std::string_view key);
  void unschedule(std::string_view key);
  void unscheduleAllCallbacks();
  bool isScheduled(std::string_view key) const;

  // Pauses / resumes this node's actions, timers and event listeners (not its children's).
  virtual void pause();
  virtual void resume();

  // --- drawing ------------------------------------------------------------------------------------
  // Visits children with z < 0, draws itself, then the rest, each with its world transform.
  virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
  // A plain node draws nothing.
  virtual void draw(Renderer& renderer, const AffineTransform& transform);
  // Zero: drawn in its place. Non-zero: the node may trade places with its neighbours of equal z-order that
  // also have a key (particle bursts, where order does not show), and such a run of siblings is drawn in
  // ascending key order, equal keys in arrival order, so that equal keys end up in one batch.
  virtual uint64_t getBatchKey() const { return 0; }

 protected:
  void insertChild(Node* child, int localZOrder);
  // Visits children_[begin, end) in draw order (runs of batch-keyed siblings grouped by key).
  void visitChildren(Renderer& renderer, const AffineTransform& world, size_t begin, size_t end);
  // onExit, cleanup when asked, then unlink and release; `index` is a hint, re-checked after the hooks.
  void detachChild(Node* child, size_t index, bool cleanup);

  // What a visit reads comes first, so that drawing a node touches as few cache lines as it can: a frame
  // visits every node, and a screen full of sprites otherwise misses the cache on each.
  Vec2 position_;
  Vec2 anchorPoint_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  int localZOrder_ = 0;
  bool visible_ = true;
  bool ignoreAnchorForPosition_ = false;
  bool reorderDirty_ = false;
  uint8_t opacity_ = 255, displayedOpacity_ = 255;
  Color3B color_, displayedColor_;
  std::vector<Node*> children_;
  bool cascadeOpacity_ = false, cascadeColor_ = false;
  bool running_ = false;
  int tag_ = INVALID_TAG;
  uint64_t orderOfArrival_ = 0;
  Node* parent_ = nullptr;
  void* userData_ = nullptr;
  std::string name_;
  std::string controlId_, modalName_;
};

}  // namespace eng
