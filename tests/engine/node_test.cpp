// The node tree: ordering, lookup, transforms, lifecycle hooks, removal and the colour cascade.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

using NodeTest = EngineFixture;

// Keeps the order in which getChildren() lists the children, which is what the ordering test
// compares.
std::vector<std::string> childNames(const Node* parent) {
  std::vector<std::string> names;
  for (const Node* child : parent->getChildren()) names.push_back(child->getName());
  return names;
}

// Only the autorelease pool holds the new node, so it has to be added to a parent before the next
// step drains the pool.
Node* named(const std::string& name) {
  Node* node = Node::create();
  node->setName(name);
  return node;
}

TEST_F(NodeTest, ChildrenSortByZAndKeepInsertionOrderForEqualZ) {
  Node* parent = Node::create();
  parent->addChild(named("a"), 1);
  parent->addChild(named("b"), 0);
  parent->addChild(named("c"), 1);
  parent->addChild(named("d"), -1);
  parent->addChild(named("e"), 0);
  // Sorted by z first: d (-1), then b and e (0), then a and c (1). Within one z the order of
  // adding stays.
  EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "b", "e", "a", "c"}));

  // A reordered child goes after the siblings already at its new z-order.
  parent->reorderChild(parent->getChildByName("a"), 0);
  // The list looks the same although a went from 1 to 0: last of the zeros and first of the ones
  // are the same place.
  EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "b", "e", "a", "c"}));
  parent->getChildByName("b")->setLocalZOrder(1);
  // setLocalZOrder follows the same rule as reorderChild: b lands behind c, which was already at
  // 1.
  EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "e", "a", "c", "b"}));
  parent->reorderChild(parent->getChildByName("c"), -1);
  EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "c", "e", "a", "b"}));
}

