// The event dispatcher: swallowing, draw-order priority, who takes part, changes during dispatch, keys, custom events.
#include "engine/core/EventDispatcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The listeners made here append to seen_ through a captured `this`, so one log holds the order of
// calls across all nodes. Tests feed touches to the shared Director's dispatcher and compare that
// log with the exact sequence they expect, which also proves that nothing else was called.
class EventDispatcherTest : public EngineFixture {
 protected:
  EventDispatcher& dispatcher() { return Director::shared().getEventDispatcher(); }

  // Until drainPool() runs, the node is held by its create() reference as well as by its parent,
  // so a test that needs a node to die on removal has to drain first.
  Node* addNode(Node* parent, int z = 0) {
    Node* node = Node::create();
    parent->addChild(node, z);
    return node;
  }

  // Records "<name> began|moved|ended|cancelled"; began claims when asked to.
  EventListenerTouchOneByOne* listenOneByOne(Node* node, const std::string& name, bool claims = true,
                                             bool swallows = false) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallows);
    // The return value is the claim: a listener that answers false hears nothing more of this
    // touch. `name` and `claims` are captured by value because the callback outlives this call.
    listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
      seen_.push_back(name + " began");
      return claims;
    };
    listener->onTouchMoved = [this, name](Touch*, Event*) { seen_.push_back(name + " moved"); };
    listener->onTouchEnded = [this, name](Touch*, Event*) { seen_.push_back(name + " ended"); };
    listener->onTouchCancelled = [this, name](Touch*, Event*) { seen_.push_back(name + " cancelled"); };
    // A null node leaves the listener unregistered, so that a test can register it by fixed
    // priority itself.
    if (node) {
      dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    }
    return listener;
  }

  EventListenerTouchAllAtOnce* listenAllAtOnce(Node* node, const std::string& name) {
    auto* listener = EventListenerTouchAllAtOnce::create();
    // Builds one callback per phase. There is no claim to return here: an all-at-once listener
    // hears moved and ended without having accepted began.
    auto record = [this, name](const char* what) {
      return [this, name, what](const std::vector<Touch*>&, Event*) { seen_.push_back(name + " " + what); };
    };
    listener->onTouchesBegan = record("began");
    listener->onTouchesMoved = record("moved");
    listener->onTouchesEnded = record("ended");
    listener->onTouchesCancelled = record("cancelled");
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
  }

  // One full touch: began, one move, ended.
  void tap(int id = 0) {
    dispatcher().touchBegan(id, {10, 10});
    dispatcher().touchMoved(id, {12, 10});
    dispatcher().touchEnded(id, {14, 10});
  }

  // Returns the log and leaves it empty, so a second check in the same test sees only what came
  // after the first.
  std::vector<std::string> takeSeen() { return std::exchange(seen_, {}); }

  // Hands the pending create() references back, so the tree and the dispatcher own what they hold.
  void drainPool() { AutoreleasePool::shared().drain(); }

  std::vector<std::string> seen_;
};

// --- swallowing -----------------------------------------------------------------------------------

struct Claimer {
  const char* name;
  // What the listener answers to began.
  bool claims;
  // Swallowing works only together with a claim: in declining_swallower_passes_it_on A swallows
  // but declines, and B still gets the touch.
  bool swallows;
};

struct SwallowCase {
  const char* title;
  // The order of this list is turned into z values by the test body, so moving an entry changes
  // who is asked first.
  std::vector<Claimer> topFirst;  // one-by-one listeners, topmost first; an all-at-once "all" lies below
  std::vector<std::string> expected;
};
// Test names show the case's title, not its bytes (which hold pointers and change between runs).
void PrintTo(const SwallowCase& c, std::ostream* out) { *out << c.title; }

class SwallowTest : public EventDispatcherTest, public ::testing::WithParamInterface<SwallowCase> {};

