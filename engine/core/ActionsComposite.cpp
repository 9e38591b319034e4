// Composite actions: sequence, spawn, repeat and repeat-forever, and the wrapper base they share with the
// eases. They drive their parts by step(dt), so time left over at the end of one part reaches the next part
// in the same frame.
//
// A part's step may run game code that stops this composite (a call-back that stops the node's actions,
// RemoveSelf with cleanup) or even restarts it; after every part step we check stillRunning() and leave at
// once if not. The manager keeps the top action alive during its step, and we retain our parts.
#include <algorithm>
#include <cmath>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace eng {

namespace {

// Checks every part before retaining the first, so a null part fails with no reference taken and
// nothing to undo. init() then leaves actions_ empty, which the destructor can release as it
// stands.
bool retainAll(const char* what, std::span<FiniteTimeAction* const> actions) {
  for (size_t i = 0; i < actions.size(); ++i) {
    if (!actions[i]) {
      log("%s: part %zu of %zu is null", what, i + 1, actions.size());
      return false;
    }
  }
  for (FiniteTimeAction* action : actions) action->retain();
  return true;
}

void releaseAll(ActionParts& actions) {
  for (FiniteTimeAction* action : actions) action->release();
  actions.clear();
}

// Clones or reverses every part; empty when one of them cannot be.
template <class Parts, class Make>
std::vector<FiniteTimeAction*> mapParts(const Parts& actions, Make make) {
  std::vector<FiniteTimeAction*> out;
  for (FiniteTimeAction* action : actions) {
    FiniteTimeAction* made = make(action);
    if (!made) return {};
    out.push_back(made);
  }
  return out;
}

}  // namespace

// --- ActionParts ---------------------------------------------------------------------------------

void ActionParts::assign(std::span<FiniteTimeAction* const> parts) {
  // Copies pointers only; init() has already retained the parts through retainAll(). begin() picks
  // the storage by size_, so 8 parts stay inline and 9 all go to more_.
  size_ = parts.size();
  if (size_ <= kInline) {
    std::copy(parts.begin(), parts.end(), inline_);
    more_.clear();
  } else {
    more_.assign(parts.begin(), parts.end());
  }
}

void ActionParts::clear() {
  // Old pointers may stay in inline_, but with size_ at 0 no loop reaches them.
  size_ = 0;
  more_.clear();
}

// --- SerialAction --------------------------------------------------------------------------------

void SerialAction::step(float dt) {
  if (!target_ || done_) return;
  dt = sanitizedDt(dt);
  // Written before advance(), because a part's code may stop or restart this action and nothing
  // here may write to it afterwards.
  elapsed_ += dt;
  advance(dt);
}

void SerialAction::update(float t) {
  if (!target_ || done_) return;
  // The end does not rely on summed times, where rounding could leave the last part just short. An
  // ease that overshoots past 1 finishes the action at that moment, and done_ makes it ignore the
  // way back.
  if (t >= 1) {
    finishAll();
    return;
  }
  float time = t * duration_;
  // Turns progress into a time step: with duration 2, t = 0.5 is time 1, so with 0.6 elapsed the
  // parts get 0.4. An ease that backs off gives a smaller or negative time, and the parts simply
  // wait.
  if (time <= elapsed_) return;
  float dt = time - elapsed_;
  elapsed_ = time;
  advance(dt);
}

// --- Sequence ------------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  return create(std::span<FiniteTimeAction* const>(actions));
}

Sequence* Sequence::create(std::span<FiniteTimeAction* const> actions) {
  return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(std::span<FiniteTimeAction* const> actions) {
  if (!retainAll("Sequence", actions)) return false;
  actions_.assign(actions);
  float total = 0;
  for (FiniteTimeAction* action : actions_) total += action->getDuration();
  return initWithDuration(total);
}

Sequence::~Sequence() { releaseAll(actions_); }

Sequence* Sequence::clone() const {
  auto parts = mapParts(actions_, [](FiniteTimeAction* a) { return a->clone(); });
  if (parts.size() != actions_.size()) return nullptr;
  return Sequence::create(parts);
}

Sequence* Sequence::reverse() const {
  // Both the order and each part are reversed: A, B becomes reversed B, then reversed A.
  std::vector<FiniteTimeAction*> backwards(actions_.begin(), actions_.end());
  std::reverse(backwards.begin(), backwards.end());
  auto parts = mapParts(backwards, [](FiniteTimeAction* a) { return a->reverse(); });
  if (parts.size() != actions_.size()) {
    log("Sequence::reverse: a step has no reverse");
    return nullptr;
  }
  return Sequence::create(parts);
}

// No part is started here. advance() and finishAll() start each one when it is reached, so a
// FadeTo begins from the opacity the earlier parts left.
void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  started_ = false;
  leftover_ = 0;
}

