// The concrete actions: movement, scale, rotation, fades, blink, Bezier paths, delays, call-backs and composites.
// Every create() returns an autoreleased action or null (logged). Composites retain their parts.
// "By" movers are additive: each update applies only the movement since the previous one, so two of them
// on one node add up. "To" actions are absolute and end exactly on their target value.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Geometry.h"

namespace eng {

class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  bool init(float duration, const Vec2& delta);
  MoveBy* clone() const override;
  MoveBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  bool init(float duration, const Vec2& position);
  MoveTo* clone() const override;
  MoveTo* reverse() const override { return nullptr; }
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Vec2 end_;
};

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  bool init(float duration, float scaleX, float scaleY);
  ScaleTo* clone() const override;
  ScaleTo* reverse() const override { return nullptr; }
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float scale);
  static ScaleBy* create(float duration, float scaleX, float scaleY);
  bool init(float duration, float factorX, float factorY);
  ScaleBy* clone() const override;
  ScaleBy* reverse() const override;  // null for a factor of 0, which cannot be undone
  void startWithTarget(Node* target) override;

 private:
  float factorX_ = 1, factorY_ = 1;
};

// Degrees, clockwise positive. RotateTo takes the shorter way round (half a turn goes clockwise) and ends
// on exactly the angle asked for.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  bool init(float duration, float degrees);
  RotateTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float end_ = 0, start_ = 0, diff_ = 0;
};

class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float deltaDegrees);
  bool init(float duration, float deltaDegrees);
  RotateBy* clone() const override;
  RotateBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float delta_ = 0, start_ = 0;
};

// From the opacity the node has when the fade starts.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  bool init(float duration, uint8_t opacity);
  FadeTo* clone() const override;
  FadeTo* reverse() const override { return nullptr; }
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  uint8_t from_ = 255, to_ = 255;
};

class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  FadeIn* clone() const override;
  FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  FadeOut* clone() const override;
  FadeTo* reverse() const override;
};

// Toggles visibility `blinks` times over the duration: at progress t the node is visible iff
// fmod(t, 1/blinks) > (1/blinks)/2. Restores the visibility it found when it stops, ended or removed.
class Blink : public ActionInterval {
 public:
  static Blink* create(float duration, int blinks);
  bool init(float duration, int blinks);
  Blink* clone() const override;
  Blink* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  int blinks_ = 0;
  bool originalVisible_ = true;
};

struct BezierConfig {
  Vec2 endPosition;
  Vec2 controlPoint1;
  Vec2 controlPoint2;
};

// Cubic Bezier from the start position; BezierBy's points are relative to it, BezierTo's absolute.
class BezierBy : public ActionInterval {
 public:
  static BezierBy* create(float duration, const BezierConfig& config);
  bool init(float duration, const BezierConfig& config);
  BezierBy* clone() const override;
  BezierBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  BezierConfig config_;
  Vec2 start_, previous_;
};

class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float duration, const BezierConfig& config);
  bool init(float duration, const BezierConfig& config);
  BezierTo* clone() const override;
  BezierTo* reverse() const override { return nullptr; }
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  BezierConfig absolute_;
};

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  bool init(float duration) { return initWithDuration(duration); }
  DelayTime* clone() const override;
  DelayTime* reverse() const override;
  void update(float) override {}
};

// Runs its function once, at its step. An empty function is allowed and does nothing.
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> function);
  bool init(std::function<void()> function);
  CallFunc* clone() const override;
  CallFunc* reverse() const override { return clone(); }  // a call has no direction
  void update(float t) override;
  // Runs the function now (holders of a retained call-back use this).
  virtual void execute();

 protected:
  std::function<void()> function_;
};

// Passes the target node.
class CallFuncN : public CallFunc {
 public:
  static CallFuncN* create(std::function<void(Node*)> function);
  bool init(std::function<void(Node*)> function);
  CallFuncN* clone() const override;
  CallFuncN* reverse() const override { return clone(); }
  void execute() override;