// Take lower_swallower_hides_it_from_all_at_once: A claims without swallowing, B declines, C
// claims and swallows. All three hear began, then A and C alone follow the touch, and "all" hears
// nothing, not even began.
TEST_P(SwallowTest, OnlyClaimersFollowTheTouchAndSwallowingHidesIt) {
  const SwallowCase& c = GetParam();
  listenAllAtOnce(addNode(scene(), 0), "all");
  // Counts down from the list's size, so three claimers get z 3, 2 and 1. The last one still lies
  // above "all" at z 0.
  int z = static_cast<int>(c.topFirst.size());
  for (const Claimer& claimer : c.topFirst) listenOneByOne(addNode(scene(), z--), claimer.name, claimer.claims,
                                                           claimer.swallows);
  tap();
  EXPECT_THAT(takeSeen(), ElementsAreArray(c.expected));
}

// The title becomes part of the test's name, and GoogleTest accepts only letters, digits and
// underscores there and needs each name to be unique.
INSTANTIATE_TEST_SUITE_P(
    Tables, SwallowTest,
    ::testing::Values(
        SwallowCase{"top_swallows", {{"A", true, true}, {"B", true, false}}, {"A began", "A moved", "A ended"}},
        SwallowCase{"nobody_swallows",
                    {{"A", true, false}, {"B", true, false}},
                    {"A began", "B began", "all began", "A moved", "B moved", "all moved", "A ended", "B ended",
                     "all ended"}},
        SwallowCase{"declining_swallower_passes_it_on",
                    {{"A", false, true}, {"B", true, true}},
                    {"A began", "B began", "B moved", "B ended"}},
        SwallowCase{"lower_swallower_hides_it_from_all_at_once",
                    {{"A", true, false}, {"B", false, false}, {"C", true, true}},
                    {"A began", "B began", "C began", "A moved", "C moved", "A ended", "C ended"}},
        SwallowCase{"unclaimed_touch_goes_to_all_at_once",
                    {{"A", false, false}, {"B", false, true}},
                    {"A began", "B began", "all began", "all moved", "all ended"}}),
    [](const ::testing::TestParamInfo<SwallowCase>& param) { return std::string(param.param.title); });

TEST_F(EventDispatcherTest, StopPropagationInBeganStopsLaterListeners) {
  auto* top = listenOneByOne(addNode(scene(), 2), "A", false);
  listenOneByOne(addNode(scene(), 1), "B");
  listenAllAtOnce(addNode(scene(), 0), "all");
  top->onTouchBegan = [this](Touch*, Event* event) {
    seen_.push_back("A began");
    // Stops this one began call, not the touch. B was never asked, so it has no claim and stays
    // silent, while "all" needs no claim and still hears moved and ended.
    event->stopPropagation();
    return false;
  };
  tap();
  EXPECT_THAT(takeSeen(), ElementsAre("A began", "all moved", "all ended"));
}

TEST_F(EventDispatcherTest, SwallowedTouchStaysHiddenFromAllAtOnceAfterItsClaimerGoesQuiet) {
  auto* swallower = listenOneByOne(addNode(scene(), 1), "A", true, true);
  listenAllAtOnce(addNode(scene(), 0), "all");
  dispatcher().touchBegan(0, {});
  // A swallowed touch stays swallowed for its whole life. Disabling A silences A, but must not
  // hand the rest of the touch to "all", which never saw it begin.
  swallower->setEnabled(false);
  dispatcher().touchMoved(0, {1, 1});
  dispatcher().touchEnded(0, {1, 1});
  EXPECT_THAT(takeSeen(), ElementsAre("A began"));
}

TEST_F(EventDispatcherTest, ClaimerThatStartsSwallowingMidTouchHidesTheRest) {
  auto* top = listenOneByOne(addNode(scene(), 2), "A");
  listenOneByOne(addNode(scene(), 1), "B");
  listenAllAtOnce(addNode(scene(), 0), "all");
  dispatcher().touchBegan(0, {});
  // Swallowing is also looked at after began. B has claimed this touch and "all" has heard it
  // start, yet from the next move on A keeps it to itself.
  top->setSwallowTouches(true);
  dispatcher().touchMoved(0, {1, 1});
  EXPECT_THAT(takeSeen(), ElementsAre("A began", "B began", "all began", "A moved"));
}