// With parts of 0.3 and 0.5 and dt = 0.4, the first ends with 0.1 over and the second is started
// and stepped by 0.1. The loop goes on even when nothing remains, which is how instant parts run
// in the frame they are reached.
void Sequence::advance(float dt) {
  const unsigned run = startCount();
  float remaining = dt;
  while (current_ < actions_.size()) {
    FiniteTimeAction* part = actions_[current_];
    if (!started_) {
      // Set before the start, so that a stop() coming in from then on also stops this part.
      started_ = true;
      part->startWithTarget(target_);
    }
    part->step(remaining);
    if (!stillRunning(run) || !part->isDone()) return;
    remaining = part->getOvershoot();
    // The position moves on before part->stop(), whose code may come back here. A nested stop()
    // then does not stop the same part twice, and a restart's current_ = 0 is not incremented
    // afterwards.
    started_ = false;
    ++current_;
    part->stop();
    if (!stillRunning(run)) return;
  }
  leftover_ = remaining;
  done_ = true;
}

// Parts not yet reached still get start, update(1) and stop in order, so their effects are not
// lost; the current part, if already started, is not started again.
void Sequence::finishAll() {
  const unsigned run = startCount();
  while (current_ < actions_.size()) {
    FiniteTimeAction* part = actions_[current_];
    if (!started_) {
      started_ = true;
      part->startWithTarget(target_);
    }
    part->update(1);
    if (!stillRunning(run)) return;
    started_ = false;
    ++current_;
    part->stop();
    if (!stillRunning(run)) return;
  }
  elapsed_ = duration_;
  leftover_ = 0;
  done_ = true;
}

void Sequence::stop() {
  if (started_ && current_ < actions_.size()) {
    started_ = false;
    actions_[current_]->stop();
  }
  ActionInterval::stop();
}

// --- Spawn ---------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  return create(std::span<FiniteTimeAction* const>(actions));
}

Spawn* Spawn::create(std::span<FiniteTimeAction* const> actions) { return createAutoreleased<Spawn>(actions); }

bool Spawn::init(std::span<FiniteTimeAction* const> actions) {
  if (!retainAll("Spawn", actions)) return false;
  actions_.assign(actions);
  float longest = 0;
  for (FiniteTimeAction* action : actions_) longest = std::max(longest, action->getDuration());
  return initWithDuration(longest);
}

Spawn::~Spawn() { releaseAll(actions_); }

Spawn* Spawn::clone() const {
  auto parts = mapParts(actions_, [](FiniteTimeAction* a) { return a->clone(); });
  if (parts.size() != actions_.size()) return nullptr;
  return Spawn::create(parts);
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  for (FiniteTimeAction* part : actions_) part->startWithTarget(target);
}

void Spawn::step(float dt) {
  if (!target_ || done_) return;
  dt = sanitizedDt(dt);
  elapsed_ += dt;
  const unsigned run = startCount();
  bool allDone = true;
  for (FiniteTimeAction* part : actions_) {
    if (part->isDone()) continue;  // ended and stopped in an earlier frame
    // Each part gets the whole dt, since they run side by side. An empty spawn skips the loop and
    // is done at its first step.
    part->step(dt);
    if (!stillRunning(run)) return;
    if (!part->isDone()) {
      allDone = false;
      continue;
    }
    part->stop();
    if (!stillRunning(run)) return;
  }
  done_ = allDone;
}

// Driven by an ease: each part follows the same clock, so a shorter part reaches its end earlier.
// Parts without duration still run only once.
void Spawn::update(float t) {
  if (!target_) return;
  const unsigned run = startCount();
  for (FiniteTimeAction* part : actions_) {
    float length = part->getDuration();
    if (length > 0) {
      // With a spawn of 1 and a part of 0.5, t = 0.25 gives the part 0.5, and from t = 0.5 on it
      // is held at 1. The length check above also keeps this from dividing by zero.
      part->update(std::fmin(t * duration_ / length, 1.0f));
    } else if (!part->isDone()) {
      part->step(0);
      if (stillRunning(run) && part->isDone()) part->stop();
    }
    if (!stillRunning(run)) return;
  }
}

// After step() has driven the parts, those that are done were stopped there, so only the
// unfinished ones are stopped here.
void Spawn::stop() {
  for (FiniteTimeAction* part : actions_)
    if (!part->isDone()) part->stop();
  ActionInterval::stop();
}

