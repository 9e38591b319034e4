// Eases: the wrapper that reshapes an inner action's progress, and the easing curves the game uses.
#include <cmath>
#include <numbers>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr float kBackOvershoot = 1.70158f;

// t^power, mirrored for negative t: an outer back ease may hand an inner ease a t below 0.
float signedPow(float t, float power) { return std::copysign(std::pow(std::fabs(t), power), t); }

bool validRate(const char* what, float rate) {
  if (rate > 0 && std::isfinite(rate)) return true;
  log("%s: rate %g is not valid", what, double(rate));
  return false;
}

}  // namespace

// Every curve maps 0 to 0 and 1 to 1; passing the ends through exactly lets "To" actions land on their value.
void ActionEase::update(float t) {
  if (!target_) return;
  inner_->update(t == 0 || t == 1 ? t : ease(t));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return createAutoreleased<EaseIn>(action, rate); }

bool EaseIn::init(ActionInterval* action, float rate) {
  if (!validRate("EaseIn", rate)) return false;
  rate_ = rate;
  return initWithAction(action);
}

EaseIn* EaseIn::clone() const {
  ActionInterval* inner = inner_->clone();
  return inner ? EaseIn::create(inner, rate_) : nullptr;
}

float EaseIn::ease(float t) const { return signedPow(t, rate_); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return createAutoreleased<EaseOut>(action, rate); }

bool EaseOut::init(ActionInterval* action, float rate) {
  if (!validRate("EaseOut", rate)) return false;
  rate_ = rate;
  return initWithAction(action);
}

EaseOut* EaseOut::clone() const {
  ActionInterval* inner = inner_->clone();
  return inner ? EaseOut::create(inner, rate_) : nullptr;
}

float EaseOut::ease(float t) const { return signedPow(t, 1 / rate_); }

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return createAutoreleased<EaseBackIn>(action); }

EaseBackIn* EaseBackIn::clone() const {
  ActionInterval* inner = inner_->clone();
  return inner ? EaseBackIn::create(inner) : nullptr;
}

float EaseBackIn::ease(float t) const { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return createAutoreleased<EaseBackOut>(action); }

EaseBackOut* EaseBackOut::clone() const {
  ActionInterval* inner = inner_->clone();
  return inner ? EaseBackOut::create(inner) : nullptr;
}

float EaseBackOut::ease(float t) const {
  float u = t - 1;
  return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) { return createAutoreleased<EaseSineInOut>(action); }

EaseSineInOut* EaseSineInOut::clone() const {
  ActionInterval* inner = inner_->clone();
  return inner ? EaseSineInOut::create(inner) : nullptr;
}

float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1); }

}  // namespace eng
