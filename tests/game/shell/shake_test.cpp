// The shake's envelope: offsets bounded by strength x t up to 90 %, damped to nothing after, and the node
// back exactly where it started.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Node.h"
#include "game/shell/Shake.h"
#include "support/EngineFixture.h"

// Runs a Shake on a node at a known place and compares the node's offset with the strength the
// action reports. The strength changes while the action runs, so tests keep their own reference to
// read it after the end and check that a rerun or a clone begins undamped. Steps are given by
// hand, because both the random offsets and the damping depend on them.
class ShakeTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // A fixed seed gives the same offsets on each run, which the check on the largest ratio needs.
    srand48(7);
    node = eng::Node::create();
    node->setPosition(start);
    scene()->addChild(node);
  }

  eng::Node* node = nullptr;
  const eng::Vec2 start{200, 300};
};

TEST_F(ShakeTest, OffsetGrowsWithProgressThenDiesAwayAndEndsAtTheStart) {
  constexpr float kDuration = 2.0f, kStrength = 50.0f, kDt = 1.0f / 64;  // steps that add up exactly
  Shake* shake = Shake::create(kDuration, kStrength);
  ASSERT_NE(shake, nullptr);
  eng::RefPtr<Shake> keep(shake);  // read after it finishes, when the action manager has let go of it
  node->runAction(shake);
  double largestRatio = 0;  // |offset| / (strength * t) before damping
  float previousStrength = kStrength;
  // Frames 1 to 127 lie within the two seconds; the 128th, stepped after the loop, finishes the
  // action. Damping first shows at frame 116, where t = 0.906.
  for (int frame = 1; frame < 128; ++frame) {
    director().step(kDt);
    const float t = float(frame) * kDt / kDuration;
    const float strength = shake->getStrengthX();
    const eng::Vec2 offset = node->getPosition() - start;
    ASSERT_LE(std::fabs(offset.x), strength * t + 1e-3f) << "t=" << t;
    ASSERT_LE(std::fabs(offset.y), strength * t + 1e-3f) << "t=" << t;
    if (t <= 0.9f) {
      ASSERT_FLOAT_EQ(strength, kStrength) << "t=" << t;
      largestRatio = std::max(largestRatio, double(std::fabs(offset.x)) / (kStrength * t));
    } else {
      ASSERT_LT(strength, previousStrength) << "t=" << t;
    }
    previousStrength = strength;
  }
  EXPECT_GT(largestRatio, 0.9) << "the amplitude really reaches strength x t";
  EXPECT_LT(previousStrength, 0.05f * kStrength) << "compounded damping leaves almost nothing near the end";
  director().step(kDt);
  EXPECT_EQ(node->getPosition(), start);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  EXPECT_FLOAT_EQ(shake->getStrengthX(), 0.0f);
}

TEST_F(ShakeTest, DampingCompoundsStepByStep) {
  Shake* shake = Shake::createWithStrength(1.0f, 10.0f, 20.0f);
  node->runAction(shake);
  director().step(0.9f);
  EXPECT_FLOAT_EQ(shake->getStrengthX(), 10.0f);
  director().step(0.05f);  // t = 0.95: sqrt(0.5)
  EXPECT_NEAR(shake->getStrengthX(), 10.0f * std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(shake->getStrengthY(), 20.0f * std::sqrt(0.5f), 1e-4f);
  director().step(0.025f);  // t = 0.975: a further sqrt(0.25)
  // The new factor is applied to the strength already damped: 7.07 x 0.5 = 3.54, not 10 x 0.5 = 5.
  // The result therefore depends on how many steps fall into the last tenth.
  EXPECT_NEAR(shake->getStrengthX(), 10.0f * std::sqrt(0.5f) * 0.5f, 1e-3f);
}

TEST_F(ShakeTest, RemovalPutsTheNodeBackAndACloneStartsAtFullStrength) {
  Shake* shake = Shake::create(1.0f, 30.0f);
  // Stopping the node's actions drops its hold on the shake, which is run twice more here; the
  // release at the end balances this.
  shake->retain();
  node->runAction(shake);
  director().step(0.5f);
  EXPECT_NE(node->getPosition(), start);
  node->stopAllActions();
  EXPECT_EQ(node->getPosition(), start);

  node->runAction(shake);
  director().step(0.96f);
  ASSERT_LT(shake->getStrengthX(), 30.0f);
  Shake* copy = shake->clone();
  // The clone takes the strength the shake was created with, not the damped value of the running
  // one.
  EXPECT_FLOAT_EQ(copy->getStrengthX(), 30.0f);
  node->stopAllActions();
  node->runAction(shake);
  EXPECT_FLOAT_EQ(shake->getStrengthX(), 30.0f) << "a rerun starts undamped";
  shake->release();
}

TEST_F(ShakeTest, SameSeedSameShake) {
  auto run = [this] {
    // Seed, starting place and step must all be the same for both runs, or the positions would
    // differ.
    srand48(42);
    node->setPosition(start);
    node->runAction(Shake::create(1.0f, 40.0f));
    director().step(0.3f);
    eng::Vec2 at = node->getPosition();
    node->stopAllActions();
    return at;
  };
  EXPECT_EQ(run(), run());
}
