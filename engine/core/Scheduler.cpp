// Per-frame updates and keyed timers on the virtual clock.
//
// Timing rules (the game's sequences depend on them):
// - a timer's clock starts at zero when it is scheduled; the first update after that already counts;
// - it fires in the first update where its accumulated time reaches the next firing time, within
//   kEpsilon so float steps (ten of 0.01) land on 0.1;
// - firing times are exact: delay (or interval), then + interval each time. One long update fires a
//   timer once for every firing time it crosses (catching up), each call receiving the nominal period;
//   interval 0 fires once per update and receives the time since its previous firing (or since it
//   was scheduled);
// - rescheduling a live key only changes its interval; a spent one (on its last firing) is replaced;
// - anything scheduled during an update starts with the next one.
//
// Timers and update entries are kept for reuse once nobody holds them, and keys are looked up by view: a move
// schedules and unschedules the same handful of keys, which must not cost the frame allocations.
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/PointerSet.h"

namespace eng {

namespace {

constexpr double kEpsilon = 1e-6;

struct Timer {
  SchedulerFunc callback;
  void* target = nullptr;
  std::string key;
  double interval = 0;
  double delay = 0;
  unsigned repeat = 0;     // extra runs after the first
  unsigned fired = 0;
  double elapsed = 0;      // since scheduled
  double nextFire = 0;     // in the same clock as `elapsed`
  double lastFire = 0;
  bool removed = false;
  bool finished() const { return repeat != Scheduler::REPEAT_FOREVER && fired > repeat; }
};

struct UpdateEntry {
  SchedulerFunc callback;
  void* target = nullptr;
  int priority = 0;
  uint64_t arrival = 0;
  bool removed = false;
};

}  // namespace

// Objects that were removed, waiting until the last holder (a frame's snapshot, a caller) lets go; then their
// callback dies (at the moment it would have died without the reuse) and the object is free to be taken again.
template <class T>
struct Recycler {
  std::vector<std::shared_ptr<T>> retiring;  // removed, still held elsewhere
  std::vector<std::shared_ptr<T>> spare;     // held by nobody, callback gone

  // `object` is one reference the caller gives up; the callback dies now if nobody else holds it.
  void retire(std::shared_ptr<T> object) {
    if (object.use_count() > 1) {
      retiring.push_back(std::move(object));
      return;
    }
    SchedulerFunc dying = std::move(object->callback);
    object->callback = nullptr;
    spare.push_back(std::move(object));
    // `dying` goes last: it may release a node whose destructor comes back into the scheduler.
  }
  // After a frame's snapshot is cleared.
  void sweep() {
    for (size_t i = 0; i < retiring.size();) {
      if (retiring[i].use_count() > 1) {
        ++i;
        continue;
      }
      std::shared_ptr<T> free = std::move(retiring[i]);
      retiring.erase(retiring.begin() + std::ptrdiff_t(i));
      retire(std::move(free));
    }
  }
  std::shared_ptr<T> take() {
    if (spare.empty()) return std::make_shared<T>();
    std::shared_ptr<T> object = std::move(spare.back());
    spare.pop_back();
    return object;
  }
};

struct Scheduler::Impl {
  std::vector<std::shared_ptr<Timer>> timers;  // in scheduling order
  std::vector<std::shared_ptr<UpdateEntry>> updates;  // sorted by priority, then arrival
  // This frame's snapshots of the two lists, their storage kept from frame to frame.
  std::vector<std::shared_ptr<UpdateEntry>> updatesNow;
  std::vector<std::shared_ptr<Timer>> timersNow;
  Recycler<Timer> timerStore;
  Recycler<UpdateEntry> updateStore;
  PointerSet<void> pausedTargets{kPausedTargetsKept};
  uint64_t updateArrivals = 0;