// --- priority ---------------------------------------------------------------------------------------

TEST_F(EventDispatcherTest, LaterSiblingIsOnTopAndHigherZBeatsArrival) {
  // z decides first and arrival breaks ties: raised (1), then second before first (both 0), then
  // lowered (-1). The listeners are registered in a different order, to show that registration
  // does not decide between nodes.
  Node* first = addNode(scene(), 0);
  Node* second = addNode(scene(), 0);
  Node* raised = addNode(scene(), 1);
  Node* lowered = addNode(scene(), -1);
  listenOneByOne(lowered, "lowered", false);
  listenOneByOne(first, "first", false);
  listenOneByOne(raised, "raised", false);
  listenOneByOne(second, "second", false);
  dispatcher().touchBegan(0, {});
  EXPECT_THAT(takeSeen(), ElementsAre("raised began", "second began", "first began", "lowered began"));
}

TEST_F(EventDispatcherTest, ChildIsAboveItsParentUnlessItsZIsNegative) {
  // Touch order is draw order reversed. From the back the nodes are drawn as below, parent, above,
  // nextSibling, so a negative z puts a child behind its own parent.
  Node* parent = addNode(scene());
  Node* below = addNode(parent, -1);
  Node* above = addNode(parent, 0);
  Node* nextSibling = addNode(scene());  // drawn after the whole subtree of parent
  listenOneByOne(parent, "parent", false);
  listenOneByOne(below, "below", false);
  listenOneByOne(above, "above", false);
  listenOneByOne(nextSibling, "next", false);
  dispatcher().touchBegan(0, {});
  EXPECT_THAT(takeSeen(), ElementsAre("next began", "above began", "parent began", "below began"));
}

TEST_F(EventDispatcherTest, OverlayNodesComeBeforeTheWholeScene) {
  Node* high = addNode(scene(), 1000);
  // The two trees are ordered as wholes: z -5 under the overlay root still comes before z 1000 in
  // the scene, as z is not compared across them.
  Node* overlay = addNode(Director::shared().getOverlayRoot(), -5);
  listenOneByOne(high, "scene", false);
  listenOneByOne(overlay, "overlay", false);
  dispatcher().touchBegan(0, {});
  EXPECT_THAT(takeSeen(), ElementsAre("overlay began", "scene began"));
}

TEST_F(EventDispatcherTest, OrderFollowsTheTreeAsItChanges) {
  Node* a = addNode(scene());
  Node* b = addNode(scene());
  listenOneByOne(a, "a", false);
  listenOneByOne(b, "b", false);
  dispatcher().touchBegan(0, {});
  // Until now b was on top as the later sibling. An order kept from the first touch would call b
  // first again, so a change of z has to reach the dispatcher before the next event.
  a->setLocalZOrder(5);
  dispatcher().touchBegan(1, {});
  EXPECT_THAT(takeSeen(), ElementsAre("b began", "a began", "a began", "b began"));
}

TEST_F(EventDispatcherTest, FixedPrioritiesSurroundTheSceneGraphLowestFirst) {
  // The scene graph stands where priority 0 would be: negative priorities are called before it,
  // positive ones after it, in rising order. The two listeners at 1 keep the order in which they
  // were registered.
  auto fixed = [this](int priority, const std::string& name) {
    dispatcher().addEventListenerWithFixedPriority(listenOneByOne(nullptr, name, false), priority);
  };
  fixed(7, "+7");
  fixed(-1, "-1");
  listenOneByOne(addNode(scene()), "scene", false);
  fixed(1, "+1");
  fixed(-5, "-5");
  fixed(1, "+1 again");
  dispatcher().touchBegan(0, {});
  EXPECT_THAT(takeSeen(), ElementsAre("-5 began", "-1 began", "scene began", "+1 began", "+1 again began",
                                      "+7 began"));
}

