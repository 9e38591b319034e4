// Scheduler timing on the virtual clock, pausing, and changes made from inside callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scheduler.h"

namespace eng {
namespace {

// What a timer did when a bare scheduler was stepped: the step numbers (1-based) it fired in, one entry
// per firing, and the dt each call received.
struct TimerRun {
  // Runs parallel to dts: the entries at one index belong to the same call.
  std::vector<int> firingSteps;
  std::vector<float> dts;
};

struct TimingCase {
  const char* label;
  float interval;
  // Counts the runs after the first, so 2 means three firings.
  unsigned repeat;
  float delay;
  float dt;
  int steps;
  // A step number appears once per firing, so a step that catches up is listed several times.
  std::vector<int> expected;
};

TimerRun runTimer(const TimingCase& c) {
  Scheduler scheduler;
  TimerRun run;
  // The callback captures this by reference and the loop below counts with it, so each firing
  // records the step that is running. The target serves just as an address to schedule under.
  int current = 0;
  int target = 0;
  scheduler.schedule(
      [&](float dt) {
        run.firingSteps.push_back(current);
        run.dts.push_back(dt);
      },
      &target, c.interval, c.repeat, c.delay, false, "t");
  for (current = 1; current <= c.steps; ++current) scheduler.update(c.dt);
  return run;
}

TEST(SchedulerTiming, FiresInTheFirstStepThatReachesEachFiringTime) {
  const unsigned forever = Scheduler::REPEAT_FOREVER;
  // Six steps of 0.016 reach 0.096 and the seventh 0.112, so a 0.1 delay fires in step 7. Adding
  // 0.01f ten times need not give exactly 0.1f, yet step 10 is expected, so the comparison must
  // tolerate rounding. A single step of 0.35 holds three whole intervals of 0.1 and fires three
  // times.
  const TimingCase cases[] = {
      {"once at 0.1, steps of 0.016", 0, 0, 0.1f, 0.016f, 20, {7}},
      {"once at 0.1, steps of 0.05", 0, 0, 0.1f, 0.05f, 10, {2}},
      {"once at 0.1, steps of 0.1", 0, 0, 0.1f, 0.1f, 5, {1}},
      {"once at 0.1, ten steps of 0.01", 0, 0, 0.1f, 0.01f, 20, {10}},
      {"once with no delay: next step", 0, 0, 0, 0.016f, 5, {1}},
      {"every frame", 0, forever, 0, 0.016f, 4, {1, 2, 3, 4}},
      {"every frame after a delay", 0, forever, 0.05f, 0.02f, 5, {3, 4, 5}},
      {"every 0.1 forever, steps of 0.05", 0.1f, forever, 0, 0.05f, 8, {2, 4, 6, 8}},
      {"every 0.1, repeat 2 (three runs)", 0.1f, 2, 0, 0.05f, 20, {2, 4, 6}},
      {"delay 0.3 then every 0.1, repeat 1", 0.1f, 1, 0.3f, 0.1f, 10, {3, 4}},
      {"every 0.1 in steps of 0.01 (float drift)", 0.1f, forever, 0, 0.01f, 30, {10, 20, 30}},
      {"catching up: one long step fires three times", 0.1f, forever, 0, 0.35f, 1, {1, 1, 1}},
      {"catching up stops at the repeat count", 0.1f, 1, 0, 1.0f, 3, {1, 1}},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(runTimer(c).firingSteps, c.expected);
  }
}

TEST(SchedulerTiming, CallbacksReceiveTheTimeSinceTheirPreviousFiring) {
  TimerRun interval = runTimer({"", 0.1f, Scheduler::REPEAT_FOREVER, 0.2f, 0.05f, 8, {}});
  // Eight steps of 0.05 make 0.4 seconds: the delay ends at 0.2, and further firings follow at 0.3
  // and 0.4.
  ASSERT_EQ(interval.dts.size(), 3u);
  EXPECT_FLOAT_EQ(interval.dts[0], 0.2f);  // the delay
  EXPECT_FLOAT_EQ(interval.dts[1], 0.1f);
  TimerRun everyFrame = runTimer({"", 0, Scheduler::REPEAT_FOREVER, 0, 0.02f, 3, {}});
  EXPECT_EQ(everyFrame.dts, (std::vector<float>{0.02f, 0.02f, 0.02f}));
}

TEST(SchedulerTest, UpdatesRunByPriorityBeforeTimersAndTimeScaleApplies) {
  Scheduler scheduler;
  std::vector<std::string> order;
  int a = 0, b = 0, c = 0, d = 0;
  // Scheduled first but expected last: updates go before timers whatever the order of
  // registration. Among updates the lower number runs first, and equal numbers keep the order in
  // which they were added.
  scheduler.schedule([&](float) { order.push_back("timer"); }, &d, 0, false, "t");
  scheduler.scheduleUpdate([&](float) { order.push_back("p5"); }, &a, 5, false);
  scheduler.scheduleUpdate([&](float) { order.push_back("p-1"); }, &b, -1, false);
  float seen = 0;
  scheduler.scheduleUpdate([&](float dt) { order.push_back("p5 later"); seen = dt; }, &c, 5, false);
  scheduler.setTimeScale(0.5f);
  scheduler.update(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"p-1", "p5", "p5 later", "timer"}));
  // The callback gets scaled time: 0.1 * 0.5 = 0.05.
  EXPECT_FLOAT_EQ(seen, 0.05f);
}

