// Per-frame updates and keyed timers, advanced by the dt the Director hands it (a virtual clock).
#pragma once

#include <climits>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

using SchedulerFunc = std::function<void(float dt)>;

class Scheduler {
 public:
  static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // A timer fires after `delay` (or after `interval` when delay is 0), then every `interval`
  // (0 = every frame), 1 + repeat times in all. It fires in the first update whose accumulated time
  // reaches its firing time (1e-6 tolerance); a long update fires it once per firing time crossed.
  // dt passed to the callback is the time since its previous firing (nominal for interval > 0).
  // Re-scheduling a live key only updates its interval (from its next firing); a key on its last
  // firing is replaced, so a callback may re-arm itself. `paused` pauses the target; it never resumes
  // an already paused one.
  void schedule(SchedulerFunc callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                std::string_view key);
  void schedule(SchedulerFunc callback, void* target, float interval, bool paused, std::string_view key);
  void scheduleOnce(SchedulerFunc callback, void* target, float delay, std::string_view key);
  void unschedule(std::string_view key, void* target);
  bool isScheduled(std::string_view key, void* target) const;

  // Update functions run every frame before the timers, lower priority first, then in arrival order.
  void scheduleUpdate(SchedulerFunc update, void* target, int priority, bool paused);
  // Room for `count` per-frame updates at once, made now so that nodes coming and going by the dozen later
  // (bursts) take kept entries.
  void reserveUpdates(size_t count);
  void unscheduleUpdate(void* target);

  void unscheduleAllForTarget(void* target);
  void unscheduleAll();
  void pauseTarget(void* target);
  void resumeTarget(void* target);
  bool isTargetPaused(void* target) const;

  // Safe against callbacks that schedule or unschedule anything, themselves included.
  void update(float dt);

  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }

 private:
  struct Impl;
  Impl* impl_;
  float timeScale_ = 1.0f;
};

}  // namespace eng