TEST_F(NodeTest, ChildrenAreFoundByNameAndTag) {
  Node* parent = Node::create();
  Node* first = Node::create();
  Node* second = Node::create();
  parent->addChild(first, 0, "twin");
  parent->addChild(second, 0, 7);
  second->setName("twin");

  EXPECT_EQ(parent->getChildByName("twin"), first);  // the first in order wins
  EXPECT_EQ(parent->getChildByTag(7), second);
  EXPECT_EQ(parent->getChildByName("absent"), nullptr);
  EXPECT_EQ(parent->getChildByName(""), nullptr);
  EXPECT_EQ(parent->getChildByTag(99), nullptr);

  parent->removeChildByTag(7);
  EXPECT_EQ(parent->getChildByTag(7), nullptr);
  parent->removeChildByName("absent");  // logs, changes nothing
  // Only the removal by tag took effect, so the first twin is still there.
  EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(NodeTest, AddChildRefusesNullAndSecondParents) {
  Node* a = Node::create();
  Node* b = Node::create();
  Node* child = Node::create();
  // Of these four calls only the second adds anything: null is ignored, a child that has a parent
  // stays with it, and a node cannot become its own child.
  a->addChild(nullptr);
  a->addChild(child);
  b->addChild(child);
  a->addChild(a);
  EXPECT_EQ(child->getParent(), a);
  EXPECT_EQ(a->getChildrenCount(), 1u);
  EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ParentRetainsChildrenAndRemovalReleases) {
  RefPtr<Node> parent = Node::create();
  // Holding the child here keeps it alive after the removal, so that its count and parent can
  // still be read.
  RefPtr<Node> child = Node::create();
  step(kFrame);  // drains the pool: only the holders' references remain
  EXPECT_EQ(child->getReferenceCount(), 1u);
  // The parent takes a reference of its own (1 to 2). Removal gives it back at once, without
  // waiting for a step, and clears the parent pointer.
  parent->addChild(child.get());
  EXPECT_EQ(child->getReferenceCount(), 2u);
  EXPECT_EQ(child->getParent(), parent.get());
  child->removeFromParent();
  EXPECT_EQ(child->getReferenceCount(), 1u);
  EXPECT_EQ(child->getParent(), nullptr);
}

// One row of the table below, filled by position, so the field order matters. `anchor` is a
// fraction of `size`, `rotation` is in degrees with clockwise positive, and `world` already
// includes the parent's offset.
struct TransformCase {
  const char* label;
  Vec2 position;
  Vec2 anchor;
  Size size;
  float scale;
  float rotation;
  bool ignoreAnchor;
  Vec2 local;
  Vec2 world;
};

// Parent at (100, 200), unrotated; the child's local point maps to `world`.
TEST_F(NodeTest, ConvertToWorldAndNodeSpace) {
  // Worked row, "rotate 90, scale 2, centre": the anchor lies at (20, 10), so local (40, 20) is
  // (20, 10) away from it, (40, 20) after scaling and (20, -40) after the clockwise turn. Adding
  // position (10, 20) and the parent's (100, 200) gives (130, 180). With the anchor ignored the
  // position places the corner instead, so the pivot of the last row is (10 + 20, 20 + 10) = (30,
  // 30), and the corner at twice its distance (20, 10) ends at (-10, 10), in world (90, 210).
  const TransformCase cases[] = {
      {"identity", {0, 0}, {0, 0}, {10, 10}, 1, 0, false, {3, 4}, {103, 204}},
      {"translated", {10, 20}, {0, 0}, {10, 10}, 1, 0, false, {3, 4}, {113, 224}},
      {"anchor centre", {10, 20}, {0.5f, 0.5f}, {40, 20}, 1, 0, false, {20, 10}, {110, 220}},
      {"anchor corner", {10, 20}, {0.5f, 0.5f}, {40, 20}, 1, 0, false, {0, 0}, {90, 210}},
      {"scale 2 about anchor", {10, 20}, {0.5f, 0.5f}, {40, 20}, 2, 0, false, {0, 0}, {70, 200}},
      {"rotate 90 clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 90, false, {1, 0}, {100, 199}},
      {"rotate 90 about centre", {10, 20}, {0.5f, 0.5f}, {40, 20}, 1, 90, false, {40, 10}, {110, 200}},
      {"rotate 90, scale 2, centre", {10, 20}, {0.5f, 0.5f}, {40, 20}, 2, 90, false, {40, 20}, {130, 180}},
      {"rotate -90", {0, 0}, {0, 0}, {10, 10}, 1, -90, false, {1, 0}, {100, 201}},
      {"ignore anchor: corner at position", {10, 20}, {0.5f, 0.5f}, {40, 20}, 1, 0, true, {0, 0}, {110, 220}},
      {"ignore anchor: scale pivots on anchor", {10, 20}, {0.5f, 0.5f}, {40, 20}, 2, 0, true, {0, 0},
       {90, 210}},
  };
  Node* parent = Node::create();
  parent->setPosition(100, 200);
  scene()->addChild(parent);
  for (const TransformCase& c : cases) {
    SCOPED_TRACE(c.label);
    Node* node = Node::create();
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->setContentSize(c.size);
    node->setScale(c.scale);
    node->setRotation(c.rotation);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    parent->addChild(node);
    Vec2 world = node->convertToWorldSpace(c.local);
    EXPECT_NEAR(world.x, c.world.x, 1e-3);
    EXPECT_NEAR(world.y, c.world.y, 1e-3);
    // Starts from the table's point and not from the `world` just computed, so an error in one
    // direction cannot cancel out in the other.
    Vec2 back = node->convertToNodeSpace(c.world);
    EXPECT_NEAR(back.x, c.local.x, 1e-3);
    EXPECT_NEAR(back.y, c.local.y, 1e-3);
    node->removeFromParent();
  }
}

// The AR variants measure from the anchor point instead of the lower left corner: for inner, AR
// (0, 0) is the local point (5, 5).
TEST_F(NodeTest, NestedTransformsComposeAndARVariantsUseTheAnchor) {
  Node* outer = Node::create();
  outer->setPosition(50, 50);
  outer->setRotation(90);
  outer->setScale(2);
  Node* inner = Node::create();
  inner->setContentSize(Size(10, 10));
  inner->setAnchorPoint(Vec2(0.5f, 0.5f));
  inner->setPosition(5, 0);
  outer->addChild(inner);
  scene()->addChild(outer);

  // inner's centre sits at (5, 0) in outer, i.e. 10 units "right" scaled, rotated to point down.
  Vec2 centre = inner->convertToWorldSpaceAR(Vec2(0, 0));
  EXPECT_NEAR(centre.x, 50, 1e-3);
  EXPECT_NEAR(centre.y, 40, 1e-3);
  Vec2 ar = inner->convertToNodeSpaceAR(Vec2(50, 40));
  EXPECT_NEAR(ar.x, 0, 1e-3);
  EXPECT_NEAR(ar.y, 0, 1e-3);
  // The box is given in the parent's space, so outer's scale and rotation do not show in it: inner
  // stays 10 wide around x = 5.
  Rect box = inner->getBoundingBox();
  EXPECT_NEAR(box.getMidX(), 5, 1e-3);
  EXPECT_NEAR(box.size.width, 10, 1e-3);
}

TEST_F(NodeTest, BoundingBoxCoversScaledAndRotatedContent) {
  Node* node = Node::create();
  node->setContentSize(Size(40, 20));
  node->setAnchorPoint(Vec2(0.5f, 0.5f));
  node->setPosition(100, 100);
  node->setRotation(90);
  node->setScale(2);
  // Scaling makes 40 x 20 into 80 x 40 and the quarter turn swaps the sides to 40 x 80. Centred on
  // (100, 100), the origin is (100 - 20, 100 - 40) = (80, 60).
  Rect box = node->getBoundingBox();
  EXPECT_NEAR(box.origin.x, 80, 1e-3);
  EXPECT_NEAR(box.origin.y, 60, 1e-3);
  EXPECT_NEAR(box.size.width, 40, 1e-3);
  EXPECT_NEAR(box.size.height, 80, 1e-3);
}

// Records its hooks into a shared log.
class HookNode : public Node {
 public:
  // The log is borrowed and must outlive every hook call. It has to be set before the node enters
  // a scene or is removed, as the hooks write through it without a null check.
  static HookNode* create(const std::string& name, std::vector<std::string>* log) {
    HookNode* node = createAutoreleased<HookNode>();
    node->setName(name);
    node->log_ = log;
    return node;
  }
  // The base call comes first and takes the children in with it, so their lines are logged before
  // this node's own.
  void onEnter() override {
    Node::onEnter();
    log_->push_back(getName() + ".enter");
  }
  void onEnterTransitionDidFinish() override {
    Node::onEnterTransitionDidFinish();
    log_->push_back(getName() + ".entered");
  }
  // Logs before the base call, which passes the exit on to the children, so a parent's line
  // precedes theirs. Swapping the two lines would reverse the expected order.
  void onExit() override {
    log_->push_back(getName() + ".exit");
    Node::onExit();
  }
  void cleanup() override {
    log_->push_back(getName() + ".cleanup");
    Node::cleanup();
  }

 private:
  std::vector<std::string>* log_ = nullptr;
};

TEST_F(NodeTest, SubtreeAddedToARunningSceneEntersAndLeaves) {
  std::vector<std::string> log;
  HookNode* root = HookNode::create("root", &log);
  HookNode* left = HookNode::create("left", &log);
  left->addChild(HookNode::create("leaf", &log));
  root->addChild(left);
  root->addChild(HookNode::create("right", &log));
  EXPECT_TRUE(log.empty());  // nothing runs off-scene
  EXPECT_FALSE(left->isRunning());

  scene()->addChild(root);
  // Entering takes two passes: the whole subtree has entered before the first node is told that
  // the transition finished.
  EXPECT_EQ(log, (std::vector<std::string>{"leaf.enter", "left.enter", "right.enter", "root.enter", "leaf.entered",
                                           "left.entered", "right.entered", "root.entered"}));
  EXPECT_TRUE(left->getChildByName("leaf")->isRunning());

  log.clear();
  root->removeFromParent();
  // Leaving also takes two passes, with every exit before the first cleanup.
  EXPECT_EQ(log, (std::vector<std::string>{"root.exit", "left.exit", "leaf.exit", "right.exit", "root.cleanup",
                                           "left.cleanup", "leaf.cleanup", "right.cleanup"}));
  // `left` can still be read because no step has run since it was created, so the pool still holds
  // it.
  EXPECT_FALSE(left->isRunning());
}

// A hook may change the tree the walk is going through: here a leaving node drops its next sibling and
// gives the last one a crowd of children, who enter (a walk inside the walk) and then leave with it.
TEST_F(NodeTest, HooksMayRemoveAndAddNodesWhileASubtreeLeaves) {
  // Runs the hook ahead of Node::onExit, while the walk over root's children is under way and this
  // node has not yet left itself.
  class ExitHook : public Node {
   public:
    std::function<void()> hook;
    void onExit() override {
      if (hook) hook();
      Node::onExit();
    }
  };
  Node* root = Node::create();
  auto* first = createAutoreleased<ExitHook>();
  Node* second = Node::create();
  Node* last = Node::create();
  // The cast gives the braced list a single element type, without which it could not be deduced.
  for (Node* child : {static_cast<Node*>(first), second, last}) root->addChild(child);
  scene()->addChild(root);
  // Keeps `second` alive after the hook has removed it, so its state can be checked at the end.
  // `crowd` does the same for the added nodes.
  RefPtr<Node> dropped(second);
  std::vector<RefPtr<Node>> crowd;
  first->hook = [&] {
    second->removeFromParent();
    // `last` is still running here, so each pair enters as it is added and has to leave again when
    // the walk reaches `last`. The inner child lets the test check one level further down.
    for (int i = 0; i < 200; ++i) {
      crowd.emplace_back(Node::create());
      crowd.back()->addChild(Node::create());
      last->addChild(crowd.back().get());
    }
  };

  root->removeFromParent();
  EXPECT_EQ(dropped->getParent(), nullptr);
  EXPECT_FALSE(dropped->isRunning());
  // Shows that the hook ran exactly once. With an empty crowd the loop below would check nothing
  // and pass.
  ASSERT_EQ(crowd.size(), 200u);
  for (const RefPtr<Node>& node : crowd) {
    EXPECT_FALSE(node->isRunning());
    EXPECT_FALSE(node->getChildren().front()->isRunning());
  }
  EXPECT_FALSE(last->isRunning());
}

TEST_F(NodeTest, TimersAndActionsWaitUntilTheNodeEnters) {
  int fired = 0;
  // Needs a holder of its own: the node has no parent yet, and the step would otherwise free it
  // with the pool.
  RefPtr<Node> node = Node::create();
  node->schedule([&](float) { ++fired; }, "tick");
  node->runAction(MoveBy::create(1, Vec2(60, 0)));
  step(0.5);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(node->getPositionX(), 0);

  scene()->addChild(node.get());
  step(0.5);
  // Half a second is 30 frames, and half of a 60-unit move is 30. The time spent off-scene is not
  // caught up, or both figures would be 60.
  EXPECT_EQ(fired, 30);
  EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndTimersWithoutCleanupKeepsThem) {
  for (bool cleanup : {true, false}) {
    SCOPED_TRACE(cleanup ? "cleanup" : "no cleanup");
    int fired = 0;
    // Survives the removal through this reference and in turn keeps `child` alive, so both can be
    // put back.
    RefPtr<Node> node = Node::create();
    Node* child = Node::create();
    node->addChild(child);
    scene()->addChild(node.get());
    child->schedule([&](float) { ++fired; }, "tick");
    child->runAction(MoveBy::create(1, Vec2(60, 0)));
    step(0.25);
    ASSERT_EQ(fired, 15);

    node->removeFromParentAndCleanup(cleanup);
    step(0.25);  // off-scene: paused either way
    EXPECT_EQ(fired, 15);
    // The timer and action belong to the child while the node is what gets removed, so cleanup has
    // to reach the descendants.
    EXPECT_EQ(child->isScheduled("tick"), !cleanup);
    EXPECT_EQ(child->getNumberOfRunningActions(), cleanup ? 0u : 1u);

    scene()->addChild(node.get());
    step(0.25);
    // Without cleanup the timer goes on from 15 to 30 ticks and the move continues from x = 15 to
    // 30 instead of starting over. With cleanup both stay at 15.
    EXPECT_EQ(fired, cleanup ? 15 : 30);
    EXPECT_NEAR(child->getPositionX(), cleanup ? 15 : 30, 1e-3);
    // Plain removal includes cleanup, so the timer that captured this pass's `fired` is gone
    // before the variable is.
    node->removeFromParent();
  }
}

TEST_F(NodeTest, DestroyedNodeNeverFiresItsTimersOrActions) {
  int fired = 0;
  // Deliberately not a RefPtr: a further holder would keep the node alive past the step below,
  // where it has to die. The pointer must not be used after that step.
  Node* node = Node::create();
  scene()->addChild(node);
  node->scheduleOnce([&](float) { ++fired; }, 0.1f, "later");
  node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++fired; })));
  node->removeFromParentAndCleanup(false);  // keeps them, but the pool frees the node this frame
  step(kFrame);
  scene()->addChild(Node::create());  // may reuse the address
  // Goes well past the 0.1 s at which both were due, with the new node running, perhaps at the old
  // address.
  step(0.5);
  EXPECT_EQ(fired, 0);
}