TEST(SchedulerTest, PausedTargetsNeitherFireNorAccumulateTime) {
  Scheduler scheduler;
  int target = 0, other = 0;
  int fired = 0, updates = 0, otherFired = 0;
  scheduler.scheduleOnce([&](float) { ++fired; }, &target, 0.1f, "once");
  scheduler.scheduleUpdate([&](float) { ++updates; }, &target, 0, false);
  scheduler.schedule([&](float) { ++otherFired; }, &other, 0, false, "tick");
  scheduler.update(0.05f);
  scheduler.pauseTarget(&target);
  EXPECT_TRUE(scheduler.isTargetPaused(&target));
  // This whole second must not count for the paused target. Its timer keeps the 0.05 from before,
  // then reaches 0.09 and, with the last step, 0.1. The other target ticks on.
  scheduler.update(1.0f);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(otherFired, 2);
  scheduler.resumeTarget(&target);
  scheduler.update(0.04f);
  EXPECT_EQ(fired, 0);  // 0.09 run so far
  scheduler.update(0.01f);
  EXPECT_EQ(fired, 1);
  // A one-shot timer is removed once it has fired.
  EXPECT_FALSE(scheduler.isScheduled("once", &target));
}

TEST(SchedulerTest, ScheduledPausedWaitsForResume) {
  Scheduler scheduler;
  int target = 0, fired = 0;
  // The true argument schedules the timer paused, so even a step of a full second leaves it
  // waiting.
  scheduler.schedule([&](float) { ++fired; }, &target, 0, 0, 0, true, "k");
  scheduler.update(1);
  EXPECT_EQ(fired, 0);
  scheduler.resumeTarget(&target);
  scheduler.update(0.01f);
  EXPECT_EQ(fired, 1);
}

TEST(SchedulerTest, UnscheduleFromInsideACallback) {
  Scheduler scheduler;
  int target = 0;
  int self = 0, victim = 0, survivor = 0;
  scheduler.schedule(
      [&](float) {
        ++self;
        scheduler.unschedule("self", &target);
        // Still uses the captured references after the callback has unscheduled itself, so the
        // scheduler must keep the running callback alive until it returns.
        scheduler.unschedule("victim", &target);
      },
      &target, 0, false, "self");
  scheduler.schedule([&](float) { ++victim; }, &target, 0, false, "victim");
  scheduler.schedule([&](float) { ++survivor; }, &target, 0, false, "survivor");
  for (int i = 0; i < 3; ++i) scheduler.update(0.1f);
  EXPECT_EQ(self, 1);
  EXPECT_EQ(victim, 0);  // removed before its turn in the same frame
  EXPECT_EQ(survivor, 3);
  EXPECT_FALSE(scheduler.isScheduled("self", &target));
}

TEST(SchedulerTest, UnscheduleAllForTargetFromInsideACatchUpStops) {
  Scheduler scheduler;
  int target = 0, fired = 0;
  scheduler.schedule(
      [&](float) {
        ++fired;
        scheduler.unscheduleAllForTarget(&target);
      },
      &target, 0.1f, false, "t");
  // One second holds ten intervals of 0.1. The catch-up must notice after the first firing that
  // its timer is gone.
  scheduler.update(1.0f);
  EXPECT_EQ(fired, 1);
}

TEST(SchedulerTest, ScheduleFromInsideACallbackStartsNextFrame) {
  Scheduler scheduler;
  int target = 0;
  std::vector<std::string> log;
  scheduler.scheduleOnce(
      [&](float) {
        log.push_back("first");
        // With no delay this would be due at once, but entries added during an update wait for the
        // next one. There the usual order holds again, so the update callback precedes the timer.
        scheduler.scheduleOnce([&](float) { log.push_back("second"); }, &target, 0, "second");
        scheduler.scheduleUpdate([&](float) { log.push_back("update"); }, &target, 0, false);
      },
      &target, 0, "first");
  scheduler.update(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  scheduler.update(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "update", "second"}));
}

TEST(SchedulerTest, ACallbackCanReArmItsOwnKey) {
  Scheduler scheduler;
  int target = 0, fired = 0;
  // The function refers to itself by reference and is declared outside the callback, so it must
  // outlive the updates below.
  std::function<void(float)> again = [&](float) {
    // The key has to count as free while its own one-shot callback runs; otherwise this would
    // merely adjust the finished timer and the chain would end after one firing.
    if (++fired < 3) scheduler.scheduleOnce(again, &target, 0.1f, "again");
  };
  scheduler.scheduleOnce(again, &target, 0.1f, "again");
  for (int i = 0; i < 10; ++i) scheduler.update(0.1f);
  EXPECT_EQ(fired, 3);
}

TEST(SchedulerTest, ReschedulingALiveKeyOnlyChangesItsInterval) {
  Scheduler scheduler;
  int target = 0;
  std::vector<std::string> log;
  scheduler.schedule([&](float) { log.push_back("old"); }, &target, 0.1f, false, "k");
  scheduler.schedule([&](float) { log.push_back("new"); }, &target, 0.2f, false, "k");
  for (int i = 0; i < 4; ++i) scheduler.update(0.1f);
  // Four steps of 0.1 at the new interval of 0.2 give two firings, both of the first callback: the
  // second callback is discarded.
  EXPECT_EQ(log, (std::vector<std::string>{"old", "old"}));
}

TEST(SchedulerTest, UnscheduleAllClearsUpdatesTimersAndPauses) {
  Scheduler scheduler;
  int target = 0, fired = 0;
  scheduler.scheduleUpdate([&](float) { ++fired; }, &target, 0, false);
  scheduler.schedule([&](float) { ++fired; }, &target, 0, false, "t");
  scheduler.pauseTarget(&target);
  scheduler.unscheduleAll();
  // The pause must be gone as well, or the silent update below could be put down to the target
  // still being paused.
  EXPECT_FALSE(scheduler.isTargetPaused(&target));
  EXPECT_FALSE(scheduler.isScheduled("t", &target));
  scheduler.update(1);
  EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace eng