 private:
  std::function<void(Node*)> functionN_;
};

// Removes the target from its parent (with cleanup by default, which also ends this very action).
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  bool init(bool cleanup);
  RemoveSelf* clone() const override;
  void update(float t) override;

 private:
  bool cleanup_ = true;
};

class Show : public ActionInstant {
 public:
  static Show* create();
  bool init() { return true; }
  Show* clone() const override;
  ActionInstant* reverse() const override;
  void update(float t) override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  bool init() { return true; }
  Hide* clone() const override;
  ActionInstant* reverse() const override;
  void update(float t) override;
};

// The base of Sequence and Repeat: runs its parts one after another by step(dt), the time left over when
// one ends going to the next in the same frame. Driven by an ease through update(t), time only moves
// forward, and t = 1 finishes every part that is left.
class SerialAction : public ActionInterval {
 public:
  void step(float dt) override;
  void update(float t) override;
  bool isDone() const override { return done_; }
  float getOvershoot() const override { return done_ ? leftover_ : 0; }

 protected:
  // Moves through the parts by dt; sets done_ and leftover_ once the last part has ended.
  virtual void advance(float dt) = 0;
  // Gives every part that is left its update(1) and stop, then marks this action done.
  virtual void finishAll() = 0;

  float leftover_ = 0;
};

// The parts of a sequence or spawn, held in the action itself up to a few (the game's composites have at
// most seven), so building one allocates nothing beyond the actions.
class ActionParts {
 public:
  ActionParts() = default;
  ActionParts(const ActionParts&) = delete;
  ActionParts& operator=(const ActionParts&) = delete;
  void assign(std::span<FiniteTimeAction* const> parts);
  void clear();
  FiniteTimeAction* const* begin() const { return size_ <= kInline ? inline_ : more_.data(); }
  FiniteTimeAction* const* end() const { return begin() + size_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  FiniteTimeAction* operator[](size_t i) const { return begin()[i]; }

 private:
  static constexpr size_t kInline = 8;
  FiniteTimeAction* inline_[kInline] = {};
  std::vector<FiniteTimeAction*> more_;
  size_t size_ = 0;
};

// A composite made from parts given one by one: Made::create(A*...) for Sequence and Spawn.
template <class Made, class... A>
Made* createFromParts(A*... actions) {
  if constexpr (sizeof...(A) == 0) {
    return Made::create(std::span<FiniteTimeAction* const>());
  } else {
    FiniteTimeAction* const parts[] = {actions...};
    return Made::create(std::span<FiniteTimeAction* const>(parts));
  }
}

// Steps run one after the other; the time left over when one finishes goes to the next in the same frame,
// and zero-duration steps run in the frame they are reached, in order. A step gets its update(1) before the
// next one starts (the next one starts only when it is reached). Stopping the sequence stops its current
// step. A null part makes create() fail; an empty sequence is done at its first step.
class Sequence : public SerialAction {
 public:
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  static Sequence* create(std::span<FiniteTimeAction* const> actions);
  template <class... A>
  static Sequence* create(A*... actions) {
    return createFromParts<Sequence>(actions...);
  }
  bool init(std::span<FiniteTimeAction* const> actions);
  ~Sequence() override;
  Sequence* clone() const override;
  Sequence* reverse() const override;  // null unless every step has a reverse
  void startWithTarget(Node* target) override;
  void stop() override;

 protected:
  void advance(float dt) override;
  void finishAll() override;

