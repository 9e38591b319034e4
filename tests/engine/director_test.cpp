// The Director's frame: scene switching order, the main-thread queue, the overlay root and reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

using DirectorTest = EngineFixture;

// Global because scenes also log from their destructors, and a scene that is still running
// outlives the test body and its locals. A test clears it before relying on its contents.
std::vector<std::string> events;
// Goes up in the constructor and down in the destructor, so after a reset to 0 it shows how many
// scenes made since then are still held by someone.
int liveScenes = 0;

class LoggingScene : public Scene {
 public:
  static LoggingScene* create(const std::string& name) {
    LoggingScene* scene = createAutoreleased<LoggingScene>();
    scene->setName(name);
    return scene;
  }
  LoggingScene() { ++liveScenes; }
  ~LoggingScene() override {
    --liveScenes;
    events.push_back(getName() + ".destroyed");
  }
  // Enter is logged after the base call and exit before it, so both entries fall inside the span
  // in which the base scene counts as entered.
  void onEnter() override {
    Scene::onEnter();
    events.push_back(getName() + ".enter");
  }
  void onExit() override {
    events.push_back(getName() + ".exit");
    Scene::onExit();
  }
  void cleanup() override {
    events.push_back(getName() + ".cleanup");
    Scene::cleanup();
  }
};

TEST_F(DirectorTest, ReplaceSceneSwitchesAtTheStartOfTheNextStep) {
  events.clear();
  liveScenes = 0;
  director().replaceScene(LoggingScene::create("a"));
  step(kFrame);
  // Scene "a" is only the starting point. Dropping its entries leaves just the switch from "a" to
  // "b" for the comparison below.
  events.clear();

  LoggingScene* b = LoggingScene::create("b");
  director().replaceScene(b);
  EXPECT_TRUE(events.empty());
  EXPECT_NE(director().getRunningScene(), b);

  bool ranInNewScene = false;
  // With a delay of 0 on a scene that is not running yet, this can fire in the next step only if
  // the switch happens before that step's timers run.
  b->scheduleOnce([&](float) { ranInNewScene = director().getRunningScene() == b; }, 0, "probe");
  step(kFrame);
  // The old scene is left, cleaned up and destroyed before the new one enters, so the two never
  // overlap as entered scenes.
  EXPECT_EQ(events, (std::vector<std::string>{"a.exit", "a.cleanup", "a.destroyed", "b.enter"}));
  EXPECT_EQ(director().getRunningScene(), b);
  EXPECT_TRUE(ranInNewScene);
  EXPECT_EQ(liveScenes, 1);
}

TEST_F(DirectorTest, TwoReplacementsInOneFrameKeepTheLast) {
  events.clear();
  liveScenes = 0;
  director().replaceScene(LoggingScene::create("first"));
  director().replaceScene(LoggingScene::create("second"));
  step(kFrame);
  EXPECT_EQ(director().getRunningScene()->getName(), "second");
  EXPECT_EQ(liveScenes, 1);  // "first" never entered and was released
  EXPECT_EQ(std::count(events.begin(), events.end(), "first.enter"), 0);
}

TEST_F(DirectorTest, ASceneCanAskForItsOwnReplacementFromACallback) {
  Scene* next = Scene::create();
  scene()->scheduleOnce([next](float) { Director::shared().replaceScene(next); }, 0.1f, "go");
  // One step drains the pool, which would drop the create() reference before the timer fires. The
  // release() at the end balances this, once the director holds the scene.
  next->retain();  // the callback holds it only by pointer
  // The timer fires within this step, after the point where scenes are switched, so the request
  // waits for the following step.
  step(0.1);
  EXPECT_NE(director().getRunningScene(), next);
  step(kFrame);
  EXPECT_EQ(director().getRunningScene(), next);
  next->release();
}

