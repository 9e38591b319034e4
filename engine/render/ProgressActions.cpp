// Percentage actions for progress timers.
#include "engine/render/ProgressActions.h"

#include "engine/render/ProgressTimer.h"

namespace eng {

// Animates a progress timer by setting its percentage on a straight line between two values as the
// action's time runs. The second action reuses the first and replaces the start value when it is
// started, so one instance picks up from wherever the timer stands.
ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
  return createAutoreleased<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
  from_ = fromPercentage;
  to_ = toPercentage;
  return initWithDuration(duration);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(duration_, from_, to_); }

ProgressFromTo* ProgressFromTo::reverse() const { return create(duration_, to_, from_); }

// From 20 to 80 at t = 0.5 sets 50. Results outside 0..100 are clamped by the timer.
void ProgressFromTo::update(float t) {
  if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) timer->setPercentage(from_ + (to_ - from_) * t);
}

ProgressTo* ProgressTo::create(float duration, float toPercentage) {
  return createAutoreleased<ProgressTo>(duration, toPercentage);
}

bool ProgressTo::init(float duration, float toPercentage) { return ProgressFromTo::init(duration, 0, toPercentage); }

ProgressTo* ProgressTo::clone() const { return create(duration_, to_); }

// init() left from_ at 0; it is replaced on each start, so clone() needs to pass on only the end
// value.
void ProgressTo::startWithTarget(Node* target) {
  ProgressFromTo::startWithTarget(target);
  if (auto* timer = dynamic_cast<ProgressTimer*>(target)) from_ = timer->getPercentage();
}

}  // namespace eng
