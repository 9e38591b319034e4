// Delays and the instant actions: call-backs, removing the target, showing and hiding it.
#include "engine/core/Actions.h"
#include "engine/core/Node.h"

namespace eng {

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return DelayTime::create(duration_); }
DelayTime* DelayTime::reverse() const { return clone(); }

CallFunc* CallFunc::create(std::function<void()> function) {
  return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
  function_ = std::move(function);
  return true;
}

CallFunc* CallFunc::clone() const { return CallFunc::create(function_); }
void CallFunc::update(float) { execute(); }

// Held for the call: the function may drop the last other reference to this action.
void CallFunc::execute() {
  RefPtr<CallFunc> self(this);
  if (function_) function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
  return createAutoreleased<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function) {
  functionN_ = std::move(function);
  return true;
}

CallFuncN* CallFuncN::clone() const { return CallFuncN::create(functionN_); }

void CallFuncN::execute() {
  RefPtr<CallFuncN> self(this);
  if (functionN_) functionN_(target_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAutoreleased<RemoveSelf>(cleanup); }

bool RemoveSelf::init(bool cleanup) {
  cleanup_ = cleanup;
  return true;
}

RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(cleanup_); }

// With cleanup this stops every action of the target, the sequence that holds this step included;
// the manager keeps both alive until the step returns.
void RemoveSelf::update(float) {
  if (target_ && target_->getParent()) target_->removeFromParentAndCleanup(cleanup_);
}

Show* Show::create() { return createAutoreleased<Show>(); }
Show* Show::clone() const { return Show::create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
  if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return createAutoreleased<Hide>(); }
Hide* Hide::clone() const { return Hide::create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
  if (target_) target_->setVisible(false);
}

}  // namespace eng