TEST_F(EventDispatcherTest, FixedPriorityZeroAndDoubleRegistrationAreRefused) {
  auto* listener = listenOneByOne(nullptr, "x", false);
  // Zero is refused, and the refusal leaves the listener unregistered, so it can still be added at
  // 3 below.
  dispatcher().addEventListenerWithFixedPriority(listener, 0);
  EXPECT_EQ(dispatcher().getListenerCount(), 0u);
  dispatcher().addEventListenerWithFixedPriority(listener, 3);
  // The listener is already registered, so this second registration changes nothing: the count
  // stays at 1 and the touch is heard once, not twice.
  dispatcher().addEventListenerWithSceneGraphPriority(listener, addNode(scene()));
  EXPECT_EQ(dispatcher().getListenerCount(), 1u);
  dispatcher().touchBegan(0, {});
  EXPECT_THAT(takeSeen(), ElementsAre("x began"));
}

// --- who takes part -----------------------------------------------------------------------------------

TEST_F(EventDispatcherTest, PausedDetachedAndDisabledListenersHearNothing) {
  Node* paused = addNode(scene());
  Node* detached = addNode(scene());
  // Has a listener but never gets a parent, so it stays silent in both halves of the test.
  Node* neverAdded = Node::create();
  Node* hidden = addNode(scene());
  // Being invisible does not take a node out of the dispatch. It hears began, and because its
  // listener declines, moved and ended do not follow.
  hidden->setVisible(false);
  listenOneByOne(paused, "paused");
  listenOneByOne(detached, "detached");
  listenOneByOne(neverAdded, "never added");
  listenOneByOne(addNode(scene()), "disabled")->setEnabled(false);
  listenOneByOne(hidden, "hidden", false);
  // Without this reference the node could die on leaving its parent. Kept alive, it still has its
  // listener when it is added back below.
  RefPtr<Node> keep(detached);
  detached->removeFromParent();
  paused->pause();

  tap();
  EXPECT_THAT(takeSeen(), ElementsAre("hidden began"));

  paused->resume();
  scene()->addChild(detached);
  dispatcher().touchBegan(0, {});
  // Adding detached back makes it the latest sibling, so it is now topmost. Then come hidden and
  // paused, again latest first, and the disabled listener is still left out.
  EXPECT_THAT(takeSeen(), ElementsAre("detached began", "hidden began", "paused began"));
}

TEST_F(EventDispatcherTest, ListenerAddedToAPausedNodeWaitsForResume) {
  Node* node = addNode(scene());
  node->pause();
  // The node is already paused when the listener arrives, so no later pause() call tells the
  // dispatcher about it; the registration itself has to take the node's state into account. Touch
  // 0 goes unheard and touch 1 is heard.
  listenOneByOne(node, "late");
  dispatcher().touchBegan(0, {});
  node->resume();
  dispatcher().touchBegan(1, {});
  EXPECT_THAT(takeSeen(), ElementsAre("late began"));
}

TEST_F(EventDispatcherTest, ClaimerPausedMidTouchMissesTheRestUntilResumed) {
  Node* node = addNode(scene());
  listenOneByOne(node, "A");
  dispatcher().touchBegan(0, {});
  // A pause suspends the claim without dropping it. The move is lost and not delivered later, no
  // cancel is sent, and after resume the same touch still brings its ended.
  node->pause();
  dispatcher().touchMoved(0, {1, 1});
  node->resume();
  dispatcher().touchEnded(0, {2, 2});
  EXPECT_THAT(takeSeen(), ElementsAre("A began", "A ended"));
}

TEST_F(EventDispatcherTest, DisabledDispatcherDropsInput) {
  listenOneByOne(addNode(scene()), "A");
  dispatcher().setEnabled(false);
  tap();
  dispatcher().setEnabled(true);
  // The whole tap was dropped, so no touch with id 0 is live when input comes back, and a lone
  // move must not start one.
  dispatcher().touchMoved(0, {});
  EXPECT_THAT(takeSeen(), IsEmpty());
}