TEST_F(DirectorTest, FrameOrderIsActionsThenTimersThenQueueThenPool) {
  std::vector<std::string> order;
  Node* node = Node::create();
  scene()->addChild(node);
  node->runAction(CallFunc::create([&] { order.push_back("action"); }));
  node->scheduleOnce([&](float) { order.push_back("timer"); }, 0, "t");
  // Registered after the timer yet expected before it, because priority -100 puts it early.
  // Actions still come ahead of it.
  director().getScheduler().scheduleUpdate([&](float) { order.push_back("update"); }, this, -100, false);
  director().performOnMainThread([&] { order.push_back("queued"); });
  step(kFrame);
  EXPECT_EQ(order, (std::vector<std::string>{"action", "update", "timer", "queued"}));
}

TEST_F(DirectorTest, WorkQueuedFromAnotherThreadRunsOnTheNextStepOnTheMainThread) {
  std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id ranOn;
  int runs = 0;
  std::thread worker([&] {
    director().performOnMainThread([&] {
      ranOn = std::this_thread::get_id();
      ++runs;
    });
  });
  // Joining first makes the plain int and thread id safe to read here, and shows that the call
  // itself did not run the work on the worker.
  worker.join();
  EXPECT_EQ(runs, 0);
  step(kFrame);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, mainThread);
  step(kFrame);
  EXPECT_EQ(runs, 1);
}

TEST_F(DirectorTest, WorkQueuedWhileDrainingWaitsForTheNextFrame) {
  std::vector<int> order;
  director().performOnMainThread([&] {
    order.push_back(1);
    // Queued while the queue is being drained. It has to wait behind 2 for another frame,
    // otherwise work that requeues itself could keep a frame from ending.
    director().performOnMainThread([&] { order.push_back(3); });
  });
  director().performOnMainThread([&] { order.push_back(2); });
  step(kFrame);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  step(kFrame);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(DirectorTest, OverlayRootRunsSoItsChildrenEnter) {
  Node* overlay = Node::create();
  director().getOverlayRoot()->addChild(overlay);
  EXPECT_TRUE(overlay->isRunning());
  int fired = 0;
  overlay->schedule([&](float) { ++fired; }, "tick");
  // Three frames, and a timer without an interval fires once in each.
  step(3 * kFrame);
  EXPECT_EQ(fired, 3);
}

TEST_F(DirectorTest, ClockAdvancesByTheGivenDtOnly) {
  // The first argument is the total time and the second the frame length: 0.5 s in slices of 0.1 s
  // makes 5 frames.
  step(0.5, 0.1f);
  EXPECT_NEAR(director().getTotalTime(), 0.5, 1e-6);
  EXPECT_EQ(director().getFrameCount(), 5u);
}

TEST_F(DirectorTest, ResetDropsEverythingAndLeavesTheDirectorUsable) {
  events.clear();
  liveScenes = 0;
  int fired = 0, queued = 0;
  director().replaceScene(LoggingScene::create("old"));
  step(kFrame);
  // From here one item is left in each place that reset() must empty: a timer, an overlay child, a
  // queued call and a pooled node.
  director().getRunningScene()->schedule([&](float) { ++fired; }, "tick");
  director().getOverlayRoot()->addChild(Node::create());
  director().performOnMainThread([&] { ++queued; });
  Node::create();  // pending in the pool

  director().reset();
  EXPECT_EQ(director().getRunningScene(), nullptr);
  EXPECT_EQ(liveScenes, 0);
  EXPECT_EQ(AutoreleasePool::shared().size(), 0u);
  EXPECT_EQ(director().getOverlayRoot()->getChildrenCount(), 0u);
  EXPECT_EQ(director().getTotalTime(), 0);

  Scene* fresh = Scene::create();
  director().runWithScene(fresh);
  Node* node = Node::create();
  fresh->addChild(node);
  node->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
  // The move lasts 0.1 s, so this step completes it and x goes from 0 to 10. A timer or queued
  // call that had survived the reset would also run here and raise its counter.
  step(0.1);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(queued, 0);
  EXPECT_NEAR(node->getPositionX(), 10, 1e-3);  // actions still advance after a reset
}

}  // namespace
}  // namespace eng
