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
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <map>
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

struct Scheduler::Impl {
  std::vector<std::shared_ptr<Timer>> timers;  // in scheduling order
  std::map<std::pair<void*, std::string>, std::shared_ptr<Timer>> timersByKey;
  std::vector<std::shared_ptr<UpdateEntry>> updates;  // sorted by priority, then arrival
  // This frame's snapshots of the two lists, their storage kept from frame to frame.
  std::vector<std::shared_ptr<UpdateEntry>> updatesNow;
  std::vector<std::shared_ptr<Timer>> timersNow;
  PointerSet<void> pausedTargets{kPausedTargetsKept};
  uint64_t updateArrivals = 0;

  bool isPaused(void* target) const { return pausedTargets.count(target) != 0; }
  void removeTimer(const std::shared_ptr<Timer>& timer);
  void fireDueTimer(Timer& timer, float dt);
};

void Scheduler::Impl::removeTimer(const std::shared_ptr<Timer>& timer) {
  timer->removed = true;
  timersByKey.erase({timer->target, timer->key});
  timers.erase(std::remove(timers.begin(), timers.end(), timer), timers.end());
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

Scheduler::Scheduler() : impl_(new Impl) {}

Scheduler::~Scheduler() {
  unscheduleAll();
  delete impl_;
}

void Scheduler::schedule(SchedulerFunc callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
  if (!callback) return;
  if (paused) impl_->pausedTargets.insert(target);
  auto existing = impl_->timersByKey.find({target, key});
  if (existing != impl_->timersByKey.end()) {
    // A timer on its last firing is as good as gone: rescheduling its key from its own callback
    // starts a fresh timer, which is what a callback that re-arms itself expects.
    if (!existing->second->finished()) {
      existing->second->interval = std::max(0.0f, interval);
      return;
    }
    std::shared_ptr<Timer> spent = existing->second;
    impl_->removeTimer(spent);
  }
  auto timer = std::make_shared<Timer>();
  timer->callback = std::move(callback);
  timer->target = target;
  timer->key = key;
  timer->interval = std::max(0.0f, interval);
  timer->delay = std::max(0.0f, delay);
  timer->repeat = repeat;
  timer->nextFire = timer->delay > 0 ? timer->delay : timer->interval;
  impl_->timers.push_back(timer);
  impl_->timersByKey[{target, key}] = timer;
}

void Scheduler::schedule(SchedulerFunc callback, void* target, float interval, bool paused, const std::string& key) {
  schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0, paused, key);
}

void Scheduler::scheduleOnce(SchedulerFunc callback, void* target, float delay, const std::string& key) {
  schedule(std::move(callback), target, 0, 0, delay, false, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
  auto it = impl_->timersByKey.find({target, key});
  if (it == impl_->timersByKey.end()) return;
  std::shared_ptr<Timer> timer = it->second;  // outlives the erase: its callback may own a node
  impl_->removeTimer(timer);
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
  return impl_->timersByKey.count({target, key}) != 0;
}

void Scheduler::scheduleUpdate(SchedulerFunc update, void* target, int priority, bool paused) {
  if (!update) return;
  if (paused) impl_->pausedTargets.insert(target);
  unscheduleUpdate(target);
  auto entry = std::make_shared<UpdateEntry>();
  entry->callback = std::move(update);
  entry->target = target;
  entry->priority = priority;
  entry->arrival = ++impl_->updateArrivals;
  auto at = std::upper_bound(impl_->updates.begin(), impl_->updates.end(), priority,
                             [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
  impl_->updates.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
  auto& updates = impl_->updates;
  auto it = std::find_if(updates.begin(), updates.end(), [target](const auto& e) { return e->target == target; });
  if (it == updates.end()) return;
  std::shared_ptr<UpdateEntry> entry = *it;
  entry->removed = true;
  updates.erase(it);
}

void Scheduler::unscheduleAllForTarget(void* target) {
  unscheduleUpdate(target);
  std::vector<std::shared_ptr<Timer>> doomed;
  for (const auto& timer : impl_->timers)
    if (timer->target == target) doomed.push_back(timer);
  for (const auto& timer : doomed) impl_->removeTimer(timer);
  impl_->pausedTargets.erase(target);
}

// Containers are emptied before the callbacks die, since a dying callback may release a node whose
// destructor calls back into the scheduler.
void Scheduler::unscheduleAll() {
  auto timers = std::move(impl_->timers);
  auto byKey = std::move(impl_->timersByKey);
  auto updates = std::move(impl_->updates);
  impl_->timers.clear();
  impl_->timersByKey.clear();
  impl_->updates.clear();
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
  auto& timers = impl_->timersNow;
  timers.assign(impl_->timers.begin(), impl_->timers.end());
  for (auto& timer : timers) {
    if (timer->removed || impl_->isPaused(timer->target)) continue;
    impl_->fireDueTimer(*timer, dt);
    if (timer->finished() && !timer->removed) impl_->removeTimer(timer);
  }
  timers.clear();
}

}  // namespace eng
