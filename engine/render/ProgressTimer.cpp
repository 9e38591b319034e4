// Bar and radial progress geometry.
#include "engine/render/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Renderer.h"
#include "engine/core/Sprite.h"
#include "engine/render/SpriteQuad.h"

namespace eng {

namespace {

// Computes which part of a sprite to show for a percentage and draws it as triangles textured from
// that sprite. The setters clamp their values, the geometry methods turn them into a rectangle or
// a fan of points in node space, and drawing maps those points onto the sprite's quad. Geometry is
// worked out afresh on each draw, so a changed percentage needs no update call. The sprite is
// retained but not added as a child, and supplies texture, shader, blend mode and tint.
constexpr float kTwoPi = 6.28318530718f;

// Angle of a direction measured from straight up, growing clockwise (or counter-clockwise when reversed).
float sweepAngle(const Vec2& direction, bool reverse) {
  float angle = std::atan2(reverse ? -direction.x : direction.x, direction.y);
  return angle < 0 ? angle + kTwoPi : angle;
}

// Where a ray from `centre` leaves the rectangle (0, 0, size).
Vec2 rayExit(const Vec2& centre, const Vec2& direction, const Size& size) {
  // An axis along which the ray does not move gets infinity, so std::min picks the other axis. The
  // centre must lie inside the rectangle for both distances to be non-negative.
  float inf = std::numeric_limits<float>::infinity();
  float tx = direction.x > 0 ? (size.width - centre.x) / direction.x
           : direction.x < 0 ? -centre.x / direction.x : inf;
  float ty = direction.y > 0 ? (size.height - centre.y) / direction.y
           : direction.y < 0 ? -centre.y / direction.y : inf;
  return centre + direction * std::min(tx, ty);
}

Vec2 clampInto(const Vec2& p, const Vec2& lo, const Vec2& hi) {
  return Vec2(std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y));
}

}  // namespace

// The timer joins the autorelease pool only after it has been set up, so a failed one can be
// deleted directly.
ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  auto* timer = new (std::nothrow) ProgressTimer();
  if (timer && timer->initWithSprite(sprite)) {
    timer->autorelease();
    return timer;
  }
  delete timer;
  return nullptr;
}

ProgressTimer::ProgressTimer() {
  anchorPoint_ = Vec2(0.5f, 0.5f);
  cascadeOpacity_ = true;
  cascadeColor_ = true;
}

ProgressTimer::~ProgressTimer() {
  if (sprite_) sprite_->release();
}

bool ProgressTimer::init() { return Node::init(); }

bool ProgressTimer::initWithSprite(Sprite* sprite) {
  if (!sprite) {
    log("ProgressTimer: null sprite");
    return false;
  }
  if (!init()) return false;
  setSprite(sprite);
  return true;
}

