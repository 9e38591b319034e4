// Base classes of timed actions. An action runs on one target node; the ActionManager steps it every frame.
#pragma once

#include "engine/core/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
 public:
  static constexpr int INVALID_TAG = -1;

  // A fresh, unstarted copy (sequences and repeats clone their parts only when they must).
  virtual Action* clone() const = 0;
  virtual Action* reverse() const;  // null when an action has no reverse
  virtual bool isDone() const;
  virtual void startWithTarget(Node* target);
  virtual void stop();
  // dt: seconds since the previous step.
  virtual void step(float dt);
  // t: progress 0..1 (for interval actions).
  virtual void update(float t);

  Node* getTarget() const { return target_; }
  void setTarget(Node* target) { target_ = target; }
  Node* getOriginalTarget() const { return originalTarget_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;          // not retained: the node owns its actions' lifetime through the manager
  Node* originalTarget_ = nullptr;
  int tag_ = INVALID_TAG;
};

// An action with a duration (possibly 0).
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float duration) { duration_ = duration; }
  FiniteTimeAction* clone() const override = 0;
  FiniteTimeAction* reverse() const override { return nullptr; }

 protected:
  float duration_ = 0;
};

// Runs over `duration` seconds. step() accumulates elapsed time and calls update(min(elapsed/duration, 1)).
// getOvershoot() is the part of the last dt beyond the duration, which a sequence hands to its next step.
class ActionInterval : public FiniteTimeAction {
 public:
  bool initWithDuration(float duration);
  bool isDone() const override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  float getElapsed() const { return elapsed_; }
  float getOvershoot() const;
  ActionInterval* clone() const override = 0;
  ActionInterval* reverse() const override { return nullptr; }

 protected:
  float elapsed_ = 0;
  bool firstTick_ = true;
  bool done_ = false;
};

// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
 public:
  bool isDone() const override { return done_; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  ActionInstant* clone() const override = 0;
  ActionInstant* reverse() const override { return nullptr; }

 protected:
  bool done_ = false;
};

}  // namespace eng