TEST_F(NodeTest, ListenersFollowTheNodesLifeAndPresence) {
  EventDispatcher& dispatcher = director().getEventDispatcher();
  int touches = 0;
  RefPtr<Node> node = Node::create();
  node->setContentSize(Size(100, 100));
  scene()->addChild(node.get());
  auto* listener = EventListenerTouchOneByOne::create();
  // Counts the touch and returns true, which claims it. Each touch is ended again, so none is left
  // open when the next begins.
  listener->onTouchBegan = [&](Touch*, Event*) { return ++touches > 0; };
  dispatcher.addEventListenerWithSceneGraphPriority(listener, node.get());
  // Used as a baseline, so that the check at the end does not depend on how many other listeners
  // exist.
  size_t withListener = dispatcher.getListenerCount();

  dispatcher.touchBegan(1, Vec2(10, 10));
  dispatcher.touchEnded(1, Vec2(10, 10));
  EXPECT_EQ(touches, 1);
  node->removeFromParentAndCleanup(false);  // off-scene: paused, not removed
  dispatcher.touchBegan(2, Vec2(10, 10));
  dispatcher.touchEnded(2, Vec2(10, 10));
  EXPECT_EQ(touches, 1);
  scene()->addChild(node.get());
  dispatcher.touchBegan(3, Vec2(10, 10));
  dispatcher.touchEnded(3, Vec2(10, 10));
  EXPECT_EQ(touches, 2);

  node->removeFromParent();
  // The scene's reference went with the removal and the test's own goes here, which leaves the
  // pool's.
  node.reset();
  step(kFrame);  // the pool's reference goes: destroyed, and its listener with it
  EXPECT_EQ(dispatcher.getListenerCount(), withListener - 1);
}

