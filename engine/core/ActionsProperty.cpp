// Actions on one node property each: scale, rotation, opacity and blinking visibility.
#include <cmath>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace eng {

namespace {

// Does not clamp t: from 1 to 3 at t = 1.1 gives 3.2, which lets an overshooting ease show.
float lerp(float from, float to, float t) { return from + (to - from) * t; }

}  // namespace

// --- scale ---------------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
  endX_ = scaleX;
  endY_ = scaleY;
  return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const { return ScaleTo::create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  // Read at each start rather than at creation, so the action begins from whatever scale the node
  // has by then.
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (!target_) return;
  // Sets the exact end values, which the interpolation could miss by a rounding error.
  if (t == 1) {
    target_->setScale(endX_, endY_);
    return;
  }
  target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
  return createAutoreleased<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
  // The factors need their own fields because startWithTarget() overwrites endX_ and endY_ with
  // values that fit one target. The factors passed to the base init are only placeholders there
  // until the action starts.
  factorX_ = factorX;
  factorY_ = factorY;
  return ScaleTo::init(duration, factorX, factorY);
}

// Built from the factors, so a copy of an action that has already run still scales relative to its
// own target.
ScaleBy* ScaleBy::clone() const { return ScaleBy::create(duration_, factorX_, factorY_); }

ScaleBy* ScaleBy::reverse() const {
  // Dividing by 0 would give an infinite scale, so callers must be ready for null. Other factors
  // are inverted: 2 becomes 0.5, and the two multiply back to 1.
  if (factorX_ == 0 || factorY_ == 0) {
    log("ScaleBy::reverse: a factor of 0 has no reverse");
    return nullptr;
  }
  return ScaleBy::create(duration_, 1 / factorX_, 1 / factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
  // The base call must come first, as it reads the starting scale used below. A node at 1.5 with a
  // factor of 2 ends at 3.
  ScaleTo::startWithTarget(target);
  endX_ = startX_ * factorX_;
  endY_ = startY_ * factorY_;
}

// --- rotation ------------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) { return createAutoreleased<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
  end_ = degrees;
  return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const { return RotateTo::create(duration_, end_); }

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  start_ = target->getRotation();
  // Picks the shorter way round. From 350 to 10 the remainder is -340, which becomes 20; from 10
  // to 350 it is 340, which becomes -20. An exact half turn comes out as +180 whichever sign it
  // had, so the result lies in (-180, 180].
  diff_ = std::fmod(end_ - start_, 360.0f);  // in (-360, 360)
  if (diff_ > 180) diff_ -= 360;
  if (diff_ <= -180) diff_ += 360;
}

void RotateTo::update(float t) {
  // The last step sets end_ itself, since start_ + diff_ can be a full turn away from it: from 350
  // to 10 the updates climb towards 370, then the node is given 10.
  if (target_) target_->setRotation(t == 1 ? end_ : start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
  return createAutoreleased<RotateBy>(duration, deltaDegrees);
}

bool RotateBy::init(float duration, float deltaDegrees) {
  // Not reduced to a single turn, unlike RotateTo: 720 makes two full turns.
  delta_ = deltaDegrees;
  return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const { return RotateBy::create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return RotateBy::create(duration_, -delta_); }

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Read once, so a rotation set by other code during the run is overwritten at the next update.
  if (target) start_ = target->getRotation();
}

void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}

// --- opacity -------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAutoreleased<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
  to_ = opacity;
  return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const { return FadeTo::create(duration_, to_); }

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // The fade begins at the opacity the node has now, so a node already at the target value shows
  // no change.
  if (target) from_ = target->getOpacity();
}

// Rounded and clamped, since an ease may carry t a little past either end.
void FadeTo::update(float t) {
  if (!target_) return;
  float value = std::round(lerp(float(from_), float(to_), t));
  // The clamp has to come before the cast, because converting an out-of-range float to uint8_t is
  // undefined. Fading from 0 to 200 at t = 1.5 gives 300, which is stored as 255.
  target_->setOpacity(uint8_t(std::fmin(std::fmax(value, 0.0f), 255.0f)));
}

FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration, uint8_t(255)); }
FadeIn* FadeIn::clone() const { return FadeIn::create(duration_); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration, uint8_t(0)); }
FadeOut* FadeOut::clone() const { return FadeOut::create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// --- blink ---------------------------------------------------------------------------------------

Blink* Blink::create(float duration, int blinks) { return createAutoreleased<Blink>(duration, blinks); }

bool Blink::init(float duration, int blinks) {
  // update() divides by this count, so 0 must be refused here.
  if (blinks <= 0) {
    log("Blink: %d blinks is not valid", blinks);
    return false;
  }
  blinks_ = blinks;
  return initWithDuration(duration);
}

Blink* Blink::clone() const { return Blink::create(duration_, blinks_); }
Blink* Blink::reverse() const { return clone(); }

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Saved for stop(), because the updates overwrite the node's visibility.
  if (target) originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
  if (!target_) return;
  // Each slice is one blink, hidden in its first half and visible in its second. With 2 blinks a
  // slice is 0.5: t = 0.1 hides the node, 0.3 shows it, 0.6 hides it and 0.8 shows it.
  float slice = 1.0f / float(blinks_);
  target_->setVisible(std::fmod(t, slice) > slice / 2);
}

void Blink::stop() {
  // Puts back the saved state, since the last update may have left the node hidden. It comes
  // before the base call so that it does not depend on target_ still being set afterwards.
  if (target_) target_->setVisible(originalVisible_);
  ActionInterval::stop();
}

}  // namespace eng
