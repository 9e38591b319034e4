// The screens' backdrop: two mirrored halves that cover the window, and more where the screen is shaken.
#include <gtest/gtest.h>

#include "game/shell/BasicLayer.h"

// Checks the backdrop scale against lower bounds instead of exact values, except where no
// enlarging is expected, where it must equal the fitted scale.
TEST(BackdropScaleTest, TheHalvesCoverTheWindowPlusTheMarginOnEverySide) {
  struct Case {
    const char* what;
    eng::Size window;
    float fitted, margin;
  } cases[] = {
      {"the design window, no margin", {720, 1280}, 1.0f, 0},
      {"the design window jolted by the game's shake", {720, 1280}, 1.0f, 14.4f},
      {"a wide window", {1280, 1280}, 1.0f, 25.6f},
      {"a tall window", {720, 1600}, 1.25f, 14.4f},
  };
  // Each half reaches from the centre line to one side, but its height is shared above and below
  // the centre. With a margin of 14.4 the design window needs 374.4 / 360 = 1.04, while the tall
  // one needs 814.4 / 640 = 1.2725, more than its fitted 1.25.
  const eng::Size half(360, 1280);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float scale = BasicLayer::backdropScale(half, c.window, c.fitted, c.margin);
    EXPECT_GE(scale, c.fitted) << "never smaller than fitted to the window";
    EXPECT_GE(half.width * scale, c.window.width / 2 + c.margin - 1e-3f) << "from the centre line to each side";
    EXPECT_GE(half.height * scale / 2, c.window.height / 2 + c.margin - 1e-3f) << "above and below the centre";
  }
  EXPECT_FLOAT_EQ(BasicLayer::backdropScale(half, {720, 1280}, 1.0f, 0), 1.0f) << "no margin: as fitted";
  EXPECT_FLOAT_EQ(BasicLayer::backdropScale(eng::Size(), {720, 1280}, 1.0f, 10), 1.0f) << "an empty image";
}