  bool isPaused(void* target) const { return pausedTargets.contains(target); }
  // A node has a few timers at most, so a walk beats a keyed table that would allocate for every key.
  std::shared_ptr<Timer>* findTimer(void* target, std::string_view key) {
    for (auto& timer : timers)
      if (timer->target == target && timer->key == key) return &timer;
    return nullptr;
  }
  void removeTimer(Timer* timer);
  void fireDueTimer(Timer& timer, float dt);
};

void Scheduler::Impl::removeTimer(Timer* timer) {
  timer->removed = true;
  auto it = std::find_if(timers.begin(), timers.end(), [timer](const auto& t) { return t.get() == timer; });
  if (it == timers.end()) return;
  std::shared_ptr<Timer> removed = std::move(*it);
  timers.erase(it);
  timerStore.retire(std::move(removed));
}

void Scheduler::Impl::fireDueTimer(Timer& timer, float dt) {
  timer.elapsed += dt;
  if (timer.interval <= 0) {
    if (timer.fired == 0 && timer.elapsed + kEpsilon < timer.nextFire) return;
    float sinceLast = float(timer.elapsed - timer.lastFire);
    timer.lastFire = timer.elapsed;
    ++timer.fired;
    timer.callback(sinceLast);
    return;
  }
  while (!timer.removed && timer.elapsed + kEpsilon >= timer.nextFire) {
    float period = float(timer.nextFire - timer.lastFire);
    timer.lastFire = timer.nextFire;
    timer.nextFire += timer.interval;
    ++timer.fired;
    bool last = timer.finished();
    // Kept alive by the caller's snapshot even if the callback unschedules it.
    timer.callback(period);
    if (last) break;
  }
}

namespace {
constexpr size_t kTimerRoom = 64;    // timers alive at once, and spare ones made up front
constexpr size_t kKeyRoom = 32;      // the longest key the game schedules is shorter
}  // namespace

// Room for a move's timers from the start, so scheduling during one takes kept timers.
Scheduler::Scheduler() : impl_(new Impl) {
  impl_->timers.reserve(kTimerRoom);
  impl_->timersNow.reserve(kTimerRoom);
  impl_->timerStore.retiring.reserve(kTimerRoom);
  impl_->timerStore.spare.reserve(kTimerRoom);
  for (size_t i = 0; i < kTimerRoom / 2; ++i) {
    auto timer = std::make_shared<Timer>();
    timer->key.reserve(kKeyRoom);
    impl_->timerStore.spare.push_back(std::move(timer));
  }
}

Scheduler::~Scheduler() {
  unscheduleAll();
  delete impl_;
}

void Scheduler::schedule(SchedulerFunc callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, std::string_view key) {
  if (!callback) return;
  if (paused) impl_->pausedTargets.insert(target);
  if (std::shared_ptr<Timer>* existing = impl_->findTimer(target, key)) {
    // A timer on its last firing is as good as gone: rescheduling its key from its own callback
    // starts a fresh timer, which is what a callback that re-arms itself expects.
    if (!(*existing)->finished()) {
      (*existing)->interval = std::max(0.0f, interval);
      return;
    }
    impl_->removeTimer(existing->get());
  }
  std::shared_ptr<Timer> timer = impl_->timerStore.take();
  Timer& fresh = *timer;
  fresh.callback = std::move(callback);
  fresh.target = target;
  fresh.key.assign(key);  // a reused timer keeps its key's storage
  fresh.interval = std::max(0.0f, interval);
  fresh.delay = std::max(0.0f, delay);
  fresh.repeat = repeat;
  fresh.fired = 0;
  fresh.elapsed = 0;
  fresh.nextFire = fresh.delay > 0 ? fresh.delay : fresh.interval;
  fresh.lastFire = 0;
  fresh.removed = false;
  impl_->timers.push_back(std::move(timer));
}

void Scheduler::schedule(SchedulerFunc callback, void* target, float interval, bool paused, std::string_view key) {
  schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0, paused, key);
}

void Scheduler::scheduleOnce(SchedulerFunc callback, void* target, float delay, std::string_view key) {
  schedule(std::move(callback), target, 0, 0, delay, false, key);
}

