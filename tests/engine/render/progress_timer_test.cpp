// Progress geometry (bar and radial) and the percentage actions.
#include <gtest/gtest.h>

#include "engine/render/ProgressActions.h"
#include "engine/render/ProgressTimer.h"
#include "render_fixture.h"

namespace eng {
namespace {

class ProgressTimerTest : public RenderFixture {
 protected:
  // The frame is 100 x 20 at the corner of a 128 x 32 page. Rectangles and fans below are in the
  // frame's units, while texture coordinates are fractions of the page.
  ProgressTimer* makeTimer(ProgressTimer::Type type) {
    Sprite* sprite = Sprite::createWithSpriteFrame(frame(texture("bar.png", 128, 32), Rect(0, 0, 100, 20)));
    ProgressTimer* timer = ProgressTimer::create(sprite);
    timer->setType(type);
    return timer;
  }
};

TEST_F(ProgressTimerTest, BarRectangles) {
  struct Case {
    const char* name;
    // `midpoint` is the fraction of the sprite that stays put as the bar grows. `rate` works per
    // axis: 0 keeps the full length, 1 lets it follow the percentage.
    Vec2 midpoint, rate;
    float percentage;
    Rect shown;
  };
  // The unshown length is split by the midpoint: at 25 percent from the right, x = 1 * (100 - 25)
  // = 75; from the centre at 50 percent, x = 0.5 * (100 - 50) = 25 and y = 0.5 * (20 - 10) = 5.
  const Case cases[] = {
      {"fills from the left", {0, 0}, {1, 0}, 25, Rect(0, 0, 25, 20)},
      {"fills from the right", {1, 0}, {1, 0}, 25, Rect(75, 0, 25, 20)},
      {"fills upwards", {0.5f, 0}, {0, 1}, 50, Rect(0, 0, 100, 10)},
      {"grows from the centre", {0.5f, 0.5f}, {1, 1}, 50, Rect(25, 5, 50, 10)},
      {"empty", {0, 0}, {1, 0}, 0, Rect(0, 0, 0, 20)},
      {"clamped above 100", {0, 0}, {1, 0}, 250, Rect(0, 0, 100, 20)},
  };
  ProgressTimer* timer = makeTimer(ProgressTimer::Type::BAR);
  EXPECT_EQ(timer->getContentSize(), Size(100, 20));
  for (const Case& c : cases) {
    // One timer serves all rows, so each row sets all three values and inherits nothing from the
    // row before.
    SCOPED_TRACE(c.name);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setPercentage(c.percentage);
    EXPECT_EQ(timer->barRect(), c.shown);
  }
}

TEST_F(ProgressTimerTest, BarDrawsTheShownPartOfTheTexture) {
  ProgressTimer* timer = makeTimer(ProgressTimer::Type::BAR);
  timer->setMidpoint(Vec2(0, 0));
  timer->setBarChangeRate(Vec2(1, 0));
  timer->setPercentage(40);
  // With the anchor in the corner, vertex positions equal the bar's own coordinates.
  timer->setAnchorPoint(Vec2(0, 0));
  scene()->addChild(timer);
  const auto& v = drawFrame().batches().at(0).vertices;
  ASSERT_EQ(v.size(), 4u);
  EXPECT_FLOAT_EQ(v[3].x, 40);
  EXPECT_FLOAT_EQ(v[3].u * 128, 40);
  EXPECT_FLOAT_EQ(v[0].v * 32, 20);
}

void expectFan(const std::vector<Vec2>& fan, const std::vector<Vec2>& expected) {
  // Stops this helper before the loop could index past the shorter list.
  ASSERT_EQ(fan.size(), expected.size());
  for (size_t i = 0; i < fan.size(); ++i) EXPECT_NEAR(fan[i].distance(expected[i]), 0, 1e-3) << "point " << i;
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelve) {
  ProgressTimer* timer = makeTimer(ProgressTimer::Type::RADIAL);
  timer->setPercentage(25);  // centre (50, 10): up, then across the top-right corner to the right edge
  expectFan(timer->radialFan(), {{50, 10}, {50, 20}, {100, 20}, {100, 10}});
  timer->setPercentage(50);
  expectFan(timer->radialFan(), {{50, 10}, {50, 20}, {100, 20}, {100, 0}, {50, 0}});
  timer->setReverseDirection(true);
  timer->setPercentage(25);
  expectFan(timer->radialFan(), {{50, 10}, {50, 20}, {0, 20}, {0, 10}});
  timer->setReverseDirection(false);
  timer->setMidpoint(Vec2(0, 0));  // a corner centre: a quarter reaches the far corner's diagonal
  timer->setPercentage(12.5f);
  // 12.5 percent is 45 degrees, and the ray from (0, 0) meets the top edge y = 20 at x = 20. The
  // angle is measured in real lengths, not stretched to the sprite's proportions.
  expectFan(timer->radialFan(), {{0, 0}, {0, 20}, {20, 20}});
  timer->setPercentage(0);
  EXPECT_TRUE(timer->radialFan().empty());
}

TEST_F(ProgressTimerTest, FullRadialCoversTheSpriteAsAFan) {
  ProgressTimer* timer = makeTimer(ProgressTimer::Type::RADIAL);
  timer->setPercentage(100);
  scene()->addChild(timer);
  const RecordingRenderer& r = drawFrame();
  ASSERT_EQ(r.getDrawCallCount(), 1);
  EXPECT_EQ(r.batches()[0].vertices.size(), 7u);  // centre, top, four corners, back to the top
  // A fan of 7 points has 7 - 2 = 5 triangles of 3 indices. The repeated top point closes the last
  // wedge.
  EXPECT_EQ(r.batches()[0].indices.size(), 15u);
}

TEST_F(ProgressTimerTest, ProgressActionsMoveThePercentage) {
  ProgressTimer* timer = makeTimer(ProgressTimer::Type::BAR);
  scene()->addChild(timer);
  timer->setPercentage(20);
  timer->runAction(ProgressTo::create(1, 70));
  step(0.5);
  EXPECT_NEAR(timer->getPercentage(), 45, 0.5);
  // 1.1 s in total overshoots the 1 s action, which must stop at 70 and not run on to 75.
  step(0.6);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 70);
  // Starts from its own 100, whatever the timer holds; the earlier action has ended, so the two do
  // not compete.
  timer->runAction(ProgressFromTo::create(0.2f, 100, 0));
  step(0.25);
  EXPECT_FLOAT_EQ(timer->getPercentage(), 0);
}

}  // namespace
}  // namespace eng
