// Single actions: the clock rule, each kind's value over time, stacking movers, eases, reverse and clone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "support/EngineFixture.h"
#include "tests/engine/action_probe.h"

namespace eng {
namespace {

using test::ProbeAction;

using ActionsTest = test::ActionFixture;

// The first stepped frame already counts in full: with a duration of 0.1, two frames of 0.05 give
// update(0.5) and update(1), with no update(0) before them.
TEST_F(ActionsTest, FirstStepAdvancesTheClockAndTheEndIsReportedOnce) {
  Node* node = addNode();
  RefPtr<ProbeAction> probe(ProbeAction::create(0.1f, "p", nullptr));
  node->runAction(probe.get());
  EXPECT_EQ(probe->starts, 1);  // started by runAction, before any frame
  EXPECT_TRUE(probe->updates.empty());

  director().step(0.05f);
  director().step(0.05f);
  ASSERT_EQ(probe->updates.size(), 2u);
  EXPECT_FLOAT_EQ(probe->updates[0], 0.5f);
  // The middle value may carry rounding, but the last one is compared exactly, because an action
  // that ends just short of 1 would leave its target just short too.
  EXPECT_EQ(probe->updates[1], 1.0f);
  EXPECT_TRUE(probe->isDone());
  EXPECT_EQ(probe->stops, 1);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

  // One more frame after the end shows that the finished action has left the node: it gets no
  // second update(1).
  director().step(0.05f);
  EXPECT_EQ(probe->updates.size(), 2u);
}

// Float drift over many small frames must neither add a frame nor miss the final update(1).
TEST_F(ActionsTest, DriftOfSmallFramesStillEndsOnTimeWithExactlyOne) {
  Node* node = addNode();
  RefPtr<ProbeAction> probe(ProbeAction::create(1.0f, "p", nullptr));
  node->runAction(probe.get());
  // Thirty float additions of 1/30 need not sum to exactly 1. Twenty-nine updates would mean the
  // end came a frame early, and thirty-one that the clock waited for the missing fraction.
  for (int frame = 0; frame < 30; ++frame) director().step(1.0f / 30.0f);
  ASSERT_EQ(probe->updates.size(), 30u);
  EXPECT_EQ(probe->updates.back(), 1.0f);
  EXPECT_EQ(probe->stops, 1);
}

TEST_F(ActionsTest, ZeroAndNegativeDurationsFinishOnTheFirstStep) {
  // NaN is listed apart from 0 and -1 because every ordered comparison with it is false, so a
  // plain test for "not above zero" would let it through and the progress would become NaN as
  // well.
  for (float duration : {0.0f, -1.0f, NAN}) {
    // A fresh node for each duration keeps the 5 units of the previous round out of the position
    // check.
    Node* node = addNode();
    node->runAction(MoveBy::create(duration, Vec2(5, 0)));
    director().step(0.01f);
    EXPECT_EQ(node->getPositionX(), 5) << duration;
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << duration;
  }
}

// One row of the value table. The test calls prepare on a new node before it runs the action from
// make, since an action takes its starting value from the node, and then compares read with each
// sample.
struct TimedCase {
  const char* name;
  std::function<Action*()> make;
  std::function<void(Node*)> prepare;
  std::function<float(Node*)> read;
  // Times must ascend, because the test steps only the gap from the previous sample.
  std::vector<std::pair<double, float>> samples;  // seconds since the start, expected value
};

float posX(Node* n) { return n->getPositionX(); }
float posY(Node* n) { return n->getPositionY(); }
float scaleX(Node* n) { return n->getScaleX(); }
float rotation(Node* n) { return n->getRotation(); }
// Widened to float so that opacity fits the same reader signature and tolerance as the other
// properties.
float opacity(Node* n) { return float(n->getOpacity()); }
float visible(Node* n) { return n->isVisible() ? 1.0f : 0.0f; }

std::vector<TimedCase> timedCases() {
  // These helpers return a second lambda that runs long after the helper has returned, so the
  // arguments are captured by value; a reference would dangle.
  auto at = [](float x, float y) { return [x, y](Node* n) { n->setPosition(x, y); }; };
  auto scaled = [](float s) { return [s](Node* n) { n->setScale(s); }; };
  auto turned = [](float r) { return [r](Node* n) { n->setRotation(r); }; };
  auto faded = [](uint8_t o) { return [o](Node* n) { n->setOpacity(o); }; };
  auto none = [](Node*) {};
  // The first point is the end and the other two are the controls. At half time a cubic curve
  // weighs its four points 1/8, 3/8, 3/8 and 1/8, so y is 3/8 * 100 + 3/8 * 100 = 75 and x is 3/8
  // * 100 + 1/8 * 100 = 50.
  BezierConfig arch{Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)};
  // The same curve shifted by 10 in both axes, as BezierTo takes absolute points. Started at (10,
  // 10) it must reach y = 75 + 10 = 85 halfway.
  BezierConfig archFrom10{Vec2(110, 10), Vec2(10, 110), Vec2(110, 110)};
  // RotateTo takes the shorter way round and may leave the 0 to 360 range until it ends: 350 to 10
  // passes 360, 0 to 270 passes -45, and 750, which is 30 past two turns, goes back 30 and so
  // passes 735. Blink splits its time into equal slots, hidden in the first half of each: two
  // blinks in one second hide the node at 0.1 and 0.6 and show it at 0.3 and 0.8. FadeIn at half
  // time is 127.5, rounded to 128.
  return {
      {"MoveBy x", [] { return MoveBy::create(1, Vec2(100, -40)); }, at(10, 10), posX,
       {{0.25, 35}, {0.5, 60}, {1.0, 110}, {1.5, 110}}},
      {"MoveBy y", [] { return MoveBy::create(1, Vec2(100, -40)); }, at(10, 10), posY, {{0.5, -10}, {1.0, -30}}},
      {"MoveTo", [] { return MoveTo::create(1, Vec2(110, 0)); }, at(10, 0), posX, {{0.5, 60}, {1.0, 110}}},
      {"ScaleTo", [] { return ScaleTo::create(1, 3); }, scaled(1), scaleX, {{0.5, 2}, {1.0, 3}}},
      {"ScaleTo 0 at once", [] { return ScaleTo::create(0, 0); }, scaled(1), scaleX, {{0.02, 0}}},
      {"ScaleBy", [] { return ScaleBy::create(1, 2); }, scaled(1.5f), scaleX, {{0.5, 2.25f}, {1.0, 3}}},
      {"RotateTo across 0", [] { return RotateTo::create(1, 10); }, turned(350), rotation, {{0.5, 360}, {1.0, 10}}},
      {"RotateTo backwards", [] { return RotateTo::create(1, 270); }, turned(0), rotation,
       {{0.5, -45}, {1.0, 270}}},
      {"RotateTo half turn", [] { return RotateTo::create(1, 180); }, turned(0), rotation, {{0.5, 90}}},
      {"RotateTo from beyond a turn", [] { return RotateTo::create(1, 0); }, turned(750), rotation,
       {{0.5, 735}, {1.0, 0}}},
      {"RotateBy", [] { return RotateBy::create(1, 90); }, turned(30), rotation, {{0.5, 75}, {1.0, 120}}},
      {"FadeTo", [] { return FadeTo::create(1, 55); }, faded(255), opacity, {{0.5, 155}, {1.0, 55}}},
      {"FadeOut from its opacity", [] { return FadeOut::create(1); }, faded(200), opacity,
       {{0.25, 150}, {1.0, 0}}},
      {"FadeIn", [] { return FadeIn::create(1); }, faded(0), opacity, {{0.5, 128}, {1.0, 255}}},
      {"Blink twice", [] { return Blink::create(1, 2); }, none, visible,
       {{0.1, 0}, {0.3, 1}, {0.6, 0}, {0.8, 1}, {1.0, 1}}},
      {"Blink restores hidden", [] { return Blink::create(1, 1); }, [](Node* n) { n->setVisible(false); }, visible,
       {{0.2, 0}, {0.7, 1}, {1.0, 0}}},
      {"BezierBy x", [arch] { return BezierBy::create(1, arch); }, at(0, 0), posX, {{0.5, 50}, {1.0, 100}}},
      {"BezierBy y", [arch] { return BezierBy::create(1, arch); }, at(0, 0), posY, {{0.5, 75}, {1.0, 0}}},
      {"BezierTo y", [archFrom10] { return BezierTo::create(1, archFrom10); }, at(10, 10), posY,
       {{0.5, 85}, {1.0, 10}}},
      {"DelayTime changes nothing", [] { return DelayTime::create(1); }, at(3, 0), posX, {{0.5, 3}, {1.0, 3}}},
  };
}

TEST_F(ActionsTest, EachKindTakesItsValueAtEveryTime) {
  for (const TimedCase& c : timedCases()) {
    // Some rows stop sampling before their action ends, so it keeps running during later rows. A
    // node of its own for each row keeps it from disturbing them.
    Node* node = addNode();
    c.prepare(node);
    node->runAction(c.make());
    double now = 0;
    for (auto [time, expected] : c.samples) {
      // Samples count from the start of the action, so only the difference is stepped: 0.25 and
      // then 0.5 means two steps of 0.25 seconds.
      step(time - now, 0.05f);
      now = time;
      EXPECT_NEAR(c.read(node), expected, 1e-3) << c.name << " at " << time;
    }
  }
}

// The checks are exact on purpose. Computing start + (end - start) * 1 in floats can miss the end
// by a rounding error, and the odd decimals here make that likely to show.
TEST_F(ActionsTest, ToActionsLandExactlyOnTheirValue) {
  Node* node = addNode();
  node->setPosition(0.3f, 0.7f);
  node->runAction(MoveTo::create(0.7f, Vec2(123.4f, 56.7f)));
  node->runAction(RotateTo::create(0.7f, 33.3f));
  node->runAction(ScaleTo::create(0.7f, 0.37f));
  // One second is longer than the 0.7 of the three actions, so each has made its final update.
  // They run together without conflict because they write different properties.
  step(1.0);
  EXPECT_EQ(node->getPosition(), Vec2(123.4f, 56.7f));
  EXPECT_EQ(node->getRotation(), 33.3f);
  EXPECT_EQ(node->getScaleX(), 0.37f);
}

TEST_F(ActionsTest, ByMoversAddUpAndToMoversAreAbsolute) {
  // Relative movers must each add their own change to the current position; one that wrote its
  // start plus its progress would wipe out what the others added in the same frame.
  Node* both = addNode();
  both->runAction(MoveBy::create(1, Vec2(100, 0)));
  both->runAction(MoveBy::create(0.5f, Vec2(0, 50)));
  both->runAction(BezierBy::create(1, BezierConfig{Vec2(10, 10), Vec2(0, 0), Vec2(10, 10)}));
  step(0.5);
  // Halfway, the short MoveBy has given its full 50. The curve adds 3/8 * 10 from its second
  // control and 1/8 * 10 from its end, which is 5.
  EXPECT_NEAR(both->getPositionY(), 50 + 5, 1e-3);
  step(0.5);
  // The ends simply add up: x is 100 + 10 and y is 50 + 10.
  EXPECT_NEAR(both->getPositionX(), 110, 1e-3);
  EXPECT_NEAR(both->getPositionY(), 60, 1e-3);

  // A MoveTo started after a MoveBy overrides it each frame and ends on its point.
  Node* overridden = addNode();
  overridden->runAction(MoveBy::create(1, Vec2(100, 0)));
  overridden->runAction(MoveTo::create(1, Vec2(0, 40)));
  step(1.0);
  EXPECT_EQ(overridden->getPosition(), Vec2(0, 40));
}

TEST_F(ActionsTest, BlinkStoppedEarlyRestoresVisibility) {
  Node* node = addNode();
  // The blink sits inside a RepeatForever, so stopping the outer action has to reach the inner one
  // for the visibility to come back. The pointer returned by runAction is what stopAction needs
  // later.
  Action* blink = node->runAction(RepeatForever::create(Blink::create(1, 2)));
  step(0.1);
  // Two blinks in one second hide the node for the first 0.25 seconds, so at 0.1 it is hidden.
  // Without this check the test could pass with a blink that never hid anything.
  ASSERT_FALSE(node->isVisible());
  node->stopAction(blink);
  EXPECT_TRUE(node->isVisible());
}

// --- eases ---------------------------------------------------------------------------------------

struct EaseCase {
  const char* name;
  // Takes the inner action instead of making it, so the test can keep a pointer to the probe and
  // see which progress the ease passes on.
  std::function<ActionEase*(ActionInterval*)> make;
  float at0, atQuarter, atHalf, at1;
};

TEST_F(ActionsTest, EasesReshapeProgressAtTheEndsAndInside) {
  // EaseIn raises the time to its rate, so 0.25 becomes 0.0625 with rate 2, while EaseOut uses the
  // inverse power, so 0.25 becomes 0.5. EaseBackIn dips below 0 first, and EaseBackOut is its
  // mirror image, 1 - in(1 - t): -0.0876975 at half time turns into 1.0876975. EaseSineInOut is (1
  // - cos(pi * t)) / 2.
  const std::vector<EaseCase> cases = {
      {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0, 0.0625f, 0.25f, 1},
      {"EaseIn 3", [](ActionInterval* a) { return EaseIn::create(a, 3); }, 0, 0.015625f, 0.125f, 1},
      {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0, 0.5f, 0.70710678f, 1},
      {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, 0, -0.0641366f, -0.0876975f, 1},
      {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0, 0.8174097f, 1.0876975f, 1},
      {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0, 0.1464466f, 0.5f, 1},
  };
  Node* node = addNode();
  for (const EaseCase& c : cases) {
    auto* probe = ProbeAction::create(1, "p", nullptr);
    ActionEase* ease = c.make(probe);
    ASSERT_NE(ease, nullptr) << c.name;
    EXPECT_EQ(ease->getDuration(), 1.0f);
    // The ease is driven by hand instead of by the director, so update receives exactly the listed
    // times with no clock rounding.
    ease->startWithTarget(node);
    for (auto [t, expected] : {std::pair{0.0f, c.at0}, {0.25f, c.atQuarter}, {0.5f, c.atHalf}, {1.0f, c.at1}}) {
      ease->update(t);
      EXPECT_NEAR(probe->updates.back(), expected, 1e-5) << c.name << " at " << t;
    }
    // The last time in the loop is 1, so this is the value for the end. The tolerance above would
    // accept 0.999995, which would keep an eased MoveTo from landing on its point.
    EXPECT_EQ(probe->updates.back(), 1.0f) << c.name << ": the end is passed through exactly";
    // Ends the run begun by startWithTarget before the next ease starts on the same node.
    ease->stop();
  }
}

TEST_F(ActionsTest, EasedActionsRunOnTheClockAndLandOnTheirValue) {
  Node* mover = addNode();
  mover->runAction(EaseIn::create(MoveTo::create(1, Vec2(100, 0)), 2));
  Node* popper = addNode();
  popper->setScale(0);
  popper->runAction(EaseBackOut::create(ScaleTo::create(1, 1)));
  step(0.5, 0.05f);
  // EaseIn with rate 2 turns 0.5 into 0.25, a quarter of the way to 100.
  EXPECT_NEAR(mover->getPositionX(), 25, 1e-3);
  EXPECT_NEAR(popper->getScale(), 1.0876975f, 1e-4);  // past the end on the way
  step(0.5, 0.05f);
  EXPECT_EQ(mover->getPositionX(), 100);
  EXPECT_EQ(popper->getScale(), 1);
  EXPECT_EQ(mover->getNumberOfRunningActions() + popper->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, EasedSequenceRunsEachStepOnceAndFinishes) {
  Node* node = addNode();
  int calls = 0;
  node->runAction(EaseSineInOut::create(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)),
                                                         CallFunc::create([&] { ++calls; }),
                                                         MoveBy::create(0.5f, Vec2(0, 10)))));
  // The curve shifts when the callback fires. It sits at progress 0.5 of the sequence: at 0.4
  // seconds the eased progress is about 0.35, at 0.7 about 0.79, so it must run between these two
  // checks.
  step(0.4, 0.05f);
  EXPECT_EQ(calls, 0);
  step(0.3, 0.05f);
  EXPECT_EQ(calls, 1);
  // Runs past the one second end, to show that neither the final update nor the frames after it
  // repeat the call.
  step(0.5, 0.05f);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
  EXPECT_NEAR(node->getPositionY(), 10, 1e-4);
}