// --- changes during dispatch -----------------------------------------------------------------------------

TEST_F(EventDispatcherTest, ListenerRemovingItselfIsNotCalledAgainAndIsReleasedAfterTheDispatch) {
  auto* self = listenOneByOne(addNode(scene(), 1), "self");
  listenOneByOne(addNode(scene(), 0), "below");
  // A probe for the callback's lifetime: once the local pointer is reset, the callback holds the
  // last reference, so `watch` expires when the callback is destroyed.
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> watch = token;
  bool aliveInsideCallback = false;
  self->onTouchBegan = [this, self, token, &watch, &aliveInsideCallback](Touch*, Event*) {
    seen_.push_back("self began");
    // The callback goes on running after its own listener has been removed. The next line reads a
    // capture to prove that the listener is not freed before the call returns.
    dispatcher().removeEventListener(self);
    aliveInsideCallback = !watch.expired() && *token == 0;
    // Claims the touch although the listener is gone; the claim must not bring it moved or ended.
    return true;
  };
  token.reset();
  // The pool's reference to the listener has to go as well, or `watch` would not expire after the
  // dispatch.
  drainPool();
  tap();
  EXPECT_TRUE(aliveInsideCallback);
  EXPECT_TRUE(watch.expired());
  EXPECT_THAT(takeSeen(), ElementsAre("self began", "below began", "below moved", "below ended"));
  EXPECT_EQ(dispatcher().getListenerCount(), 1u);
}

TEST_F(EventDispatcherTest, ListenerRemovedByAnEarlierOneIsSkipped) {
  auto* top = listenOneByOne(addNode(scene(), 2), "top", true);
  auto* next = listenOneByOne(addNode(scene(), 1), "next");
  listenOneByOne(addNode(scene(), 0), "last");
  // top is called before next, so the removal happens while the ended event still has next ahead
  // of it. next loses just this call, and last behind it must not be skipped along with it.
  top->onTouchEnded = [this, next](Touch*, Event*) {
    seen_.push_back("top ended");
    dispatcher().removeEventListener(next);
  };
  tap();
  EXPECT_THAT(takeSeen(), ElementsAre("top began", "next began", "last began", "top moved", "next moved",
                                      "last moved", "top ended", "last ended"));
}

TEST_F(EventDispatcherTest, ListenerAddedDuringDispatchWaitsForTheNextEvent) {
  Node* lower = addNode(scene(), 0);
  Node* upper = addNode(scene(), 1);
  auto* adder = listenOneByOne(upper, "adder", false);
  bool added = false;
  adder->onTouchBegan = [this, lower, upper, &added](Touch*, Event*) {
    seen_.push_back("adder began");
    // exchange returns the old value, so the two listeners are added in the first call and not
    // again in the second.
    if (!std::exchange(added, true)) {
      listenOneByOne(lower, "new below");
      listenOneByOne(upper, "new beside");
    }
    return false;
  };
  dispatcher().touchBegan(0, {});
  // "new below" sits on a node the walk has not reached yet, so a walk over the live list would
  // call it. It has to wait all the same.
  EXPECT_THAT(takeSeen(), ElementsAre("adder began"));
  dispatcher().touchBegan(1, {});
  // On the shared node the listener registered first is called first, so "new beside" follows
  // adder, and the lower node comes last.
  EXPECT_THAT(takeSeen(), ElementsAre("adder began", "new beside began", "new below began"));
}

