// Frame animations: a sequence of sprite frames shown at a fixed delay, the action that plays one on a
// sprite, and a cache of named animations.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"

namespace eng {

class Sprite;
class SpriteFrame;

class Animation : public Ref {
 public:
  // Frames are looked up in the frame cache now; a name not found there is tried again when it is shown
  // (the sprite then shows nothing and logs, as a sprite with a missing frame does). loops >= 1.
  static Animation* create(const std::vector<std::string>& frameNames, float delayPerFrame, unsigned loops = 1);
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerFrame,
                                           unsigned loops = 1);
  bool init(const std::vector<std::string>& frameNames, const std::vector<SpriteFrame*>& frames, float delay,
            unsigned loops);

  size_t getFrameCount() const { return frames_.size(); }
  const std::string& getFrameName(size_t index) const { return frames_[index].name; }
  SpriteFrame* getFrame(size_t index) const;
  float getDelayPerFrame() const { return delay_; }
  unsigned getLoops() const { return loops_; }
  float getDuration() const { return delay_ * float(frames_.size()) * float(loops_); }
  // When on, the sprite gets back the frame it had before the animation once the action stops.
  void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
  bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

 private:
  struct Entry {
    std::string name;
    RefPtr<SpriteFrame> frame;
  };
  std::vector<Entry> frames_;
  float delay_ = 0;
  unsigned loops_ = 1;
  bool restoreOriginalFrame_ = false;
};

// Plays an animation on a sprite target (other targets are left alone, with one log line).
class Animate : public ActionInterval {
 public:
  static Animate* create(Animation* animation);
  bool init(Animation* animation);
  Animate* clone() const override;
  Animate* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Animation* getAnimation() const { return animation_.get(); }
  // The frame last shown, -1 before the first.
  int getCurrentFrameIndex() const { return shown_; }

 private:
  RefPtr<Animation> animation_;
  RefPtr<SpriteFrame> originalFrame_;
  std::string originalFrameName_;
  Sprite* sprite_ = nullptr;
  int shown_ = -1;
};

class AnimationCache {
 public:
  static AnimationCache& shared();
  void addAnimation(Animation* animation, const std::string& name);  // retains; replaces
  Animation* getAnimation(const std::string& name) const;           // null when absent
  void removeAnimation(const std::string& name);
  void removeAllAnimations();
  ~AnimationCache();

 private:
  std::map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace eng
