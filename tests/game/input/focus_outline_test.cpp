// The focus ring's band: even, hugging the control's sides, and never cutting into a round button or into the
// rounded corners of the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Ref.h"
#include "game/input/FocusOutline.h"

namespace {

constexpr float kGap = 8, kThickness = 6;

// Signed distance from p to a rectangle whose corners are rounded by `radius` (negative inside).
float distanceToRoundedRect(const eng::Vec2& p, const eng::Rect& rect, float radius) {
  const float qx = std::fabs(p.x - rect.getMidX()) - (rect.size.width / 2 - radius);
  const float qy = std::fabs(p.y - rect.getMidY()) - (rect.size.height / 2 - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

struct Shape {
  const char* name;
  eng::Rect control;
  float cornerRadius;  // of the button's art
};

}  // namespace

TEST(FocusOutlineTest, TheBandIsEvenHugsTheSidesAndClearsTheButtonsShape) {
  const Shape shapes[] = {
      {"round button on its lip", eng::Rect(600, 1150, 112, 118), 56},
      {"stadium dialog button", eng::Rect(100, 600, 210, 92), 45},
      {"wide button with rounded corners", eng::Rect(150, 700, 412, 104), 26},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    eng::RefPtr<FocusOutline> outline(FocusOutline::create(eng::Color4B{255, 214, 64, 255}, kThickness));
    outline->surround(shape.control, kGap);
    const auto& inner = outline->innerEdge();
    const auto& outer = outline->outerEdge();
    ASSERT_EQ(inner.size(), outer.size());
    ASSERT_GE(inner.size(), 16u);
    float minX = inner[0].x, maxX = minX, minY = inner[0].y, maxY = minY;
    for (size_t i = 0; i < inner.size(); ++i) {
      EXPECT_NEAR(std::hypot(outer[i].x - inner[i].x, outer[i].y - inner[i].y), kThickness, 0.01f) << i;
      EXPECT_GE(distanceToRoundedRect(inner[i], shape.control, shape.cornerRadius), kGap - 0.5f) << i;
      minX = std::min(minX, inner[i].x), maxX = std::max(maxX, inner[i].x);
      minY = std::min(minY, inner[i].y), maxY = std::max(maxY, inner[i].y);
    }
    EXPECT_NEAR(minX, shape.control.getMinX() - kGap, 0.01f);
    EXPECT_NEAR(maxX, shape.control.getMaxX() + kGap, 0.01f);
    EXPECT_NEAR(minY, shape.control.getMinY() - kGap, 0.01f);
    EXPECT_NEAR(maxY, shape.control.getMaxY() + kGap, 0.01f);
  }
}