TEST_F(EventDispatcherTest, ListenerReaddedDuringDispatchCountsAsNew) {
  auto* top = listenOneByOne(addNode(scene(), 1), "top", false);
  Node* lowerNode = addNode(scene(), 0);
  auto* lower = listenOneByOne(lowerNode, "lower", false);
  bool readded = false;
  top->onTouchBegan = [this, lower, lowerNode, &readded](Touch*, Event*) {
    seen_.push_back("top began");
    if (!std::exchange(readded, true)) {
      // Removing and adding again in one dispatch is not a no-op: lower gives up its turn for this
      // touch and is called from the next one on. The count stays at 2, so it is not registered
      // twice either.
      dispatcher().removeEventListener(lower);
      dispatcher().addEventListenerWithSceneGraphPriority(lower, lowerNode);
    }
    return false;
  };
  dispatcher().touchBegan(0, {});
  EXPECT_THAT(takeSeen(), ElementsAre("top began"));
  EXPECT_EQ(dispatcher().getListenerCount(), 2u);
  dispatcher().touchBegan(1, {});
  EXPECT_THAT(takeSeen(), ElementsAre("top began", "lower began"));
}

TEST_F(EventDispatcherTest, CallbackMayReplaceItselfWhileRunning) {
  auto* once = listenOneByOne(addNode(scene()), "once", false);
  std::string name(64, 'x');  // long enough to live on the heap inside the callback
  once->onTouchBegan = [this, once, name](Touch*, Event*) {
    // Empties the very function that is running. The captured name is read on the next line, so
    // the function object must stay alive until the call returns. The second touch then finds no
    // callback, and nothing is logged.
    once->onTouchBegan = nullptr;
    seen_.push_back(name.substr(0, 4));
    return false;
  };
  dispatcher().touchBegan(0, {});
  dispatcher().touchBegan(1, {});
  EXPECT_THAT(takeSeen(), ElementsAre("xxxx"));
}

TEST_F(EventDispatcherTest, ButtonDestroyedInItsOwnEndedDoesNotBreakTheDispatch) {
  Node* panel = addNode(scene(), 1);
  Node* button = addNode(panel);
  // Lies below the button inside the same panel, so its turn comes after the button's, when the
  // panel has already been destroyed.
  Node* sibling = addNode(panel, -1);
  listenOneByOne(sibling, "sibling");
  listenOneByOne(addNode(scene(), 0), "under");
  auto* press = listenOneByOne(button, "button");
  press->onTouchEnded = [this, panel, button](Touch*, Event* event) {
    seen_.push_back("button ended");
    // Checked before the panel goes, while the pointer still names a live node.
    EXPECT_EQ(event->getCurrentTarget(), button);
    panel->removeFromParent();  // the scene held the only reference: panel, button and sibling go now
  };
  // Gives up the create() references, so that removing the panel destroys its nodes in the middle
  // of the dispatch rather than at some later drain.
  drainPool();
  tap();
  // sibling claimed the touch but is gone before its ended is due, so it is skipped. under lives
  // outside the panel and still gets its own.
  EXPECT_THAT(takeSeen(), ElementsAre("button began", "sibling began", "under began", "button moved",
                                      "sibling moved", "under moved", "button ended", "under ended"));
  // The listeners of button and sibling went with their nodes, which leaves the one on under.
  EXPECT_EQ(dispatcher().getListenerCount(), 1u);
  tap(1);
  EXPECT_THAT(takeSeen(), ElementsAre("under began", "under moved", "under ended"));
}

TEST_F(EventDispatcherTest, SceneReplacedFromATouchSwitchesOnTheNextFrame) {
  listenOneByOne(addNode(scene()), "old")->onTouchEnded = [this](Touch*, Event*) {
    seen_.push_back("old ended");
    // Asks for the new scene from inside a callback; the old scene and its listeners must last
    // until the dispatch is over.
    Director::shared().replaceScene(Scene::create());
  };
  tap();
  // The switch happens in this frame. The old nodes take their listeners with them, so the second
  // tap finds nobody.
  step(kFrame);
  EXPECT_EQ(dispatcher().getListenerCount(), 0u);
  tap(1);
  EXPECT_THAT(takeSeen(), ElementsAre("old began", "old moved", "old ended"));
}

