// Straight and Bezier movement: the additive "By" movers and the absolute "To" ones.
#include "engine/core/Actions.h"
#include "engine/core/Node.h"

namespace eng {

namespace {

// Cubic Bezier through p0 .. p3 at t.
Vec2 bezierAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t) {
  // The four weights sum to 1 for each t: at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. A t outside 0
  // to 1, as a back ease gives, extends the curve past its ends.
  float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

// Movement made by others since `previous` is folded into `start`, so the mover adds its own path on top.
Vec2 additivePosition(Node* target, Vec2& start, Vec2& previous, const Vec2& offset) {
  // Must run before `previous` is overwritten, because the difference is what others added since
  // the last update. With start 10, previous 14 and the node now at 17, start becomes 13, and an
  // offset of 6 then puts the node at 19.
  start += target->getPosition() - previous;
  previous = start + offset;
  return previous;
}

}  // namespace

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createAutoreleased<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
  delta_ = delta;
  return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const { return MoveBy::create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return MoveBy::create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  // Equal values make the first update see no outside movement.
  start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
  // The offset is the whole path up to t, not a step since the last frame, so uneven or skipped
  // frames do not change where the node ends up.
  if (target_) target_->setPosition(additivePosition(target_, start_, previous_, delta_ * t));
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
  end_ = position;
  return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const { return MoveTo::create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  // Needs start_, which the base call has just read. It is worked out at each start, so a second
  // run from another place still heads for end_.
  delta_ = end_ - start_;
}

void MoveTo::update(float t) {
  if (!target_) return;
  // At t == 1 end_ is used directly, because start_ + (end_ - start_) can miss it by a rounding
  // error. Unlike MoveBy, this overwrites movement made by others during the run.
  target_->setPosition(t == 1 ? end_ : start_ + delta_ * t);
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
  return createAutoreleased<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
  config_ = config;
  return initWithDuration(duration);
}

BezierBy* BezierBy::clone() const { return BezierBy::create(duration_, config_); }

// The same curve walked backwards from its end: the points are taken relative to the old end.
BezierBy* BezierBy::reverse() const {
  // The control points swap because the way back meets the second one first. With end (10, 0) and
  // points (2, 5) and (8, 5), the result has end (-10, 0) and points (-2, 5) and (-8, 5).
  BezierConfig back;
  back.endPosition = -config_.endPosition;
  back.controlPoint1 = config_.controlPoint2 - config_.endPosition;
  back.controlPoint2 = config_.controlPoint1 - config_.endPosition;
  return BezierBy::create(duration_, back);
}

void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
  if (!target_) return;
  // The curve starts at the zero vector because the config's points are offsets from the node's
  // starting position.
  Vec2 offset = bezierAt(Vec2(), config_.controlPoint1, config_.controlPoint2, config_.endPosition, t);
  target_->setPosition(additivePosition(target_, start_, previous_, offset));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
  return createAutoreleased<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config) {
  // Kept apart from the base's config_, since update() and clone() here read the points as
  // positions, not as offsets.
  absolute_ = config;
  return BezierBy::init(duration, config);
}

BezierTo* BezierTo::clone() const { return BezierTo::create(duration_, absolute_); }

void BezierTo::startWithTarget(Node* target) { BezierBy::startWithTarget(target); }

void BezierTo::update(float t) {
  if (!target_) return;
  if (t == 1) {
    target_->setPosition(absolute_.endPosition);
    return;
  }
  // Only the first point comes from the node, as it stood at the start; the other three are used
  // as given.
  target_->setPosition(bezierAt(start_, absolute_.controlPoint1, absolute_.controlPoint2, absolute_.endPosition, t));
}

}  // namespace eng
