// The Director: scene switching, the frame loop on the virtual clock, and the main-thread queue.
#include "engine/core/Director.h"

#include <climits>

#include "engine/core/ActionManager.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace eng {

namespace {
// Actions advance before every other update function and before the timers.
constexpr int kActionManagerPriority = INT_MIN;
}  // namespace

// Never destroyed: nodes released late at process exit still reach their scheduler and managers.
Director& Director::shared() {
  static Director* director = new Director();
  return *director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      nullRenderer_(std::make_unique<NullRenderer>()) {
  scheduleActionManager();
}

Director::~Director() { reset(); }

void Director::scheduleActionManager() {
  ActionManager* actions = actionManager_.get();
  scheduler_->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions, kActionManagerPriority, false);
}

void Director::runWithScene(Scene* scene) {
  if (!scene) {
    log("Director::runWithScene: null scene ignored");
    return;
  }
  if (runningScene_) {
    replaceScene(scene);
    return;
  }
  scene->retain();
  runningScene_ = scene;
  scene->onEnter();
  scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    log("Director::replaceScene: null scene ignored");
    return;
  }
  if (scene == runningScene_ && !nextScene_) return;
  scene->retain();
  if (nextScene_) nextScene_->release();  // asked twice in one frame: the last one wins
  nextScene_ = scene;
}

// The old scene leaves (onExit, cleanup) and is released before the new one enters.
void Director::switchScene() {
  Scene* next = nextScene_;
  nextScene_ = nullptr;
  if (Scene* old = runningScene_) {
    runningScene_ = nullptr;
    old->onExit();
    old->cleanup();
    old->release();
  }
  runningScene_ = next;
  next->onEnter();
  next->onEnterTransitionDidFinish();
}

void Director::step(float dt) {
  if (nextScene_) switchScene();
  totalTime_ += dt;
  ++frameCount_;
  scheduler_->update(dt);
  drainMainThreadQueue();
  drawScene();
  AutoreleasePool::shared().drain();
}

void Director::drawScene() {
  Renderer& renderer = getRenderer();
  renderer.beginFrame();
  if (runningScene_) runningScene_->visit(renderer, AffineTransform::identity());
  if (overlayRoot_) overlayRoot_->visit(renderer, AffineTransform::identity());
  renderer.endFrame();
}

void Director::performOnMainThread(std::function<void()> function) {
  if (!function) return;
  std::lock_guard<std::mutex> lock(queueMutex_);
  queue_.push_back(std::move(function));
}

// Runs what was queued before this drain began; anything queued meanwhile waits for the next frame.
void Director::drainMainThreadQueue() {
  // The two lists trade storage, so neither is allocated anew each frame.
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    draining_.swap(queue_);
  }
  for (auto& function : draining_) function();
  draining_.clear();
}

void Director::setRenderer(Renderer* renderer) { renderer_ = renderer; }

Renderer& Director::getRenderer() { return renderer_ ? *renderer_ : *nullRenderer_; }

// Always running, so overlays enter as soon as they are added and their listeners take part.
Node* Director::getOverlayRoot() {
  if (!overlayRoot_) {
    overlayRoot_ = Node::create();
    overlayRoot_->retain();
    overlayRoot_->setName("overlayRoot");
    overlayRoot_->onEnter();
  }
  return overlayRoot_;
}

void Director::reset() {
  if (nextScene_) {
    nextScene_->release();
    nextScene_ = nullptr;
  }
  auto dropRoot = [](Node* node) {
    if (!node) return;
    if (node->isRunning()) node->onExit();
    node->cleanup();
    node->release();
  };
  Scene* scene = runningScene_;
  runningScene_ = nullptr;
  dropRoot(scene);
  Node* overlays = overlayRoot_;
  overlayRoot_ = nullptr;
  dropRoot(overlays);
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    dropped.swap(queue_);
  }
  dropped.clear();  // outside the lock: a dying function may queue another
  // Pending releases may free nodes whose destructors still talk to the managers, so drain first.
  while (AutoreleasePool::shared().size() > 0) AutoreleasePool::shared().drain();
  actionManager_->removeAllActions();
  eventDispatcher_->removeAllEventListeners();
  eventDispatcher_->setEnabled(true);
  scheduler_->unscheduleAll();
  scheduler_->setTimeScale(1.0f);
  scheduleActionManager();
  renderer_ = nullptr;
  frameSize_ = Size(720, 1280);
  designSize_ = Size();
  totalTime_ = 0;
  frameCount_ = 0;
  animating_ = true;
  endRequested_ = false;
}

}  // namespace eng