TEST_F(EventDispatcherTest, NodeDestructionRemovesItsListeners) {
  Node* node = addNode(scene());
  listenOneByOne(node, "a");
  listenAllAtOnce(node, "b");
  EXPECT_EQ(dispatcher().getListenerCount(), 2u);
  // While the pool holds a reference, removal from the parent would detach the node without
  // destroying it, and its listeners would stay registered.
  drainPool();
  node->removeFromParent();
  EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

// Releasing a listener may free a node whose own listeners then go as well: all of them are released.
TEST_F(EventDispatcherTest, ListenersFreedByAnotherListenersReleaseAreReleasedToo) {
  auto released = std::make_shared<int>(0);
  Node* holder = addNode(scene());
  RefPtr<Node> held(Node::create());  // off the scene, kept only by the holder's listener
  // A counter in the form of a pointer: it points at nothing, but its deleter still runs when the
  // last copy goes. The inner callback keeps a copy, so `released` turns 1 when that callback is
  // destroyed.
  std::shared_ptr<void> mark(nullptr, [released](void*) { ++*released; });
  listenOneByOne(held.get(), "inner")->onTouchCancelled = [mark](Touch*, Event*) {};
  mark.reset();
  // Closes a chain of ownership: the outer callback holds the node `held`, whose own listener
  // holds mark. Freeing the outer listener therefore destroys a node, which removes another
  // listener while the first removal is still under way.
  listenOneByOne(holder, "outer")->onTouchCancelled = [held](Touch*, Event*) {};
  // Drops the local reference, as mark.reset() did above; with it in place the chain would end
  // here and the inner node would survive.
  held.reset();
  drainPool();
  // The inner listener counts as registered although its node is not on the scene.
  EXPECT_EQ(dispatcher().getListenerCount(), 2u);
  holder->removeFromParent();
  EXPECT_EQ(dispatcher().getListenerCount(), 0u);
  EXPECT_EQ(*released, 1) << "the inner listener, freed with its node, is released as well";
}

// --- touch lifetime ----------------------------------------------------------------------------------------

TEST_F(EventDispatcherTest, UnknownIdsAreIgnoredAndARepeatedBeganCancelsTheOldTouch) {
  listenOneByOne(addNode(scene()), "A");
  // No began has been seen for id 3, so the move and the end are dropped without a trace.
  dispatcher().touchMoved(3, {});
  dispatcher().touchEnded(3, {});
  dispatcher().touchBegan(0, {1, 1});
  // Touch 0 is still down. The old touch is cancelled before the new one begins, so a listener
  // never sees two begans in a row for one finger.
  dispatcher().touchBegan(0, {2, 2});
  dispatcher().touchEnded(0, {2, 2});
  // The touch ended on the line above and its id is unknown again, so this repeat is dropped.
  dispatcher().touchEnded(0, {2, 2});
  EXPECT_THAT(takeSeen(), ElementsAre("A began", "A cancelled", "A began", "A ended"));
}

TEST_F(EventDispatcherTest, FingersAreTrackedApartAndTouchesCarryTheirPath) {
  Node* node = addNode(scene());
  auto* listener = listenOneByOne(node, "A");
  std::vector<std::string> path;
  listener->onTouchMoved = [&path, node](Touch* touch, Event* event) {
    // The callback gets the base Event; for touch listeners the object behind it is an EventTouch,
    // which lists the touches concerned.
    auto* touchEvent = static_cast<EventTouch*>(event);
    EXPECT_THAT(touchEvent->getTouches(), ElementsAre(touch));
    EXPECT_EQ(event->getCurrentTarget(), node);
    // Writes the id, then the x of the start, of the previous and of the current location.
    path.push_back(std::to_string(touch->getId()) + ": " + std::to_string(int(touch->getStartLocation().x)) +
                   " " + std::to_string(int(touch->getPreviousLocation().x)) + " " +
                   std::to_string(int(touch->getLocation().x)));
  };
  dispatcher().touchBegan(0, {1, 0});
  dispatcher().touchBegan(7, {50, 0});
  dispatcher().touchMoved(0, {2, 0});
  dispatcher().touchMoved(7, {55, 0});
  dispatcher().touchMoved(0, {4, 0});
  // Finger 0 goes through x 1, 2 and 4: its start stays at 1 while its previous location moves on
  // from 1 to 2. The move of finger 7 in between leaves that path alone.
  EXPECT_THAT(path, ElementsAre("0: 1 1 2", "7: 50 50 55", "0: 1 2 4"));
}

TEST_F(EventDispatcherTest, RemovingAllListenersForgetsLiveTouches) {
  // No listener is present, yet the touch is tracked from here on.
  dispatcher().touchBegan(0, {});
  dispatcher().removeAllEventListeners();
  listenAllAtOnce(addNode(scene()), "all");
  // An all-at-once listener needs no claim, so it would hear this ended if touch 0 were still
  // live. The silence shows that removing the listeners also forgot the touch.
  dispatcher().touchEnded(0, {});
  EXPECT_THAT(takeSeen(), IsEmpty());
}

// --- keys and custom events -----------------------------------------------------------------------------------

TEST_F(EventDispatcherTest, BackKeyGoesTopmostFirstUntilStopped) {
  auto keys = [this](Node* node, const std::string& name, bool stops) {
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [this, name, stops](KeyCode key, Event* event) {
      seen_.push_back(name + (key == KeyCode::BACK ? " back" : " other"));
      // Keys have no claim; stopping the event is the way to keep a press from the listeners
      // below.
      if (stops) event->stopPropagation();
    };
    listener->onKeyReleased = [this, name](KeyCode, Event*) { seen_.push_back(name + " released"); };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
  };
  Node* paused = addNode(scene(), 3);
  keys(addNode(scene(), 0), "home", false);
  keys(addNode(scene(), 1), "dialog", false);
  keys(paused, "paused", false);
  // The topmost node of the three, but a paused node is passed over for keys as it is for touches.
  paused->pause();
  dispatcher().keyPressed(KeyCode::BACK);
  dispatcher().keyReleased(KeyCode::BACK);
  EXPECT_THAT(takeSeen(), ElementsAre("dialog back", "home back", "dialog released", "home released"));

  // The overlay comes before the scene and stops the event, so dialog and home no longer hear the
  // key.
  keys(addNode(Director::shared().getOverlayRoot()), "overlay", true);
  dispatcher().keyPressed(KeyCode::BACK);
  EXPECT_THAT(takeSeen(), ElementsAre("overlay back"));
}

TEST_F(EventDispatcherTest, CustomEventsReachOnlyTheirName) {
  int data = 42;
  std::vector<std::string> heard;
  // The payload travels as an untyped pointer, so the listener has to cast it to the type that the
  // sender passed, here int.
  dispatcher().addCustomEventListener("foreground", [&heard](EventCustom* event) {
    heard.push_back(event->getEventName() + " " + std::to_string(*static_cast<int*>(event->getUserData())));
  });
  auto* bound = EventListenerCustom::create("foreground", [&heard](EventCustom*) { heard.push_back("bound"); });
  // Registered after the listener above but called before it, since this one takes part through a
  // node of the scene.
  dispatcher().addEventListenerWithSceneGraphPriority(bound, addNode(scene()));
  dispatcher().addCustomEventListener("background", [&heard](EventCustom*) { heard.push_back("background"); });
  EXPECT_EQ(dispatcher().addCustomEventListener("", [](EventCustom*) {}), nullptr);

  // The listeners have run by the time this returns, which is why passing the address of a local
  // is enough.
  dispatcher().dispatchCustomEvent("foreground", &data);
  EXPECT_THAT(heard, ElementsAre("bound", "foreground 42"));

  heard.clear();
  // Clears the name for both kinds of listener, the one bound to a node included. Other names keep
  // theirs, as the dispatch of "background" shows.
  dispatcher().removeCustomEventListeners("foreground");
  dispatcher().dispatchCustomEvent("foreground", &data);
  dispatcher().dispatchCustomEvent("background");
  EXPECT_THAT(heard, ElementsAre("background"));
}

}  // namespace
}  // namespace eng