// --- Repeat --------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
  if (!action) {
    log("Repeat: null action");
    return false;
  }
  inner_ = action;
  inner_->retain();
  times_ = times;
  return initWithDuration(action->getDuration() * float(times));
}

Repeat::~Repeat() {
  // Null when init() refused a null action.
  if (inner_) inner_->release();
}

Repeat* Repeat::clone() const {
  FiniteTimeAction* inner = inner_->clone();
  return inner ? Repeat::create(inner, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  completed_ = 0;
  leftover_ = 0;
  // With times_ at 0 the inner action is never started; advance() then finishes at once and passes
  // the whole dt on as left over.
  innerRunning_ = times_ > 0;
  if (innerRunning_) inner_->startWithTarget(target);
}

// With an inner action of 0.2, three times, and dt = 0.5, two runs end and the third is stepped by
// 0.1.
void Repeat::advance(float dt) {
  const unsigned run = startCount();
  float remaining = dt;
  while (completed_ < times_) {
    inner_->step(remaining);
    if (!stillRunning(run) || !inner_->isDone()) return;
    remaining = inner_->getOvershoot();
    endRun();
    if (!stillRunning(run)) return;
  }
  leftover_ = remaining;
  done_ = true;
}

// Counts the run that just ended and starts the next one, if any.
void Repeat::endRun() {
  const unsigned run = startCount();
  // Flag and count change before inner_->stop(): if that restarts this Repeat, completed_ must
  // keep the 0 the restart gave it. Callers check stillRunning() again after this returns.
  innerRunning_ = false;
  ++completed_;
  inner_->stop();
  if (completed_ < times_ && stillRunning(run)) {
    innerRunning_ = true;
    inner_->startWithTarget(target_);
  }
}

void Repeat::finishAll() {
  const unsigned run = startCount();
  while (completed_ < times_) {
    // The inner action is already started here, by startWithTarget() or by endRun(), as long as
    // runs are left.
    inner_->update(1);
    if (!stillRunning(run)) return;
    endRun();
    if (!stillRunning(run)) return;
  }
  elapsed_ = duration_;
  leftover_ = 0;
  done_ = true;
}

void Repeat::stop() {
  if (innerRunning_) {
    innerRunning_ = false;
    inner_->stop();
  }
  ActionInterval::stop();
}

// --- ActionWrapper -------------------------------------------------------------------------------

bool ActionWrapper::initWithInner(const char* what, ActionInterval* action) {
  if (!action) {
    log("%s: null action", what);
    return false;
  }
  inner_ = action;
  inner_->retain();
  return initWithDuration(action->getDuration());
}

ActionWrapper::~ActionWrapper() {
  if (inner_) inner_->release();
}

void ActionWrapper::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void ActionWrapper::stop() {
  inner_->stop();
  ActionInterval::stop();
}

// --- RepeatForever -------------------------------------------------------------------------------

namespace {
// More runs than this in one frame means the clock jumped; whole runs are then skipped.
constexpr float kMaxRunsPerStep = 1000;
}  // namespace

RepeatForever* RepeatForever::create(ActionInterval* action) { return createAutoreleased<RepeatForever>(action); }

RepeatForever* RepeatForever::clone() const {
  ActionInterval* inner = inner_->clone();
  return inner ? RepeatForever::create(inner) : nullptr;
}

void RepeatForever::step(float dt) {
  if (!target_) return;
  dt = sanitizedDt(dt);
  elapsed_ += dt;
  const float period = inner_->getDuration();
  const bool timed = period > kTimeEpsilon;
  // With a period of 0.01 the limit is 10, so a dt of 25.004 becomes about 0.004. elapsed_ has
  // already taken the full dt.
  if (timed && dt > kMaxRunsPerStep * period) dt = std::fmod(dt, period);  // same phase, fewer runs
  const unsigned run = startCount();
  float remaining = dt;
  // The bound is inclusive: a dt of exactly 1000 periods needs 1000 full runs plus one to take up
  // what is left.
  for (int runs = 0; runs <= int(kMaxRunsPerStep); ++runs) {
    inner_->step(remaining);
    if (!stillRunning(run) || !inner_->isDone()) return;
    remaining = inner_->getOvershoot();
    inner_->stop();
    if (!stillRunning(run)) return;
    // Started again at once, so the inner action is running when the next frame steps it or stop()
    // reaches it.
    inner_->startWithTarget(target_);
    if (!timed) return;  // a run that takes no time runs once a frame
  }
}

}  // namespace eng
