#include "game/input/FocusOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/core/Renderer.h"
#include "engine/render/SpriteQuad.h"

namespace {

// A control this close to square is a round button (ours are a circle on a lip a few percent deep).
constexpr float kRoundAspect = 1.2f;
// The other buttons' corners are rounded by a quarter of their height or more: an inner edge rounded by
// that plus the gap keeps the gap even around them.
constexpr float kCornerShare = 0.25f;
constexpr int kStepsPerCorner = 8;

}  // namespace

FocusOutline* FocusOutline::create(const eng::Color4B& colour, float thickness) {
  return eng::createAutoreleased<FocusOutline>(colour, thickness);
}

bool FocusOutline::init(const eng::Color4B& colour, float thickness) {
  if (!Node::init()) return false;
  colour_ = colour;
  thickness_ = thickness;
  return true;
}

void FocusOutline::surround(const eng::Rect& around, float gap) {
  const float minX = around.getMinX() - gap, maxX = around.getMaxX() + gap;
  const float minY = around.getMinY() - gap, maxY = around.getMaxY() + gap;
  const float shortSide = std::min(around.size.width, around.size.height);
  const float longSide = std::max(around.size.width, around.size.height);
  const float half = std::min(maxX - minX, maxY - minY) / 2;
  const float radius = longSide <= shortSide * kRoundAspect ? half : std::min(half, kCornerShare * shortSide + gap);
  // The corners' centres, counter-clockwise from the bottom right, each with the angle its arc starts at.
  const eng::Vec2 centres[4] = {{maxX - radius, minY + radius}, {maxX - radius, maxY - radius},
                                {minX + radius, maxY - radius}, {minX + radius, minY + radius}};
  inner_.clear();
  outer_.clear();
  for (int corner = 0; corner < 4; ++corner) {
    for (int step = 0; step <= kStepsPerCorner; ++step) {
      const float angle = (corner - 1 + float(step) / kStepsPerCorner) * std::numbers::pi_v<float> / 2;
      const eng::Vec2 direction(std::cos(angle), std::sin(angle));
      inner_.push_back(centres[corner] + direction * radius);
      outer_.push_back(centres[corner] + direction * (radius + thickness_));
    }
  }
}

void FocusOutline::draw(eng::Renderer& renderer, const eng::AffineTransform& transform) {
  if (inner_.empty()) return renderer.noteDrawn(this);
  const uint8_t alpha = uint8_t(colour_.a * getDisplayedOpacity() / 255);
  const eng::Color4B colour = eng::premultipliedColor(eng::Color3B{colour_.r, colour_.g, colour_.b}, alpha);
  std::vector<eng::Vertex2D> vertices;
  std::vector<uint16_t> indices;
  const size_t count = inner_.size();
  for (size_t i = 0; i < count; ++i) {
    vertices.push_back(eng::makeVertex(transform, inner_[i], eng::Vec2(), colour));
    vertices.push_back(eng::makeVertex(transform, outer_[i], eng::Vec2(), colour));
    const auto here = uint16_t(2 * i), next = uint16_t(2 * ((i + 1) % count));
    indices.insert(indices.end(), {here, uint16_t(here + 1), next, next, uint16_t(here + 1), uint16_t(next + 1)});
  }
  renderer.drawTriangles(*this, eng::DrawState{}, vertices.data(), vertices.size(), indices.data(), indices.size());
}