 private:
  ActionParts actions_;  // retained
  size_t current_ = 0;
  bool started_ = false;  // actions_[current_] has been started
};

// All parts at once; the duration is the longest part's. Each part ends (update(1), stop) when its own
// time is up; the spawn is done when all have ended.
class Spawn : public ActionInterval {
 public:
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  static Spawn* create(std::span<FiniteTimeAction* const> actions);
  template <class... A>
  static Spawn* create(A*... actions) {
    return createFromParts<Spawn>(actions...);
  }
  bool init(std::span<FiniteTimeAction* const> actions);
  ~Spawn() override;
  Spawn* clone() const override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void update(float t) override;
  void stop() override;
  bool isDone() const override { return done_; }

 private:
  ActionParts actions_;  // retained
};

// Runs its inner action `times` times in all (0: none); the time left over when one run ends starts the
// next run in the same frame.
class Repeat : public SerialAction {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  bool init(FiniteTimeAction* action, unsigned times);
  ~Repeat() override;
  Repeat* clone() const override;
  void startWithTarget(Node* target) override;
  void stop() override;

 protected:
  void advance(float dt) override;
  void finishAll() override;

 private:
  void endRun();

  FiniteTimeAction* inner_ = nullptr;  // retained
  unsigned times_ = 1, completed_ = 0;
  bool innerRunning_ = false;
};

// The base of the eases and of RepeatForever: an interval action that drives one inner interval action,
// which it retains and which starts and stops with it. Its duration is the inner action's.
class ActionWrapper : public ActionInterval {
 public:
  ~ActionWrapper() override;
  void startWithTarget(Node* target) override;
  void stop() override;
  ActionInterval* getInnerAction() const { return inner_; }

 protected:
  // False for a null action, logged as `what`'s.
  bool initWithInner(const char* what, ActionInterval* action);

  ActionInterval* inner_ = nullptr;  // retained
};

// Restarts its inner action each time it ends, carrying the time left over, so it stays in phase.
// An inner action of no duration runs once per frame.
class RepeatForever : public ActionWrapper {
 public:
  static RepeatForever* create(ActionInterval* action);
  bool init(ActionInterval* action) { return initWithInner("RepeatForever", action); }
  RepeatForever* clone() const override;
  void step(float dt) override;
  bool isDone() const override { return false; }
};

// Eases wrap an interval action and reshape its progress: the inner action gets update(ease(t)).
class ActionEase : public ActionWrapper {
 public:
  bool initWithAction(ActionInterval* action) { return initWithInner("ActionEase", action); }
  void update(float t) override;

 protected:
  virtual float ease(float t) const = 0;
};

class EaseIn : public ActionEase {  // t^rate
 public:
  static EaseIn* create(ActionInterval* action, float rate);
  bool init(ActionInterval* action, float rate);
  EaseIn* clone() const override;

 protected:
  float ease(float t) const override;
  float rate_ = 2;
};

class EaseOut : public ActionEase {  // t^(1/rate)
 public:
  static EaseOut* create(ActionInterval* action, float rate);
  bool init(ActionInterval* action, float rate);
  EaseOut* clone() const override;

 protected:
  float ease(float t) const override;
  float rate_ = 2;
};

class EaseBackIn : public ActionEase {  // t·t·((s+1)t − s), s = 1.70158: backs off before it goes
 public:
  static EaseBackIn* create(ActionInterval* action);
  bool init(ActionInterval* action) { return initWithAction(action); }
  EaseBackIn* clone() const override;

 protected:
  float ease(float t) const override;
};

class EaseBackOut : public ActionEase {  // (t−1)²((s+1)(t−1) + s) + 1: runs past the end and comes back
 public:
  static EaseBackOut* create(ActionInterval* action);
  bool init(ActionInterval* action) { return initWithAction(action); }
  EaseBackOut* clone() const override;

 protected:
  float ease(float t) const override;
};

class EaseSineInOut : public ActionEase {  // −(cos(πt) − 1)/2
 public:
  static EaseSineInOut* create(ActionInterval* action);
  bool init(ActionInterval* action) { return initWithAction(action); }
  EaseSineInOut* clone() const override;

 protected:
  float ease(float t) const override;
};

}  // namespace eng
