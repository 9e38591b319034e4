// Fitting the design resolution into the window, and mapping window points back for input.
#include <gtest/gtest.h>

#include "engine/render/Viewport.h"

namespace eng {
namespace {

// Checks two pure functions with tables of numbers, without an engine or a window. showAllViewport
// picks the largest centred rectangle with the design's proportions, and windowToDesign maps a
// window point through that fit, turning the y axis over.
TEST(ViewportTest, ShowAllFitsAndCentres) {
  struct Case {
    Size frame, design;
    Viewport expected;
  };
  // In the pillarboxed case the height limits the scale to 1280 / 1280 = 1, so the margin is (1280
  // - 720) / 2 = 280. A frame without width gives an all-zero viewport.
  const Case cases[] = {
      {{720, 1280}, {720, 1280}, {0, 0, 720, 1280}},
      {{1080, 1920}, {720, 1280}, {0, 0, 1080, 1920}},
      {{1280, 1280}, {720, 1280}, {280, 0, 720, 1280}},  // pillarboxed
      {{720, 1600}, {720, 1280}, {0, 160, 720, 1280}},   // letterboxed
      {{800, 600}, {0, 0}, {0, 0, 800, 600}},            // no design resolution: the frame itself
      {{0, 600}, {720, 1280}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(showAllViewport(c.frame, c.design), c.expected);
}

TEST(ViewportTest, WindowPointsToDesignCoordinates) {
  struct Case {
    const char* name;
    Vec2 window;
    Size windowSize, pixels, design;
    Vec2 expected;
  };
  // For the pillarbox the scale is 640 / 1280 = 0.5 and the left margin (640 - 360) / 2 = 140, so
  // x = 0 becomes (0 - 140) / 0.5 = -280: points in the bars are not clamped.
  const Case cases[] = {
      {"top left is the design's top", {0, 0}, {360, 640}, {360, 640}, {720, 1280}, {0, 1280}},
      {"bottom right", {360, 640}, {360, 640}, {360, 640}, {720, 1280}, {720, 0}},
      {"high-DPI window", {90, 160}, {360, 640}, {720, 1280}, {720, 1280}, {180, 960}},
      {"pillarbox maps outside", {0, 320}, {640, 640}, {640, 640}, {720, 1280}, {-280, 640}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vec2 p = windowToDesign(c.window, c.windowSize, c.pixels, c.design);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3);
  }
}

}  // namespace
}  // namespace eng
