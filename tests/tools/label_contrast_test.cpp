// Texts stand off the art they sit on: measured on the drawn frames, the contrast ratio (relative luminance,
// (L1 + 0.05) / (L2 + 0.05)) of each label colour against the mean of the frame's face where the label sits
// reaches 3 : 1 for large labels (button captions, titles).
#include "tools/asset_test_support.h"

#include <cmath>
#include <cstdio>

using namespace assetgen;
using namespace assetgen::testing;

namespace {

struct Colour {
  double r, g, b;  // 0..1, straight
};

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(const Colour& c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }
double contrast(const Colour& a, const Colour& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The mean colour of the frame's region (fractions of its size), composed over `under`.
Colour faceColour(const std::string& frameName, double x0, double y0, double x1, double y1, Colour under) {
  const LoadedSheet* sheet = nullptr;
  const FrameInfo* frame = findFrame(frameName, &sheet);
  if (!frame) {
    ADD_FAILURE() << "no frame " << frameName;
    return under;
  }
  const Image image = cropFrame(*sheet, *frame);
  double r = 0, g = 0, b = 0;
  int n = 0;
  for (int y = int(image.height() * y0); y < int(image.height() * y1); ++y) {
    for (int x = int(image.width() * x0); x < int(image.width() * x1); ++x, ++n) {
      const uint32_t p = image.row(y)[x];
      const double a = (p >> 24) / 255.0;  // premultiplied
      r += ((p >> 16) & 0xff) / 255.0 + under.r * (1 - a);
      g += ((p >> 8) & 0xff) / 255.0 + under.g * (1 - a);
      b += (p & 0xff) / 255.0 + under.b * (1 - a);
    }
  }
  return {r / n, g / n, b / n};
}

constexpr Colour kWhite{1, 1, 1}, kRed{1, 0, 0}, kLavenderPanel{0.94, 0.93, 0.98};

TEST(LabelContrast, LargeLabelsReachThreeToOneOnTheirFrames) {
  const struct {
    const char* what;
    const char* frame;
    Colour text;
    double x0, y0, x1, y1;  // where the label sits on the frame
  } cases[] = {
      {"white caption on the orange button", "rate_btn_short.png", kWhite, 0.2, 0.3, 0.8, 0.75},
      {"white caption on the purple button", "common_btn_purple.png", kWhite, 0.2, 0.3, 0.8, 0.75},
      {"white caption on a statistics tab not shown", "stats_tab.png", kWhite, 0.2, 0.3, 0.8, 0.75},
      {"red rating title on the header", "rate_bg_top.png", kRed, 0.47, 0.47, 0.53, 0.53},
      {"white panel title on the header", "rate_bg_top.png", kWhite, 0.47, 0.47, 0.53, 0.53},
  };
  for (const auto& c : cases) {
    const double ratio = contrast(c.text, faceColour(c.frame, c.x0, c.y0, c.x1, c.y1, kLavenderPanel));
    std::printf("%s: %.2f : 1\n", c.what, ratio);
    EXPECT_GE(ratio, 3.0) << c.what;
  }
}

}  // namespace
