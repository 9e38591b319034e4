// Base classes of timed actions. An action runs on one target node; the ActionManager steps it every frame.
//
// Timing rule, which the game's delays rely on:
//   - startWithTarget() resets the clock; nothing moves yet.
//   - every step(dt) first adds dt to the elapsed time, then calls update(t) with t = min(elapsed/duration, 1)
//     (t = 1 at once for a zero duration). So an action of 0.1 s stepped by 0.05 twice is done after the
//     second step, and update(1) was called exactly once, at that step.
//   - an interval is done once elapsed >= duration - kTimeEpsilon; the epsilon absorbs float drift of
//     many small dts, and the step that gets there always reports t = 1 exactly.
//   - an instant (call-back, show, remove) happens at its first step and is done after it.
//   - whoever ends an action (the manager, or a composite moving past a part) calls stop() once; stop()
//     also runs when an action is removed before it ends.
#pragma once

#include "engine/core/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;
  static constexpr float kTimeEpsilon = 1e-6f;

  // A fresh, unstarted copy (composites copy their parts too). Tags are not copied.
  virtual Action* clone() const = 0;
  virtual Action* reverse() const;  // null when an action has no reverse
  virtual bool isDone() const;
  virtual void startWithTarget(Node* target);
  // Detaches from the target; safe to call twice.
  virtual void stop();
  // dt: seconds since the previous step.
  virtual void step(float dt);
  // t: progress 0..1 (for interval actions). Eases may pass values a little outside that range.
  virtual void update(float t);

  Node* getTarget() const { return target_; }
  void setTarget(Node* target) { target_ = target; }
  Node* getOriginalTarget() const { return originalTarget_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  // True while the run that began as startCount() returned `run` is still going: composites check this after
  // stepping a part, since the part's call-back may have stopped (or even restarted) the whole action.
  unsigned startCount() const { return starts_; }
  bool stillRunning(unsigned run) const { return target_ != nullptr && starts_ == run; }
  // A dt that can neither move the clock backwards nor poison it (negative and NaN become 0).
  static float sanitizedDt(float dt) { return dt > 0 ? dt : 0; }

  Node* target_ = nullptr;          // not retained: the node owns its actions' lifetime through the manager
  Node* originalTarget_ = nullptr;
  int tag_ = INVALID_TAG;

 private:
  unsigned starts_ = 0;
};

// An action with a duration (possibly 0).
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float duration) { duration_ = duration; }
  FiniteTimeAction* clone() const override = 0;
  FiniteTimeAction* reverse() const override { return nullptr; }
  // Once done: the part of the last dt it did not use, which a sequence or repeat hands to what comes next.
  virtual float getOvershoot() const { return 0; }

 protected:
  float duration_ = 0;
};

// Runs over `duration` seconds (see the timing rule above).
class ActionInterval : public FiniteTimeAction {
 public:
  // A negative or NaN duration is logged and taken as 0, so the action still happens, at once.
  bool initWithDuration(float duration);
  bool isDone() const override { return done_; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  float getElapsed() const { return elapsed_; }
  float getOvershoot() const override;
  ActionInterval* clone() const override = 0;
  ActionInterval* reverse() const override { return nullptr; }

 protected:
  // min(elapsed/duration, 1), exactly 1 within kTimeEpsilon of the end.
  float progress() const;
  bool reachedEnd() const { return elapsed_ + kTimeEpsilon >= duration_; }

  float elapsed_ = 0;
  bool done_ = false;
};

// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
 public:
  bool isDone() const override { return done_; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  // An instant takes no time: all of the dt it was stepped with goes on to the next action.
  float getOvershoot() const override { return lastDt_; }
  ActionInstant* clone() const override = 0;
  ActionInstant* reverse() const override { return nullptr; }

 protected:
  bool done_ = false;
  float lastDt_ = 0;
};

}  // namespace eng