TEST_F(NodeTest, NodeRemovingItselfFromItsTimerIsSafe) {
  Node* node = Node::create();
  scene()->addChild(node);
  int fired = 0;
  // By 0.1 s the pool has been drained, so the scene holds the last reference and the node gives
  // it up inside its own callback. If the timer went on, it would fire about ten times in the
  // second stepped below.
  node->schedule(
      [&, node](float) {
        ++fired;
        node->removeFromParent();
      },
      0.1f, "suicide");
  step(1.0);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
  Node* parent = Node::create();
  Node* child = Node::create();
  Node* grandchild = Node::create();
  child->addChild(grandchild);
  parent->addChild(child);
  parent->setOpacity(128);
  EXPECT_EQ(child->getDisplayedOpacity(), 255);  // plain nodes do not cascade

  // Switching the cascade on takes effect at once with the opacity set earlier. The grandchild
  // stays at 255 because the child does not pass it on yet.
  parent->setCascadeOpacityEnabled(true);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);
  child->setCascadeOpacityEnabled(true);
  child->setOpacity(128);
  // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, shown as 64. The fully
  // opaque grandchild gets the same.
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

  parent->setCascadeColorEnabled(true);
  parent->setColor(Color3B{255, 0, 128});
  EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));

  child->removeFromParent();
  // Without a parent the child shows its own values again: the 128 set on it, and white, since its
  // own colour was never changed.
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  EXPECT_EQ(child->getDisplayedColor(), Color3B::white());
}

TEST_F(NodeTest, PauseStopsTimersAndActionsOfTheNodeOnly) {
  int parentTicks = 0, childTicks = 0;
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  scene()->addChild(parent);
  parent->schedule([&](float) { ++parentTicks; }, "tick");
  child->schedule([&](float) { ++childTicks; }, "tick");
  parent->runAction(MoveBy::create(1, Vec2(60, 0)));
  parent->pause();
  step(0.5);
  EXPECT_EQ(parentTicks, 0);
  // Pausing does not reach down the tree: the child ticks through all 30 frames while its parent
  // stands still.
  EXPECT_EQ(childTicks, 30);
  EXPECT_EQ(parent->getPositionX(), 0);
  parent->resume();
  step(0.5);
  // Only the frames after resume() count. The paused half second is not made up, and the move
  // continues from 0 to its halfway point.
  EXPECT_EQ(parentTicks, 30);
  EXPECT_NEAR(parent->getPositionX(), 30, 1e-3);
}

}  // namespace
}  // namespace eng
