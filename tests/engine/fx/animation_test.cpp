// Frame animations: the frame shown at each moment, loops, restoring the original frame, missing frames.
#include <gtest/gtest.h>

#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "engine/fx/Animation.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

// Gives each case a sprite already in the scene and showing idle.png, which is the frame the
// restore case must come back to.
class AnimationTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    registerPlaceholderFrames({"idle.png", "f1.png", "f2.png", "f3.png"}, Size(10, 10));
    sprite_ = Sprite::createWithSpriteFrameName("idle.png");
    scene()->addChild(sprite_);
  }
  // Named animations sit in a shared cache that outlives the fixture, so they are dropped here
  // before the next case.
  void TearDown() override {
    AnimationCache::shared().removeAllAnimations();
    EngineFixture::TearDown();
  }
  Sprite* sprite_ = nullptr;
};

TEST_F(AnimationTest, ShowsEachFrameForItsDelayAndLoops) {
  Animation* animation = Animation::create({"f1.png", "f2.png", "f3.png"}, 0.1f, 2);
  ASSERT_NE(animation, nullptr);
  // Three frames of 0.1 s played twice: 3 * 0.1 * 2 = 0.6 s.
  EXPECT_FLOAT_EQ(animation->getDuration(), 0.6f);
  sprite_->runAction(Animate::create(animation));
  struct Check {
    double at;
    const char* frame;
  };
  // Frames change at multiples of the delay; the second loop starts over; the last frame stays.
  const Check checks[] = {{0.05, "f1.png"}, {0.15, "f2.png"}, {0.25, "f3.png"}, {0.35, "f1.png"},
                          {0.55, "f3.png"}, {1.0, "f3.png"}};
  double now = 0;
  // The table holds absolute times while step() takes a difference, so the second check advances
  // 0.15 - 0.05 = 0.1 s. Samples fall between frame changes, where rounding cannot pick the
  // neighbour.
  for (const Check& c : checks) {
    step(c.at - now);
    now = c.at;
    EXPECT_EQ(sprite_->getSpriteFrameName(), c.frame) << "at " << c.at;
  }
  EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimationTest, RestoresTheOriginalFrameWhenAsked) {
  Animation* animation = Animation::create({"f1.png", "f2.png"}, 0.1f);
  animation->setRestoreOriginalFrame(true);
  AnimationCache::shared().addAnimation(animation, "blink");
  // The animation ends at 0.2 s; the delay keeps the sequence running past that, so the restore is
  // seen to come from the animation's own end.
  sprite_->runAction(Sequence::create(Animate::create(AnimationCache::shared().getAnimation("blink")),
                                      DelayTime::create(1)));
  step(0.15);
  EXPECT_EQ(sprite_->getSpriteFrameName(), "f2.png");
  step(0.1);
  EXPECT_EQ(sprite_->getSpriteFrameName(), "idle.png");
}

TEST_F(AnimationTest, MissingFramesEmptyTheSpriteAndBadInputFails) {
  Animation* animation = Animation::create({"f1.png", "gone.png"}, 0.1f);
  ASSERT_NE(animation, nullptr);
  sprite_->runAction(Animate::create(animation));
  step(0.15);
  // The name asked for is kept even though no frame stands behind it.
  EXPECT_EQ(sprite_->getSpriteFrameName(), "gone.png");
  EXPECT_EQ(sprite_->getSpriteFrame(), nullptr);
  EXPECT_EQ(Animation::create({"f1.png"}, -1), nullptr);
  EXPECT_EQ(Animation::create({"f1.png"}, 0.1f, 0), nullptr);
  EXPECT_EQ(Animate::create(nullptr), nullptr);
  Node* plain = Node::create();
  scene()->addChild(plain);
  plain->runAction(Animate::create(Animation::create({"f1.png"}, 0.1f)));  // not a sprite: logged, harmless
  // The action needs a step to reach its non-sprite target; getting through it is the whole check.
  step(0.2);
}

}  // namespace
}  // namespace eng