// --- bad input, reverse and clone -----------------------------------------------------------------

TEST_F(ActionsTest, InvalidArgumentsGiveNullAndOneLogLine) {
  std::vector<std::string> lines;
  // The sink holds a reference to the local vector, so it has to be reset before this test
  // returns.
  setLogSink([&](const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(Blink::create(1, 0), nullptr);
  EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
  EXPECT_EQ(EaseOut::create(MoveBy::create(1, Vec2()), 0), nullptr);
  EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
  EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
  EXPECT_EQ(Sequence::create({DelayTime::create(1), nullptr}), nullptr);
  EXPECT_EQ(Spawn::create({nullptr}), nullptr);
  setLogSink(nullptr);
  // Seven rejected calls and seven lines: each failure reports itself once, whether the fault is a
  // null child, a zero count or a zero rate.
  EXPECT_EQ(lines.size(), 7u);
}

// The properties that the reversible actions below change, read in one go so that before and after
// can be compared.
struct Pose {
  Vec2 position;
  float rotation, scale;
  uint8_t opacity;
};

Pose poseOf(Node* n) { return {n->getPosition(), n->getRotation(), n->getScale(), n->getOpacity()}; }

TEST_F(ActionsTest, ReverseUndoesWhatTheActionDid) {
  Node* node = addNode();
  node->setPosition(5, 5);
  node->setRotation(10);
  node->setScale(2);
  Pose before = poseOf(node);
  // Run alone, this takes the node from (5, 5) to (44, -5), from 10 to 55 degrees, from scale 2 to
  // 3 and to opacity 0, in 1.1 seconds.
  Sequence* there = Sequence::create(MoveBy::create(0.2f, Vec2(30, -10)), RotateBy::create(0.2f, 45),
                                     ScaleBy::create(0.2f, 1.5f), BezierBy::create(0.2f, {Vec2(9, 9), Vec2(0, 9), Vec2(9, 0)}),
                                     FadeOut::create(0.2f), DelayTime::create(0.1f), CallFunc::create([] {}));
  // Taken before the sequence has run, so the reverse has to come from the arguments of the
  // actions and not from values seen on a node.
  Sequence* back = there->reverse();
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->getDuration(), there->getDuration());
  node->runAction(Sequence::create(there, back));
  // Both halves together last 2.2 seconds, so 3 seconds leaves the pair finished.
  step(3.0);
  Pose after = poseOf(node);
  EXPECT_NEAR(after.position.x, before.position.x, 1e-3);
  EXPECT_NEAR(after.position.y, before.position.y, 1e-3);
  EXPECT_NEAR(after.rotation, before.rotation, 1e-3);
  EXPECT_NEAR(after.scale, before.scale, 1e-4);
  // Compared with a fixed 255 and not with the earlier pose, since FadeIn ends at full opacity
  // whatever the node had before.
  EXPECT_EQ(after.opacity, 255);  // FadeOut reversed is FadeIn

  // One step that cannot be undone makes the whole sequence irreversible, rather than giving a
  // reverse with that step left out.
  EXPECT_EQ(Sequence::create(MoveBy::create(1, Vec2()), RemoveSelf::create())->reverse(), nullptr);
  // Undoing a scale by 0 would need the factor 1/0.
  EXPECT_EQ(ScaleBy::create(1, 0)->reverse(), nullptr);
  EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1)->reverse()), nullptr);
  EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
  EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
}