void Scheduler::unschedule(std::string_view key, void* target) {
  std::shared_ptr<Timer>* found = impl_->findTimer(target, key);
  if (!found) return;
  impl_->removeTimer(found->get());  // its callback, which may own a node, dies after the erase
}

bool Scheduler::isScheduled(std::string_view key, void* target) const {
  return impl_->findTimer(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(SchedulerFunc update, void* target, int priority, bool paused) {
  if (!update) return;
  if (paused) impl_->pausedTargets.insert(target);
  unscheduleUpdate(target);
  std::shared_ptr<UpdateEntry> entry = impl_->updateStore.take();
  entry->callback = std::move(update);
  entry->target = target;
  entry->priority = priority;
  entry->arrival = ++impl_->updateArrivals;
  entry->removed = false;
  auto at = std::upper_bound(impl_->updates.begin(), impl_->updates.end(), priority,
                             [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
  impl_->updates.insert(at, std::move(entry));
}

void Scheduler::reserveUpdates(size_t count) {
  impl_->updates.reserve(count);
  impl_->updatesNow.reserve(count);
  auto& spare = impl_->updateStore.spare;
  spare.reserve(count);
  impl_->updateStore.retiring.reserve(count);
  while (impl_->updates.size() + spare.size() < count) spare.push_back(std::make_shared<UpdateEntry>());
}

void Scheduler::unscheduleUpdate(void* target) {
  auto& updates = impl_->updates;
  auto it = std::find_if(updates.begin(), updates.end(), [target](const auto& e) { return e->target == target; });
  if (it == updates.end()) return;
  std::shared_ptr<UpdateEntry> entry = std::move(*it);
  entry->removed = true;
  updates.erase(it);
  impl_->updateStore.retire(std::move(entry));
}

void Scheduler::unscheduleAllForTarget(void* target) {
  unscheduleUpdate(target);
  // One at a time, as a dying callback may schedule or unschedule in between.
  for (;;) {
    auto& timers = impl_->timers;
    auto it = std::find_if(timers.begin(), timers.end(), [target](const auto& t) { return t->target == target; });
    if (it == timers.end()) break;
    impl_->removeTimer(it->get());
  }
  impl_->pausedTargets.erase(target);
}

// Containers are emptied before the callbacks die, since a dying callback may release a node whose
// destructor calls back into the scheduler.
void Scheduler::unscheduleAll() {
  auto timers = std::move(impl_->timers);
  auto updates = std::move(impl_->updates);
  auto retiringTimers = std::move(impl_->timerStore.retiring);
  auto retiringUpdates = std::move(impl_->updateStore.retiring);
  impl_->timers.clear();
  impl_->updates.clear();
  impl_->timerStore.retiring.clear();
  impl_->updateStore.retiring.clear();
  impl_->pausedTargets.clear();
  for (auto& timer : timers) timer->removed = true;
  for (auto& entry : updates) entry->removed = true;
}

void Scheduler::pauseTarget(void* target) { impl_->pausedTargets.insert(target); }
void Scheduler::resumeTarget(void* target) { impl_->pausedTargets.erase(target); }
bool Scheduler::isTargetPaused(void* target) const { return impl_->isPaused(target); }

void Scheduler::update(float dt) {
  dt *= timeScale_;
  // Snapshots, as callbacks may change the lists; cleared after so that nothing outlives its removal.
  auto& updates = impl_->updatesNow;
  updates.assign(impl_->updates.begin(), impl_->updates.end());
  for (auto& entry : updates)
    if (!entry->removed && !impl_->isPaused(entry->target)) entry->callback(dt);
  updates.clear();
  impl_->updateStore.sweep();
  auto& timers = impl_->timersNow;
  timers.assign(impl_->timers.begin(), impl_->timers.end());
  for (auto& timer : timers) {
    if (timer->removed || impl_->isPaused(timer->target)) continue;
    impl_->fireDueTimer(*timer, dt);
    if (timer->finished() && !timer->removed) impl_->removeTimer(timer.get());
  }
  timers.clear();
  impl_->timerStore.sweep();
}

}  // namespace eng
