// Frame animations and the action that steps a sprite through them.
#include "engine/fx/Animation.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"

namespace eng {

// Holds a list of frames with one fixed delay, plays it on a sprite as an interval action, and
// keeps animations by name for reuse. An Animate takes its duration from the Animation when it is
// initialised. startWithTarget() saves the sprite's current frame, update() turns the action's 0
// to 1 progress into a frame index, and stop() puts the saved frame back if the animation asks for
// that. Playback state lives in the Animate, so several actions can share one Animation.
Animation* Animation::create(const std::vector<std::string>& frameNames, float delayPerFrame, unsigned loops) {
  return createAutoreleased<Animation>(frameNames, std::vector<SpriteFrame*>{}, delayPerFrame, loops);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerFrame,
                                             unsigned loops) {
  return createAutoreleased<Animation>(std::vector<std::string>{}, frames, delayPerFrame, loops);
}

bool Animation::init(const std::vector<std::string>& frameNames, const std::vector<SpriteFrame*>& frames,
                     float delay, unsigned loops) {
  // The negated comparison also catches NaN, while a delay of 0 passes. A loop count of 0 is
  // refused because Animate::update() takes total - 1 as its last step, which would wrap around
  // for a total of 0.
  if (!(delay >= 0) || !std::isfinite(delay) || loops == 0) {
    log("Animation: bad delay %g or loop count %u", double(delay), loops);
    return false;
  }
  for (const std::string& name : frameNames)
    frames_.push_back({name, RefPtr<SpriteFrame>(SpriteFrameCache::shared().getSpriteFrameByName(name))});
  for (SpriteFrame* frame : frames) {
    if (!frame) {
      log("Animation: null sprite frame");
      return false;
    }
    frames_.push_back({frame->getName(), RefPtr<SpriteFrame>(frame)});
  }
  delay_ = delay;
  loops_ = loops;
  return true;
}

// A frame found by this late lookup is not stored, so an entry without a frame asks the cache
// again on each call.
SpriteFrame* Animation::getFrame(size_t index) const {
  if (index >= frames_.size()) return nullptr;
  if (frames_[index].frame) return frames_[index].frame.get();
  return SpriteFrameCache::shared().getSpriteFrameByName(frames_[index].name);
}

Animate* Animate::create(Animation* animation) { return createAutoreleased<Animate>(animation); }

bool Animate::init(Animation* animation) {
  if (!animation) {
    log("Animate: null animation");
    return false;
  }
  animation_.reset(animation);
  return initWithDuration(animation->getDuration());
}

Animate* Animate::clone() const { return Animate::create(animation_.get()); }

Animate* Animate::reverse() const {
  std::vector<std::string> names;
  // The test reads i before decrementing it, so the unsigned counter runs from the last index down
  // to 0 without wrapping, and an empty animation gives no names.
  for (size_t i = animation_->getFrameCount(); i-- > 0;) names.push_back(animation_->getFrameName(i));
  Animation* reversed = Animation::create(names, animation_->getDelayPerFrame(), animation_->getLoops());
  if (!reversed) return nullptr;
  reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
  return Animate::create(reversed);
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  if (!sprite_ && target) log("Animate: target is not a sprite; the animation is not shown");
  // No real index equals -1, so the first update() sets the sprite's frame even when that frame is
  // number 0, also when the action is started again.
  shown_ = -1;
  originalFrame_.reset(sprite_ ? sprite_->getSpriteFrame() : nullptr);
  originalFrameName_ = sprite_ ? sprite_->getSpriteFrameName() : std::string();
}

void Animate::stop() {
  // The frame object is preferred; the saved name serves only when the sprite had no frame object
  // at the start.
  if (sprite_ && target_ && animation_->getRestoreOriginalFrame()) {
    if (originalFrame_) sprite_->setSpriteFrame(originalFrame_.get());
    else if (!originalFrameName_.empty()) sprite_->setSpriteFrame(originalFrameName_);
  }
  // With no sprite, a later update() returns early and cannot overwrite the restored frame.
  sprite_ = nullptr;
  originalFrame_.reset();
  ActionInterval::stop();
}

void Animate::update(float t) {
  size_t count = animation_->getFrameCount();
  if (!sprite_ || count == 0) return;
  // With 4 frames and 2 loops the total is 8. At t = 0.6 the step is 4, which is frame 0 of the
  // second loop; at t = 1 the step would be 8 and is held at 7, frame 3.
  size_t total = count * animation_->getLoops();
  // Frame k shows from k * delay on; the last one stays at t = 1.
  auto step = size_t(std::max(0.0f, t) * float(total));
  if (step >= total) step = total - 1;
  int index = int(step % count);
  if (index == shown_) return;
  shown_ = index;
  if (SpriteFrame* frame = animation_->getFrame(size_t(index))) sprite_->setSpriteFrame(frame);
  else sprite_->setSpriteFrame(animation_->getFrameName(size_t(index)));
}

AnimationCache& AnimationCache::shared() {
  static AnimationCache cache;
  return cache;
}

AnimationCache::~AnimationCache() = default;

// A null animation is ignored and leaves an existing entry of that name in place.
void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
  if (animation) animations_[name].reset(animation);
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
  auto it = animations_.find(name);
  return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { animations_.erase(name); }

void AnimationCache::removeAllAnimations() { animations_.clear(); }

}  // namespace eng
