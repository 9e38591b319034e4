// Runs the scenes on a virtual clock: step(dt) is one frame. Owns the scheduler, actions and event dispatch.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Geometry.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;

class Director {
 public:
  static Director& shared();

  // Starts with a scene at once (onEnter runs now); replaceScene switches at the start of the next frame,
  // so a screen may ask for its own replacement from inside its callbacks.
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  Scene* getRunningScene() const { return runningScene_; }
  // A switch asked for and not yet made (it happens at the start of the next step).
  bool hasPendingScene() const { return nextScene_ != nullptr; }

  // One frame: pending scene switch, scheduler (updates, timers, actions), main-thread queue, drawing,
  // autorelease pool. Nothing in the engine reads the wall clock; dt is the only time.
  void step(float dt);
  // Draws the running scene and the overlays with the current renderer, changing nothing (screenshots).
  void drawScene();
  double getTotalTime() const { return totalTime_; }
  unsigned long getFrameCount() const { return frameCount_; }

  // From any thread; runs on the main thread during the next step, in order.
  void performOnMainThread(std::function<void()> function);

  Scheduler& getScheduler() { return *scheduler_; }
  ActionManager& getActionManager() { return *actionManager_; }
  EventDispatcher& getEventDispatcher() { return *eventDispatcher_; }

  // The renderer used by step(); the null renderer when none is set. Not owned.
  void setRenderer(Renderer* renderer);
  Renderer& getRenderer();
  // Nodes drawn above the running scene and offered touches first (the host's overlays). Owned by the Director.
  Node* getOverlayRoot();

  // The frame (window) size in pixels and the logical resolution in design units.
  void setFrameSize(const Size& pixels) { frameSize_ = pixels; }
  const Size& getFrameSize() const { return frameSize_; }
  void setDesignResolutionSize(const Size& size) { designSize_ = size; }
  Size getWinSize() const { return designSize_.width > 0 ? designSize_ : frameSize_; }
  Size getVisibleSize() const { return getWinSize(); }
  Vec2 getVisibleOrigin() const { return {}; }

  // The main loop's switches: the host stops stepping while stopped, and quits once end() was asked.
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  void end() { endRequested_ = true; }
  bool isEndRequested() const { return endRequested_; }

  // Drops the scene, overlays, timers, actions, listeners, queued work and pending releases (tests, shutdown).
  void reset();

 private:
  Director();
  ~Director();
  void switchScene();
  void drainMainThreadQueue();
  void scheduleActionManager();

  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actionManager_;
  std::unique_ptr<EventDispatcher> eventDispatcher_;
  std::unique_ptr<Renderer> nullRenderer_;
  Renderer* renderer_ = nullptr;
  Scene* runningScene_ = nullptr;  // retained
  Scene* nextScene_ = nullptr;     // retained
  Node* overlayRoot_ = nullptr;    // retained
  std::mutex queueMutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> draining_;  // main thread only: what the drain under way runs
  Size frameSize_{720, 1280};
  Size designSize_;
  double totalTime_ = 0;
  unsigned long frameCount_ = 0;
  bool animating_ = true;
  bool endRequested_ = false;
};

}  // namespace eng
