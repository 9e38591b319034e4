// Progress bar layout, direction and animation.
#include "game/guilib/Classes/gui/zubUIProgressBar.h"

#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "engine/render/ProgressActions.h"
#include "game/guilib/Classes/gui/zubHelper.h"

namespace {

// Stacks two bar-type progress timers in one node: a background held at 100 percent and a bar
// above it that shows the value. init fails unless both timers exist, and the other methods use
// them without checking. Setting a value goes straight to the bar, while animations run on it as a
// tagged sequence that a newer animation replaces. This tag keeps other actions on the bar out of
// that replacement.
constexpr int kProgressActionTag = 0x9b01;

eng::ProgressTimer* barTimer(const std::string& image) {
  eng::ProgressTimer* timer = eng::ProgressTimer::create(zub_CreateSprite(image));
  if (timer) {
    timer->setType(eng::ProgressTimer::Type::BAR);
    timer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  }
  return timer;
}

}  // namespace

zubUIProgressBar* zubUIProgressBar::create(const std::string& backgroundImage, const std::string& barImage) {
  return eng::createAutoreleased<zubUIProgressBar>(backgroundImage, barImage);
}

bool zubUIProgressBar::init(const std::string& backgroundImage, const std::string& barImage) {
  if (!Node::init()) return false;
  background = barTimer(backgroundImage);
  bar = barTimer(barImage);
  if (!background || !bar) return false;
  background->setPercentage(100);
  const eng::Size a = background->getContentSize(), b = bar->getContentSize();
  // The node covers the larger of both images per axis: 200 × 20 and 180 × 24 give 200 × 24. It
  // must be set before the centring below, which uses it.
  setContentSize(eng::Size(std::max(a.width, b.width), std::max(a.height, b.height)));
  setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  zub_ToNodeCenter(background, this);
  zub_ToNodeCenter(bar, this);
  addChild(background, 0);
  addChild(bar, 1);
  setDirection(PROGRESS_FROM_LEFT);
  return true;
}

void zubUIProgressBar::setDirection(eProgressDirection to) {
  direction = to;
  // The midpoint is the edge the fill starts from, and the rate picks the axis that grows: (1, 0)
  // for width, (0, 1) for height.
  eng::Vec2 midpoint(0, 0.5f), rate(1, 0);
  switch (to) {
    case PROGRESS_FROM_LEFT: break;
    case PROGRESS_FROM_RIGHT: midpoint = eng::Vec2(1, 0.5f); break;
    case PROGRESS_FROM_TOP: midpoint = eng::Vec2(0.5f, 1); rate = eng::Vec2(0, 1); break;
    case PROGRESS_FROM_BOTTOM: midpoint = eng::Vec2(0.5f, 0); rate = eng::Vec2(0, 1); break;
  }
  for (eng::ProgressTimer* timer : {background, bar}) {
    timer->setMidpoint(midpoint);
    timer->setBarChangeRate(rate);
  }
}

void zubUIProgressBar::setPercentage(float percentage) { bar->setPercentage(percentage); }
float zubUIProgressBar::getPercentage() const { return bar->getPercentage(); }

void zubUIProgressBar::animToVal(float duration, float to, eng::CallFunc* callback) {
  // The start value is read as it stands now, so a call made while the bar is passing 40 continues
  // from 40 without a jump.
  animFromValToVal(duration, getPercentage(), to, callback);
}

// The call-back is copied into the animation, so one action may serve several bars.
void zubUIProgressBar::animFromValToVal(float duration, float from, float to, eng::CallFunc* callback) {
  bar->stopAllActionsByTag(kProgressActionTag);
  std::vector<eng::FiniteTimeAction*> steps{eng::ProgressFromTo::create(duration, from, to)};
  // As the last step of the sequence, the call-back does not run for an animation that is stopped
  // early.
  if (callback) steps.push_back(callback->clone());
  eng::Action* animation = eng::Sequence::create(steps);
  if (!animation) return;  // logged by the action that failed
  animation->setTag(kProgressActionTag);
  bar->runAction(animation);
}

void zubUIProgressBar::setProgressColor(const eng::Color3B& color) { bar->setColor(color); }
void zubUIProgressBar::setProgressType(eng::ProgressTimer::Type type) { bar->setType(type); }