TEST_F(ActionsTest, CloneRunsOnItsOwnFromTheStart) {
  Node* first = addNode();
  Node* second = addNode();
  int calls = 0;
  Sequence* original = Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)), CallFunc::create([&] { ++calls; }));
  original->setTag(7);
  first->runAction(original);
  // The original is half done when it is cloned. A copy that took over the elapsed time would not
  // cover the full 10 units in the next 0.2 seconds.
  step(0.1);
  Action* copy = original->clone();
  // The tag belongs to the running instance and is not copied, so looking up tag 7 cannot find the
  // clone by mistake.
  EXPECT_EQ(copy->getTag(), Action::INVALID_TAG);
  second->runAction(copy);
  step(0.2);
  EXPECT_NEAR(first->getPositionX(), 10, 1e-4);
  EXPECT_NEAR(second->getPositionX(), 10, 1e-4);
  // Both callbacks hold a reference to the same counter, so 2 means one call from each sequence.
  EXPECT_EQ(calls, 2);

  // Every kind clones to its own kind and duration.
  BezierConfig c{Vec2(1, 1), Vec2(), Vec2()};
  std::vector<FiniteTimeAction*> all = {
      MoveBy::create(1, Vec2(1, 1)), MoveTo::create(1, Vec2()), ScaleTo::create(1, 2), ScaleBy::create(1, 2),
      RotateTo::create(1, 2), RotateBy::create(1, 2), FadeTo::create(1, 2), FadeIn::create(1),
      FadeOut::create(1), Blink::create(1, 2), BezierBy::create(1, c), BezierTo::create(1, c),
      DelayTime::create(1), CallFunc::create(nullptr), CallFuncN::create(nullptr), RemoveSelf::create(),
      Show::create(), Hide::create(), Spawn::create(DelayTime::create(1)), Repeat::create(DelayTime::create(0.5f), 2),
      EaseIn::create(DelayTime::create(1), 2), EaseOut::create(DelayTime::create(1), 2),
      EaseBackIn::create(DelayTime::create(1)), EaseBackOut::create(DelayTime::create(1)),
      EaseSineInOut::create(DelayTime::create(1))};
  for (FiniteTimeAction* action : all) {
    FiniteTimeAction* twin = action->clone();
    ASSERT_NE(twin, nullptr);
    // Comparing typeid demands the exact class. A dynamic_cast would also accept a derived one,
    // and a kind that merely inherited clone from its base would give back the base type, which
    // this catches.
    EXPECT_EQ(typeid(*twin), typeid(*action));
    EXPECT_EQ(twin->getDuration(), action->getDuration()) << typeid(*action).name();
  }
  EXPECT_NE(dynamic_cast<RepeatForever*>(RepeatForever::create(DelayTime::create(1))->clone()), nullptr);
}

TEST_F(ActionsTest, CallFuncNPassesItsTarget) {
  Node* node = addNode();
  Node* seen = nullptr;
  // The pointer starts as null, so a callback that never runs fails the check just as a wrong
  // target does. One frame is enough for an instant action.
  node->runAction(CallFuncN::create([&](Node* target) { seen = target; }));
  director().step(kFrame);
  EXPECT_EQ(seen, node);
}

}  // namespace
}  // namespace eng
