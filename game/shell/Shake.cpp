// The shake's envelope: amplitude proportional to progress, compounded damping past 90 %.
#include "game/shell/Shake.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/core/Node.h"

namespace {

// Moves the target to a fresh random offset on each update, measured from the position saved at
// the start, so offsets never add up. The working strengths shrink during the last tenth, while
// the base strengths stay untouched for the next run or clone.
constexpr double kTwoPow31 = 2147483648.0;
constexpr float kDampingStart = 0.9f;

// Uniform in [0, 1) from a non-negative 31-bit draw.
double uniformDraw() { return double(lrand48()) / kTwoPow31; }

}  // namespace

Shake* Shake::create(float duration, float strength) { return createWithStrength(duration, strength, strength); }

Shake* Shake::createWithStrength(float duration, float strengthX, float strengthY) {
  auto* shake = new (std::nothrow) Shake();
  if (shake && shake->initWithDuration(duration, strengthX, strengthY)) {
    shake->autorelease();
    return shake;
  }
  delete shake;
  return nullptr;
}

bool Shake::initWithDuration(float duration, float newStrengthX, float newStrengthY) {
  if (!ActionInterval::initWithDuration(duration)) return false;
  strengthX = baseStrengthX = newStrengthX;
  strengthY = baseStrengthY = newStrengthY;
  return true;
}

Shake* Shake::clone() const { return createWithStrength(duration_, baseStrengthX, baseStrengthY); }

void Shake::startWithTarget(eng::Node* target) {
  ActionInterval::startWithTarget(target);
  // A shake run again (in a repeat) starts at full strength, not where its damping left it.
  strengthX = baseStrengthX;
  strengthY = baseStrengthY;
  // Other moves made during the shake are overwritten, since every update and the stop work from
  // this position.
  if (target) initialPosition = target->getPosition();
}

void Shake::update(float t) {
  if (!target_) return;
  if (t > kDampingStart) {
    // The factor is 1 at t = 0.9, about 0.71 at 0.95 and 0 at 1. It multiplies the already damped
    // strength, so more frames in this stretch mean a faster fade.
    const double damping = std::sqrt(10.0 * std::max(0.0, 1.0 - double(t)));
    strengthX = float(double(strengthX) * damping);
    strengthY = float(double(strengthY) * damping);
  }
  const double rx = uniformDraw();
  const double ry = uniformDraw();
  // Each draw is mapped to [-1, 1): with strength 10 at t = 0.5 the offset stays within 5 units.
  const eng::Vec2 offset(float((2 * rx - 1) * strengthX * t), float((2 * ry - 1) * strengthY * t));
  target_->setPosition(initialPosition + offset);
}

void Shake::stop() {
  if (target_) target_->setPosition(initialPosition);
  ActionInterval::stop();
}
