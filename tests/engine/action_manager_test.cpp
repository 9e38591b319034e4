// The action manager: order, ownership, tags, pausing, and actions or nodes that vanish mid-frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ActionManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "support/EngineFixture.h"
#include "tests/engine/action_probe.h"

namespace eng {
namespace {

using test::Events;
using test::note;
using test::ProbeAction;

class ActionManagerTest : public test::ActionFixture {
 protected:
  // For the calls that the tests make on the manager directly rather than through a node.
  ActionManager& manager() { return director().getActionManager(); }
};

TEST_F(ActionManagerTest, ActionsOfATargetRunInTheOrderTheyWereAdded) {
  Node* node = addNode();
  // All three delays end in the same frame, so the order in the log can only come from the order
  // in which the actions were added.
  for (const char* name : {"one", "two", "three"})
    node->runAction(Sequence::create(DelayTime::create(0.1f), note(&events, name)));
  EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
  step(0.1);
  EXPECT_EQ(events, (Events{"one", "two", "three"}));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// One probe ends by itself and the other is taken away halfway. Both paths must call stop exactly
// once and then let go of the action.
TEST_F(ActionManagerTest, EndedAndRemovedActionsAreStoppedOnceAndReleased) {
  Node* node = addNode();
  // The RefPtrs keep the probes alive after the manager drops them, so that their counters can
  // still be read.
  RefPtr<ProbeAction> ends(ProbeAction::create(0.1f, "e", nullptr));
  RefPtr<ProbeAction> removed(ProbeAction::create(1, "r", nullptr));
  node->runAction(ends.get());
  node->runAction(removed.get());
  step(0.05);
  node->stopAction(removed.get());
  // Brings the total to 0.15 s, past the 0.1 s of the first probe. The other was stopped at 0.05 s
  // and must not be stopped again.
  step(0.1);
  EXPECT_EQ(ends->stops, 1);
  EXPECT_EQ(removed->stops, 1);
  // A count of 1 is the test's own RefPtr: neither the manager nor the autorelease pool still
  // holds the action.
  EXPECT_EQ(ends->getReferenceCount(), 1u);
  EXPECT_EQ(removed->getReferenceCount(), 1u);

  // A finished action may be run again.
  node->runAction(ends.get());
  step(0.1);
  EXPECT_EQ(ends->starts, 2);
  EXPECT_EQ(ends->stops, 2);
}

TEST_F(ActionManagerTest, TagsFindAndRemoveTheFirstOrAllMatches) {
  Node* node = addNode();
  auto tagged = [&](int tag) {
    Action* action = DelayTime::create(1);
    action->setTag(tag);
    return node->runAction(action);
  };
  // Four actions with the tags 5, 5, 6 and 6, each long enough to stay running, as no frame is
  // stepped.
  Action* first = tagged(5);
  Action* second = tagged(5);
  tagged(6);
  tagged(6);
  EXPECT_EQ(node->getActionByTag(5), first);
  EXPECT_EQ(node->getActionByTag(7), nullptr);
  EXPECT_EQ(node->getActionByTag(Action::INVALID_TAG), nullptr);

  // Takes only the first of the two fives, leaving three actions. Removing all sixes then leaves
  // one, the second five.
  node->stopActionByTag(5);
  EXPECT_EQ(node->getActionByTag(5), second);
  EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
  node->stopAllActionsByTag(6);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  node->stopAllActions();
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, PausedTargetsDoNotAdvance) {
  // Off the scene: paused until it enters.
  RefPtr<Node> offstage(Node::create());
  offstage->runAction(MoveBy::create(1, Vec2(100, 0)));
  step(0.5);
  EXPECT_EQ(offstage->getPositionX(), 0);
  scene()->addChild(offstage.get());
  step(0.5);
  // The half second spent off the scene did not count: only the half second after entering did,
  // which is half of the 100 units.
  EXPECT_NEAR(offstage->getPositionX(), 50, 1e-3);

  // Paused while running: frozen, then goes on from where it was. Actions added meanwhile wait too.
  offstage->pause();
  // Moves along the other axis, so that the waiting action and the frozen one can be told apart by
  // x and y.
  offstage->runAction(MoveBy::create(0.5f, Vec2(0, 10)));
  // Longer than either action has left, so time leaking through the pause would show as a finished
  // move.
  step(2.0);
  EXPECT_NEAR(offstage->getPositionX(), 50, 1e-3);
  EXPECT_EQ(offstage->getPositionY(), 0);
  offstage->resume();
  step(0.5);
  EXPECT_NEAR(offstage->getPositionX(), 100, 1e-3);
  EXPECT_NEAR(offstage->getPositionY(), 10, 1e-3);
}

// The pause has to work within the frame: the call-back was added first, and the move behind it on
// the same node would otherwise complete in the 0.2 s stepped here.
TEST_F(ActionManagerTest, ACallBackThatPausesItsNodeHoldsBackItsLaterActions) {
  Node* node = addNode();
  node->runAction(CallFunc::create([node] { node->pause(); }));
  node->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
  step(0.2);
  EXPECT_EQ(node->getPositionX(), 0);
}

// The call-back adds actions to its own node, to two nodes that already have running actions and
// to one that has none. A probe must be started when it is added but get no update in that frame,
// wherever its node stands in the manager's walk.
TEST_F(ActionManagerTest, ActionsAddedDuringAFrameStartAtOnceAndFirstStepNextFrame) {
  Node* before = addNode();
  Node* host = addNode();
  Node* after = addNode();
  before->runAction(DelayTime::create(10));
  after->runAction(DelayTime::create(10));
  RefPtr<ProbeAction> onSelf(ProbeAction::create(1, "s", nullptr));
  RefPtr<ProbeAction> onBefore(ProbeAction::create(1, "b", nullptr));
  RefPtr<ProbeAction> onAfter(ProbeAction::create(1, "a", nullptr));
  RefPtr<ProbeAction> onNew(ProbeAction::create(1, "n", nullptr));
  Node* fresh = addNode();
  host->runAction(CallFunc::create([&] {
    host->runAction(onSelf.get());
    before->runAction(onBefore.get());
    after->runAction(onAfter.get());
    fresh->runAction(onNew.get());
  }));
  // Exactly one frame, since the checks tell this frame apart from the next one.
  director().step(0.1f);
  for (ProbeAction* probe : {onSelf.get(), onBefore.get(), onAfter.get(), onNew.get()}) {
    EXPECT_EQ(probe->starts, 1);
    EXPECT_TRUE(probe->updates.empty());
  }
  director().step(0.1f);
  for (ProbeAction* probe : {onSelf.get(), onBefore.get(), onAfter.get(), onNew.get()})
    EXPECT_EQ(probe->updates.size(), 1u);
}

TEST_F(ActionManagerTest, ACallBackMayStopTheActionsOfAnotherNode) {
  Node* early = addNode();
  Node* late = addNode();
  RefPtr<ProbeAction> earlyProbe(ProbeAction::create(1, "e", nullptr));
  RefPtr<ProbeAction> lateProbe(ProbeAction::create(1, "l", nullptr));
  early->runAction(earlyProbe.get());
  // Stops an action of a node not yet stepped this frame, then all of one already stepped.
  early->runAction(CallFunc::create([&] { late->stopAction(lateProbe.get()); }));
  late->runAction(lateProbe.get());
  late->runAction(CallFunc::create([early] { early->stopAllActions(); }));
  // In this one frame the early probe is updated, then the late probe is stopped before its first
  // update, and then the late node's call-back clears the early node. Each probe is stopped once,
  // and the finished call-backs leave nothing running.
  director().step(0.1f);
  EXPECT_TRUE(lateProbe->updates.empty());
  EXPECT_EQ(lateProbe->stops, 1);
  EXPECT_EQ(earlyProbe->updates.size(), 1u);
  EXPECT_EQ(earlyProbe->stops, 1);
  EXPECT_EQ(early->getNumberOfRunningActions() + late->getNumberOfRunningActions(), 0u);
}

// The victim is freed at 0.05 s, before its note is due at 0.1 s. Stepping on to 0.5 s must
// neither touch the dead node nor write the note.
TEST_F(ActionManagerTest, ACallBackMayFreeAnotherNodeThatHasActions) {
  Node* killer = addNode();
  Node* victim = addNode();
  victim->runAction(Sequence::create(DelayTime::create(0.1f), note(&events, "victim")));
  // Without cleanup the actions are still there when the parent drops the last reference.
  killer->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([victim] { victim->removeFromParentAndCleanup(false); })));
  step(0.5);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(scene()->getChildrenCount(), 1u);
}

// The whole set is emptied while the manager is walking it. Neither the next action of the same
// node nor that of the other node may run in the rest of the frame.
TEST_F(ActionManagerTest, ACallBackMayRemoveEveryAction) {
  Node* a = addNode();
  Node* b = addNode();
  a->runAction(CallFunc::create([this] { manager().removeAllActions(); }));
  a->runAction(note(&events, "a"));
  b->runAction(note(&events, "b"));
  step(0.1);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(a->getNumberOfRunningActions() + b->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ANodeRemovedWithCleanupHasNoActionsLeft) {
  // Held here so that the parent, and through it the child, can still be asked after the removal.
  RefPtr<Node> parent(addNode());
  Node* child = Node::create();
  parent->addChild(child);
  // An endless action never finishes by itself, so a count of zero proves that the cleanup removed
  // it, on the child as well.
  parent->runAction(RepeatForever::create(RotateBy::create(1, 90)));
  child->runAction(RepeatForever::create(RotateBy::create(1, 90)));
  step(0.1);
  parent->removeFromParentAndCleanup(true);
  EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, MisuseIsLoggedAndIgnored) {
  std::vector<std::string> lines;
  // The sink refers to the local vector, so it must be reset before the test returns.
  setLogSink([&](const std::string& line) { lines.push_back(line); });
  Node* node = addNode();
  Action* action = node->runAction(DelayTime::create(1));
  node->runAction(action);  // already running
  manager().addAction(nullptr, node, false);
  manager().addAction(DelayTime::create(1), nullptr, false);
  setLogSink(nullptr);
  // One line for each misuse: an action already running, a null action and a null target.
  EXPECT_EQ(lines.size(), 3u);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// Uses no fixture, so that the manager can be a local object destroyed inside the test.
TEST(ActionManagerAlone, DestroyingTheManagerReleasesWithoutStopping) {
  RefPtr<Node> node(Node::create());
  RefPtr<ProbeAction> probe(ProbeAction::create(1, "p", nullptr));
  // Taken as the baseline instead of 1, because the autorelease pool has not been drained and
  // still holds its own reference.
  const unsigned references = probe->getReferenceCount();
  {
    ActionManager manager;
    manager.addAction(probe.get(), node.get(), false);
    manager.update(0.5f);
    EXPECT_EQ(probe->updates.size(), 1u);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node.get()), 1u);
  }
  // The destructor gives up its reference but makes no stop call, unlike stopAction and the other
  // ways of removing an action.
  EXPECT_EQ(probe->stops, 0);
  EXPECT_EQ(probe->getReferenceCount(), references);
  AutoreleasePool::shared().drain();  // no Director frame runs here to do it
}

}  // namespace
}  // namespace eng
