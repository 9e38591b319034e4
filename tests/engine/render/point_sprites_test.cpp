// Which quads a point reproduces, and the point each becomes.
#include "engine/render/PointSprites.h"

#include <gtest/gtest.h>

#include <functional>

namespace eng {
namespace {

// An upright square of `side` units centred at (x, y), showing the page rectangle u 0.25-0.5, v 0.5-0.75
// (v grows downwards in the page: the quad's top edge shows v 0.5).
std::vector<Vertex2D> square(float x, float y, float side, Color4B color = {}) {
  const float l = x - side / 2, r = x + side / 2, b = y - side / 2, t = y + side / 2;
  return {{l, b, 0.25f, 0.75f, color}, {r, b, 0.5f, 0.75f, color}, {l, t, 0.25f, 0.5f, color}, {r, t, 0.5f, 0.5f, color}};
}

PointSpriteTarget target(bool viewportFillsTarget = true, float pixelsPerUnit = 1) {
  return PointSpriteTarget{100, 200, pixelsPerUnit, 64, viewportFillsTarget};
}

TEST(PointSpritesTest, UprightSquareBecomesItsPoint) {
  std::vector<PointSprite> points;
  bool white = false;
  const Color4B tint{10, 20, 30, 40};
  std::vector<Vertex2D> quads = square(30, 40, 8, tint);
  const std::vector<Vertex2D> second = square(60, 70, 4);
  quads.insert(quads.end(), second.begin(), second.end());
  ASSERT_TRUE(quadsAsPointSprites(quads, target(true, 2), points, white));
  ASSERT_EQ(points.size(), 2u);
  const PointSprite& p = points[0];
  EXPECT_FLOAT_EQ(p.x, 30);
  EXPECT_FLOAT_EQ(p.y, 40);
  EXPECT_FLOAT_EQ(p.size, 16);  // pixels: two a unit
  // From the top-left corner: across to the right, down to the bottom.
  EXPECT_FLOAT_EQ(p.u, 0.25f);
  EXPECT_FLOAT_EQ(p.v, 0.5f);
  EXPECT_FLOAT_EQ(p.du, 0.25f);
  EXPECT_FLOAT_EQ(p.dv, 0.25f);
  EXPECT_EQ(p.color, tint);
  EXPECT_FALSE(white);
  ASSERT_TRUE(quadsAsPointSprites(second, target(), points, white));
  EXPECT_TRUE(white);
}

// One quad a point cannot draw the same sends the whole batch to triangles.
TEST(PointSpritesTest, QuadsAPointDrawsDifferentlyAreRefused) {
  struct Case {
    const char* name;
    std::function<void(std::vector<Vertex2D>&)> change;
    bool fillsTarget;
  };
  const Case cases[] = {
      {"not square", [](auto& q) { q[1].x += 1, q[3].x += 1; }, true},
      {"turned", [](auto& q) { q[1].y += 0.5f; }, true},
      {"mirrored", [](auto& q) { std::swap(q[0], q[1]), std::swap(q[2], q[3]); }, true},
      {"texture stored turned", [](auto& q) { std::swap(q[1].u, q[2].u), std::swap(q[1].v, q[2].v); }, true},
      {"corner colours differ", [](auto& q) { q[3].color = Color4B{0, 0, 0, 0}; }, true},
      {"larger than the largest point", [](auto& q) { q = square(50, 100, 65); }, true},
      {"smaller than a pixel", [](auto& q) { q = square(50, 100, 0.5f); }, true},
      {"centre left of the view", [](auto& q) { q = square(-1, 100, 8); }, true},
      {"centre above the view", [](auto& q) { q = square(50, 201, 8); }, true},
      {"over the viewport's edge into a letterbox", [](auto& q) { q = square(2, 100, 8); }, false},
  };
  for (const Case& c : cases) {
    std::vector<Vertex2D> quads = square(10, 10, 8);
    std::vector<Vertex2D> changed = square(50, 100, 8);
    c.change(changed);
    quads.insert(quads.end(), changed.begin(), changed.end());
    std::vector<PointSprite> points;
    bool white = false;
    EXPECT_FALSE(quadsAsPointSprites(quads, target(c.fillsTarget), points, white)) << c.name;
  }
}

// Over the target's own edge the cut-off part falls outside the target either way.
TEST(PointSpritesTest, SquareOverTheTargetsEdgeIsAPointWhenTheViewportFillsIt) {
  std::vector<PointSprite> points;
  bool white = false;
  EXPECT_TRUE(quadsAsPointSprites(square(2, 199, 8), target(true), points, white));
  EXPECT_TRUE(quadsAsPointSprites(square(50, 100, 8), target(false), points, white));
  EXPECT_FALSE(quadsAsPointSprites({}, target(), points, white));
}

}  // namespace
}  // namespace eng
