// Composite actions on the frame clock: sequences, spawns, repeats, and steps that end their own node.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "support/EngineFixture.h"
#include "tests/engine/action_probe.h"

namespace eng {
namespace {

using test::Events;
using test::note;
using test::ProbeAction;

class CompositeTest : public test::ActionFixture {
 protected:
  // A call-back that records the clock when it runs.
  CallFunc* stamp(std::vector<double>* times) {
    // Reads the director's total time at the moment of the call, so a test can compare when a step
    // ran with when it was due.
    return CallFunc::create([times] { times->push_back(Director::shared().getTotalTime()); });
  }
};

// The first move uses 0.1 s of the 0.15 s frame, and the 0.05 s left over carries the second move
// halfway, to y = 5. Without the carry y would still be 0.
TEST_F(CompositeTest, LeftoverTimeOfAStepGoesToTheNextInTheSameFrame) {
  Node* node = addNode();
  node->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(0, 10))));
  director().step(0.15f);
  EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
  EXPECT_NEAR(node->getPositionY(), 5, 1e-4);
  director().step(0.05f);
  EXPECT_NEAR(node->getPositionY(), 10, 1e-4);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeTest, AStepEndsBeforeTheNextStarts) {
  Node* node = addNode();
  node->runAction(Sequence::create(ProbeAction::create(0.1f, "a", &events), note(&events, "call"),
                                   ProbeAction::create(0.1f, "b", &events)));
  director().step(0.05f);
  director().step(0.1f);
  // The second frame reaches 0.15 s: it finishes a, stops it, runs the call and starts b, which
  // gets the remaining 0.05 s, half of its duration. A step therefore sees its final 1.00 before
  // the next one starts.
  EXPECT_EQ(events, (Events{"a:start", "a:update(0.50)", "a:update(1.00)", "a:stop", "call", "b:start",
                            "b:update(0.50)"}));
}

TEST_F(CompositeTest, ZeroDurationStepsAllRunInTheFrameTheyAreReached) {
  Node* node = addNode();
  node->runAction(Sequence::create(note(&events, "first"), DelayTime::create(0), ScaleTo::create(0, 0),
                                   note(&events, "second"), Show::create(), DelayTime::create(0.1f),
                                   note(&events, "after delay"), Hide::create(), note(&events, "last")));
  // One frame runs everything up to the 0.1 s delay, including the delay and the scaling of zero
  // length, which must still apply its end value.
  director().step(kFrame);
  EXPECT_EQ(events, (Events{"first", "second"}));
  EXPECT_EQ(node->getScale(), 0);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  // Brings the total to 0.1 s, where the delay ends and the three instant steps behind it all run
  // in that frame.
  step(0.1 - kFrame);
  EXPECT_EQ(events, (Events{"first", "second", "after delay", "last"}));
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

  // Only instants: done in the first frame.
  Node* other = addNode();
  other->runAction(Sequence::create(note(&events, "x"), note(&events, "y")));
  director().step(kFrame);
  EXPECT_EQ(events.back(), "y");
  EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeTest, CallAfterADelayRunsInTheFrameThatReachesIt) {
  Node* node = addNode();
  std::vector<double> times;
  node->runAction(Sequence::create(DelayTime::create(0.1f), stamp(&times)));
  // Five frames make about 0.083 s. The sixth reaches 0.1 s, and rounding in the summed frame
  // times must not push the call into a seventh.
  for (int frame = 1; frame <= 5; ++frame) director().step(1.0f / 60);
  EXPECT_TRUE(times.empty());
  director().step(1.0f / 60);
  ASSERT_EQ(times.size(), 1u);
  EXPECT_NEAR(times[0], 0.1, 1e-6);
}

TEST_F(CompositeTest, RepeatRunsExactlyNTimesOnTheBeat) {
  Node* node = addNode();
  std::vector<double> times;
  node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), stamp(&times)), 3));
  // Runs far past the third beat at 0.3 s, so a fourth run would be seen.
  step(1.0, 0.05f);
  ASSERT_EQ(times.size(), 3u);
  for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], 0.1 * double(i + 1), 1e-6);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeTest, RepeatCarriesOvershootIntoTheNextRun) {
  Node* node = addNode();
  int calls = 0;
  node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3));
  // Two runs end at 0.1 and 0.2 s and the third is already 0.05 s in, so the next 0.05 s completes
  // it.
  director().step(0.25f);
  EXPECT_EQ(calls, 2);
  director().step(0.05f);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

  // Runs of no duration all happen at once; zero runs finish without running anything.
  node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
  // Adds 100 so that a wrongly run action cannot be mistaken for another: 3 earlier calls and 4
  // new ones make 7.
  node->runAction(Repeat::create(CallFunc::create([&] { calls += 100; }), 0));
  director().step(kFrame);
  EXPECT_EQ(calls, 7);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A frame length that does not divide the period: without the carry each cycle would last a whole frame
