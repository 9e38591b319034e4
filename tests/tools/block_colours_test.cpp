// The seven block colours stay apart for every eye: measured on the drawn block frames (the body under the
// mark), every pair differs by a CIEDE2000 of at least 15 for normal vision and under full-severity protanopia,
// deuteranopia and tritanopia, and each block is light and far from the board's tiles under all four.
#include "tools/asset_test_support.h"

#include "art/ColourVision.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace assetgen;
using namespace assetgen::testing;

namespace {

constexpr double kLeastPairDifference = 15;
constexpr double kLeastLightness = 45;
constexpr double kLeastBoardDifference = 35;

struct Premultiplied {
  double r = 0, g = 0, b = 0, a = 0;  // 0..1
};

Premultiplied pixelAt(const Image& image, int x, int y) {
  const uint32_t p = image.row(y)[x];
  return {((p >> 16) & 0xff) / 255.0, ((p >> 8) & 0xff) / 255.0, (p & 0xff) / 255.0, (p >> 24) / 255.0};
}

Premultiplied over(const Premultiplied& top, const Premultiplied& below) {
  const double k = 1 - top.a;
  return {top.r + below.r * k, top.g + below.g * k, top.b + below.b * k, top.a + below.a * k};
}

Rgb8 opaque(const Premultiplied& c) {
  auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

Image frameImage(const std::string& name) {
  const LoadedSheet* sheet = nullptr;
  const FrameInfo* frame = findFrame(name, &sheet);
  if (!frame) {
    ADD_FAILURE() << "no frame " << name;
    return {};
  }
  return cropFrame(*sheet, *frame);
}

// The face between the mark and the lower bevel: plain, opaque body colour.
Rgb8 bodyColour(const Image& block) {
  double r = 0, g = 0, b = 0;
  int n = 0;
  const int w = block.width(), h = block.height();
  for (int y = h * 74 / 100; y < h * 82 / 100; ++y)
    for (int x = w * 30 / 100; x < w * 70 / 100; ++x, ++n) {
      const Premultiplied p = pixelAt(block, x, y);
      EXPECT_GT(p.a, 0.99) << "the body sample must be opaque";
      r += p.r, g += p.g, b += p.b;
    }
  return opaque({r / n, g / n, b / n, 1});
}

// An empty tile as the board shows it: the tile over the board plate over the board backdrop.
Rgb8 boardTileColour() {
  const Image tile = frameImage("game_block_bg.png"), backdrop = frameImage("game_center_bg.png");
  const Image plate = loadImageFile(assetsDir() / "img/play/play_gamebord.png", assetKey());
  if (tile.empty() || backdrop.empty() || plate.empty()) {
    ADD_FAILURE() << "the board's images are missing";
    return {};
  }
  Premultiplied c = over(pixelAt(backdrop, backdrop.width() / 2, backdrop.height() / 2), {0, 0, 0, 1});
  c = over(pixelAt(plate, plate.width() / 2, plate.height() / 2), c);
  return opaque(over(pixelAt(tile, tile.width() / 2, tile.height() / 2), c));
}

std::vector<Rgb8> blockBodies() {
  std::vector<Rgb8> bodies;
  for (int k = 1; k <= 7; ++k) bodies.push_back(bodyColour(frameImage("game_block_" + std::to_string(k) + ".png")));
  return bodies;
}

TEST(BlockColours, EveryPairStaysApartForNormalVisionAndTheThreeDichromacies) {
  const std::vector<Rgb8> bodies = blockBodies();
  for (Vision vision : kAllVisions) {
    const double smallest = smallestPairDifference(bodies, vision);
    std::printf("smallest block difference, %s: %.1f\n", visionName(vision), smallest);
    EXPECT_GE(smallest, kLeastPairDifference) << visionName(vision);
  }
}

TEST(BlockColours, EveryBlockIsLightAndStandsOffTheBoardUnderEveryVision) {
  const Rgb8 tile = boardTileColour();
  std::printf("board tile #%02x%02x%02x\n", tile.r, tile.g, tile.b);
  const std::vector<Rgb8> bodies = blockBodies();
  for (size_t k = 0; k < bodies.size(); ++k) {
    SCOPED_TRACE("game_block_" + std::to_string(k + 1) + ".png");
    EXPECT_GE(perceivedLab(bodies[k], Vision::Normal).L, kLeastLightness);
    for (Vision vision : kAllVisions)
      EXPECT_GE(deltaE2000(perceivedLab(bodies[k], vision), perceivedLab(tile, vision)), kLeastBoardDifference)
          << visionName(vision);
  }
}

// Published CIEDE2000 pairs (Sharma, Wu & Dalal 2005), including the hue-wrap and mean-hue cases.
TEST(BlockColours, DifferenceFormulaMatchesPublishedPairs) {
  const struct {
    Lab a, b;
    double expected;
  } pairs[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425}, {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},              {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373},
  };
  for (const auto& p : pairs) EXPECT_NEAR(deltaE2000(p.a, p.b), p.expected, 1e-4);
}

// Full-severity simulation: each dichromat loses one opponent axis, so the classic confusions collapse.
TEST(BlockColours, SimulationsMergeTheConfusionsEachDichromacyIsKnownFor) {
  auto difference = [](Rgb8 x, Rgb8 y, Vision v) { return deltaE2000(perceivedLab(x, v), perceivedLab(y, v)); };
  const Rgb8 red{0xe2, 0x22, 0x3a}, green{0x27, 0xb8, 0x4b}, orange{0xff, 0x97, 0x30}, cyan{0x4f, 0xd0, 0xf2};
  EXPECT_LT(difference(orange, green, Vision::Protanopia), 5);
  EXPECT_LT(difference(red, green, Vision::Deuteranopia), 10);
  EXPECT_GT(difference(red, green, Vision::Normal), 50);
  EXPECT_LT(difference(green, cyan, Vision::Tritanopia), difference(green, cyan, Vision::Normal));
  const Rgb8 grey{0x80, 0x80, 0x80};
  for (Vision v : kAllVisions) EXPECT_NEAR(difference(grey, grey, v), 0, 1e-9) << visionName(v);
}

}  // namespace
