// The clock shared by every action: how elapsed time becomes progress, and when an action is done.
#include "engine/core/Action.h"

#include <cmath>

#include "engine/core/Log.h"

namespace eng {

Action* Action::reverse() const { return nullptr; }
bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
  target_ = target;
  originalTarget_ = target;
  // A new number for each run lets stillRunning tell a restart on the same target from the run
  // that was being stepped.
  ++starts_;
}

void Action::stop() { target_ = nullptr; }
void Action::step(float) {}
void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
  // Written as a negated comparison so that NaN, which fails every comparison, is caught along
  // with negatives.
  if (!(duration >= 0)) {
    log("ActionInterval: duration %g is not valid, using 0", double(duration));
    duration = 0;
  }
  duration_ = duration;
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
  done_ = false;
}

void ActionInterval::step(float dt) {
  elapsed_ += sanitizedDt(dt);
  // Set before update, so code that update runs already sees isDone and getOvershoot for this
  // step.
  done_ = reachedEnd();
  update(progress());
}

float ActionInterval::progress() const {
  if (duration_ <= 0 || reachedEnd()) return 1;
  return elapsed_ / duration_;
}

float ActionInterval::getOvershoot() const {
  if (!done_) return 0;
  // The epsilon can end an action just short of its duration, and the clamp keeps that from giving
  // a negative overshoot.
  return std::fmax(elapsed_ - duration_, 0.0f);
}

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  done_ = false;
  lastDt_ = 0;
}

void ActionInstant::step(float dt) {
  lastDt_ = sanitizedDt(dt);
  done_ = true;
  update(1);
}

}  // namespace eng