// longer, and after fifty cycles the beat would be seconds late.
TEST_F(CompositeTest, RepeatForeverStaysInPhase) {
  Node* node = addNode();
  std::vector<double> times;
  node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1.2f), stamp(&times))));
  const float dt = 0.07f;
  while (director().getTotalTime() < 60.05) director().step(dt);
  // The fiftieth run is due at 60 s and the loop ends at about 60.06 s, well before the next at
  // 61.2 s.
  ASSERT_EQ(times.size(), 50u);
  for (size_t k = 0; k < times.size(); ++k) {
    // Each call must land in the first frame at or after its due time, so it is late by less than
    // one frame. The first is due at 1.2 s and comes at 1.26 s, the eighteenth frame. The lower
    // bound leaves a little room for rounding.
    double due = 1.2 * double(k + 1);
    EXPECT_GE(times[k], due - 1e-3) << k;
    EXPECT_LT(times[k], due + dt) << k;
  }
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// Two blinks in 1.2 s take 0.6 s each, hidden for the first half and visible for the second. The
// expected state is worked out from the clock alone, so a drift in the repeated action would show
// up over the 1500 frames.
TEST_F(CompositeTest, BlinkForeverFollowsItsPeriod) {
  Node* node = addNode();
  node->runAction(RepeatForever::create(Blink::create(1.2f, 2)));
  const float dt = 0.07f;
  int checked = 0;
  for (int frame = 1; frame <= 1500; ++frame) {
    director().step(dt);
    double phase = std::fmod(director().getTotalTime(), 1.2) / 1.2;  // progress within the current run
    // Position within one blink, from 0 to 0.5. At 0.35 s the phase is about 0.29, which is past
    // 0.25, so the node should be visible; at 0.07 s it is about 0.06, so it should be hidden.
    double within = std::fmod(phase, 0.5);
    // Close to a switch, rounding in the summed clock could put the action and this calculation on
    // different sides.
    if (std::fabs(within - 0.25) < 0.01 || within < 0.01 || within > 0.49) continue;  // too near an edge
    ASSERT_EQ(node->isVisible(), within > 0.25) << "frame " << frame;
    ++checked;
  }
  // Makes sure that the skipped frames, roughly one in ten, leave most of the run checked.
  EXPECT_GT(checked, 1000);
}

// A run of no length uses up no time, so carrying the leftover into further runs would never end.
// One run per frame is the rule that keeps the frame finite.
TEST_F(CompositeTest, ZeroLengthRepeatForeverRunsOncePerFrame) {
  Node* node = addNode();
  int calls = 0;
  node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }))));
  for (int frame = 0; frame < 5; ++frame) director().step(kFrame);
  EXPECT_EQ(calls, 5);
}

TEST_F(CompositeTest, RepeatForeverSurvivesAClockJump) {
  Node* node = addNode();
  node->runAction(RepeatForever::create(Blink::create(1.0f, 2)));
  // A float near a million moves in steps of 0.0625, so the jump is really 0.3125 past a whole
  // run. That falls in the second half of the first half-second blink, where the node is visible.
  director().step(1e6f + 0.3f);  // lands at a phase of about 0.3
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(CompositeTest, SpawnEndsEachPartOnItsOwnTime) {
  Node* node = addNode();
  RefPtr<ProbeAction> shorter(ProbeAction::create(0.2f, "s", nullptr));
  RefPtr<ProbeAction> longer(ProbeAction::create(0.4f, "l", nullptr));
  Spawn* spawn = Spawn::create(shorter.get(), longer.get(), CallFunc::create([] {}));
  // A spawn lasts as long as its longest part; the call-back adds no time.
  EXPECT_FLOAT_EQ(spawn->getDuration(), 0.4f);
  node->runAction(spawn);
  // Three frames of 0.1 s: the shorter part ended on the second, and the longer one stands at 0.3
  // of 0.4 s, which is 0.75.
  step(0.3, 0.1f);
  EXPECT_EQ(shorter->updates.back(), 1.0f);
  EXPECT_EQ(shorter->stops, 1);
  EXPECT_NEAR(longer->updates.back(), 0.75f, 1e-5);
  EXPECT_EQ(longer->stops, 0);
  director().step(0.1f);
  // Still the two updates at 0.5 and 1.0: a part that has ended gets no more while the others go
  // on.
  EXPECT_EQ(shorter->updates.size(), 2u);
  EXPECT_EQ(longer->updates.back(), 1.0f);
  EXPECT_EQ(longer->stops, 1);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The score text of the game: wait, rise, then drift up while fading, and go away.
TEST_F(CompositeTest, RisingFadingTextScriptPlaysOutAndRemovesItsNode) {
  // Held here because the script's last step takes the node off the scene, and it is examined
  // after that.
  RefPtr<Node> text(addNode());
  text->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.4f, Vec2(0, 20)),
                                   Spawn::create(MoveBy::create(0.8f, Vec2(0, 40)), FadeOut::create(0.8f)),
                                   RemoveSelf::create()));
  step(0.5);
  EXPECT_NEAR(text->getPositionY(), 0, 1e-4);
  step(0.4);
  EXPECT_NEAR(text->getPositionY(), 20, 1e-3);
  // At 1.3 s the spawn is halfway through its 0.8 s: 20 units of the 40 are added to the first 20,
  // and the opacity is about half of 255.
  step(0.4);
  EXPECT_NEAR(text->getPositionY(), 40, 1e-3);
  EXPECT_NEAR(text->getOpacity(), 128, 1);
  ASSERT_EQ(text->getParent(), scene());
  // The spawn ends at 1.7 s and RemoveSelf runs in the same frame, after the fade has reached
  // zero.
  step(0.4);
  EXPECT_EQ(text->getParent(), nullptr);
  EXPECT_EQ(text->getOpacity(), 0);
  EXPECT_EQ(text->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeTest, RemoveSelfEndsTheSequenceAndLaterStepsNeverRun) {
  RefPtr<Node> held(addNode());
  held->runAction(Sequence::create(note(&events, "before"), RemoveSelf::create(), note(&events, "after")));
  // This node is owned by its parent alone, so RemoveSelf frees it in the middle of its own step.
  Node* owned = addNode();
  owned->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create(), note(&events, "never")));
  Node* sibling = addNode();
  // Due in the same frame as the removal and added after it, so it shows that the manager carries
  // on with other nodes once one has been freed during the walk.
  sibling->runAction(Sequence::create(DelayTime::create(0.05f), note(&events, "sibling")));

  step(0.1);
  EXPECT_EQ(events, (Events{"before", "sibling"}));
  EXPECT_EQ(held->getParent(), nullptr);
  EXPECT_EQ(held->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(scene()->getChildrenCount(), 1u);  // the sibling
  // More time, to catch an "after" or "never" that would only come late.
  step(0.5);
  EXPECT_EQ(events.size(), 2u);
}