// The new sprite is retained before the old one is released, so setting the same sprite again
// cannot free it in between. Null is accepted here, unlike in initWithSprite(), and leaves an
// empty timer of zero size.
void ProgressTimer::setSprite(Sprite* sprite) {
  if (sprite) sprite->retain();
  if (sprite_) sprite_->release();
  sprite_ = sprite;
  setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
  // NaN is caught first because std::clamp would pass it through, and it would then reach every
  // vertex.
  percentage_ = std::isnan(percentage) ? 0 : std::clamp(percentage, 0.f, 100.f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) { midpoint_ = clampInto(midpoint, {0, 0}, {1, 1}); }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { barChangeRate_ = clampInto(rate, {0, 0}, {1, 1}); }

// Per axis the shown fraction is 1 - rate * (1 - progress), placed so the midpoint stays fixed.
Rect ProgressTimer::barRect() const {
  float progress = percentage_ / 100;
  float shownX = 1 - barChangeRate_.x * (1 - progress);
  float shownY = 1 - barChangeRate_.y * (1 - progress);
  // The hidden part is split around the midpoint. At 25 percent, with rate (1, 0) and a 200 x 50
  // node, shownX is 0.25: midpoint x 0 shows x from 0 to 50, and midpoint x 0.5 gives minX 0.375
  // and shows 75 to 125. The height stays whole.
  float minX = midpoint_.x * (1 - shownX), minY = midpoint_.y * (1 - shownY);
  const Size& size = getContentSize();
  return Rect(minX * size.width, minY * size.height, shownX * size.width, shownY * size.height);
}

std::vector<Vec2> ProgressTimer::radialFan() const {
  std::vector<Vec2> fan;
  radialFanInto(fan);
  return fan;
}

void ProgressTimer::radialFanInto(std::vector<Vec2>& fan) const {
  fan.clear();
  const Size& size = getContentSize();
  if (percentage_ <= 0 || size.width <= 0 || size.height <= 0) return;
  Vec2 centre(midpoint_.x * size.width, midpoint_.y * size.height);
  float end = kTwoPi * percentage_ / 100;
  fan.push_back(centre);
  fan.push_back(Vec2(centre.x, size.height));
  // Corners in sweep order, starting from the one after twelve o'clock.
  Vec2 corners[4] = {{size.width, size.height}, {size.width, 0}, {0, 0}, {0, size.height}};
  if (reverse_) std::swap(corners[0], corners[3]), std::swap(corners[1], corners[2]);
  // A corner straight above the centre is the starting point itself, and the centre is no corner to pass.
  for (const Vec2& corner : corners) {
    float angle = sweepAngle(corner - centre, reverse_);
    if (!(corner == centre) && angle > 0 && angle < end) fan.push_back(corner);
  }
  Vec2 direction(reverse_ ? -std::sin(end) : std::sin(end), std::cos(end));
  fan.push_back(rayExit(centre, direction, size));
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
  if (type_ == Type::BAR) {
    Rect r = barRect();
    if (r.size.width <= 0 || r.size.height <= 0) return renderer.noteDrawn(this);
    const Vec2 corners[4] = {r.origin, {r.getMaxX(), r.getMinY()}, {r.getMinX(), r.getMaxY()},
                             {r.getMaxX(), r.getMaxY()}};
    drawPolygon(renderer, transform, corners, false);
  } else {
    static std::vector<Vec2> fan;  // kept from frame to frame: drawing is main-thread only
    radialFanInto(fan);
    drawPolygon(renderer, transform, fan, true);
  }
}

// Points outside the sprite's stored (trimmed) rectangle are pulled onto it, so they sample its edge.
void ProgressTimer::drawPolygon(Renderer& renderer, const AffineTransform& transform,
                                std::span<const Vec2> points, bool fan) {
  LocalQuad quad;
  const Texture2D* texture = sprite_ ? sprite_->getTexture() : nullptr;
  if (!texture || points.size() < 3 || !spriteQuad(*sprite_, quad)) return renderer.noteDrawn(this);
  Vec2 lo(std::min(quad.position[0].x, quad.position[1].x), std::min(quad.position[0].y, quad.position[2].y));
  Vec2 hi(std::max(quad.position[0].x, quad.position[1].x), std::max(quad.position[0].y, quad.position[2].y));
  Color3B tint = sprite_->getColor();
  const Color3B& own = getDisplayedColor();
  Color3B color{uint8_t(tint.r * own.r / 255), uint8_t(tint.g * own.g / 255), uint8_t(tint.b * own.b / 255)};
  Color4B vertexColor = premultipliedColor(color, uint8_t(sprite_->getOpacity() * getDisplayedOpacity() / 255));
  // Scratch kept from frame to frame: drawing is main-thread only and the renderer copies what it gets.
  static std::vector<Vertex2D> vertices;
  static std::vector<uint16_t> indices;
  vertices.clear();
  indices.clear();
  for (const Vec2& point : points) {
    Vec2 p = clampInto(point, lo, hi);
    vertices.push_back(makeVertex(transform, p, texCoordInQuad(quad, p), vertexColor));
  }
  if (fan) {
    for (size_t i = 1; i + 1 < points.size(); ++i) indices.insert(indices.end(), {0, uint16_t(i), uint16_t(i + 1)});
  } else {
    indices.insert(indices.end(), {0, 1, 2, 2, 1, 3});
  }
  DrawState state{texture, sprite_->getShaderProgram(), sprite_->getBlendFunc()};
  renderer.drawTriangles(*this, state, vertices.data(), vertices.size(), indices.data(), indices.size());
}

}  // namespace eng
