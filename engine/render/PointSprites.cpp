#include "engine/render/PointSprites.h"

#include <cmath>

namespace eng {

namespace {

// Sides that differ by less than this many pixels cover the same pixels but for a centre within it of an edge.
constexpr float kSquareTolerance = 1e-3f;

bool asPoint(const Vertex2D* q, const PointSpriteTarget& target, PointSprite& point) {
  const Vertex2D &bottomLeft = q[0], &bottomRight = q[1], &topLeft = q[2], &topRight = q[3];
  // Upright, in the orientation a point has (mirrored or turned quads are drawn as triangles).
  if (bottomLeft.y != bottomRight.y || topLeft.y != topRight.y || bottomLeft.x != topLeft.x ||
      bottomRight.x != topRight.x) {
    return false;
  }
  const float width = bottomRight.x - bottomLeft.x, height = topLeft.y - bottomLeft.y;
  if (!(width > 0) || !(height > 0)) return false;
  const float size = width * target.pixelsPerUnit;
  if (std::fabs(width - height) * target.pixelsPerUnit > kSquareTolerance) return false;
  if (size < 1 || size > target.maxPointSize) return false;
  // The texture rectangle upright too: across the point only u changes, down it only v.
  if (bottomLeft.u != topLeft.u || bottomRight.u != topRight.u || bottomLeft.v != bottomRight.v ||
      topLeft.v != topRight.v) {
    return false;
  }
  if (!(bottomLeft.color == bottomRight.color && bottomLeft.color == topLeft.color &&
        bottomLeft.color == topRight.color)) {
    return false;
  }
  const float x = bottomLeft.x + width / 2, y = bottomLeft.y + height / 2;
  // A point whose centre leaves the view is dropped whole; one over the viewport's edge is cut off at the
  // target's edge only, so past a letterbox's edge it would show in the bar.
  if (!(x > 0 && x < target.width && y > 0 && y < target.height)) return false;
  const bool inside =
      bottomLeft.x >= 0 && bottomRight.x <= target.width && bottomLeft.y >= 0 && topLeft.y <= target.height;
  if (!inside && !target.viewportFillsTarget) return false;
  point = PointSprite{x, y, size, topLeft.u, topLeft.v, topRight.u - topLeft.u, bottomLeft.v - topLeft.v,
                      bottomLeft.color};
  return true;
}

}  // namespace

bool quadsAsPointSprites(std::span<const Vertex2D> quads, const PointSpriteTarget& target,
                         std::vector<PointSprite>& points, bool& allWhite) {
  if (quads.empty() || quads.size() % 4 != 0 || target.maxPointSize < 1) return false;
  points.resize(quads.size() / 4);
  allWhite = true;
  for (size_t i = 0; i < points.size(); ++i) {
    if (!asPoint(&quads[i * 4], target, points[i])) return false;
    allWhite = allWhite && points[i].color == Color4B{};
  }
  return true;
}

}  // namespace eng