// The parent held the only reference, so the node dies with this step; the steps after RemoveSelf still
// run on it in that frame, and its actions go with it.
TEST_F(CompositeTest, RemoveSelfWithoutCleanupLetsTheSequenceGoOnInThatFrame) {
  Node* node = addNode();
  // Until the drain the pool also holds the node, and RemoveSelf would not drop the last
  // reference.
  director().step(kFrame);  // drains the autorelease pool
  node->runAction(Sequence::create(RemoveSelf::create(false), CallFuncN::create([this](Node* target) {
                                     events.push_back(target->getParent() ? "attached" : "detached");
                                   }),
                                   MoveBy::create(0.1f, Vec2(5, 0)), note(&events, "never")));
  // Long enough for the move and the note behind it to finish if they had outlived the node.
  step(0.2);
  EXPECT_EQ(scene()->getChildrenCount(), 0u);
  EXPECT_EQ(events, (Events{"detached"}));
}

TEST_F(CompositeTest, StoppingASequenceStopsItsCurrentStepOnce) {
  Node* node = addNode();
  RefPtr<ProbeAction> current(ProbeAction::create(1, "c", nullptr));
  RefPtr<ProbeAction> later(ProbeAction::create(1, "l", nullptr));
  Action* seq = node->runAction(Sequence::create(DelayTime::create(0.1f), current.get(), later.get()));
  // At 0.3 s the delay is over and the second step is 0.2 s in, so the stop must reach that one
  // alone and not the step that has yet to start.
  step(0.3);
  node->stopAction(seq);
  EXPECT_EQ(current->stops, 1);
  EXPECT_EQ(later->starts, 0);
  EXPECT_EQ(later->stops, 0);
}

// Covers a sequence, a spawn and a repeat, each stopped from inside by one of its own steps. The
// container must notice this on return and run nothing further: not its next step, its other parts
// or its remaining runs.
TEST_F(CompositeTest, ACallBackThatStopsItsNodeEndsEverythingAtOnce) {
  Node* node = addNode();
  node->runAction(Sequence::create(CallFunc::create([node] { node->stopAllActions(); }), note(&events, "next")));
  node->runAction(Sequence::create(DelayTime::create(0.5f), note(&events, "other")));
  RefPtr<ProbeAction> spawned(ProbeAction::create(1, "p", nullptr));
  Node* spawner = addNode();
  spawner->runAction(Spawn::create(CallFunc::create([spawner] { spawner->stopAllActions(); }), spawned.get()));
  Node* repeater = addNode();
  repeater->runAction(Repeat::create(Sequence::create(note(&events, "repeat"),
                                                      CallFunc::create([repeater] { repeater->stopAllActions(); })),
                                     5));
  step(1.0);
  // Written once although five runs were asked for, and without "other", which was waiting in a
  // second action on the first node.
  EXPECT_EQ(events, (Events{"repeat"}));
  EXPECT_EQ(node->getNumberOfRunningActions() + spawner->getNumberOfRunningActions() +
                repeater->getNumberOfRunningActions(), 0u);
  EXPECT_TRUE(spawned->updates.empty());
  // The probe beside the call-back never got an update, yet it is stopped, and only once.
  EXPECT_EQ(spawned->stops, 1);
}

}  // namespace
}  // namespace eng
