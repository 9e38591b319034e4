// Frame-to-quad geometry: trimming offsets, rotated storage and flips.
#include "engine/render/SpriteQuad.h"

#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"

namespace eng {

FrameGeometry FrameGeometry::of(const SpriteFrame& frame) {
  FrameGeometry g;
  if (const Texture2D* texture = frame.getTexture()) g.pageSize = texture->getContentSize();
  g.rect = frame.getRect();
  g.rotated = frame.isRotated();
  g.offset = frame.getOffset();
  g.originalSize = frame.getOriginalSize();
  return g;
}

FrameGeometry FrameGeometry::ofTexture(const Texture2D& texture) {
  FrameGeometry g;
  g.pageSize = texture.getContentSize();
  g.rect = Rect(Vec2(), g.pageSize);
  g.originalSize = g.pageSize;
  return g;
}

Rect FrameGeometry::trimmedRect() const {
  float left = (originalSize.width - rect.size.width) / 2 + offset.x;
  float bottom = (originalSize.height - rect.size.height) / 2 + offset.y;
  return Rect(left, bottom, rect.size.width, rect.size.height);
}

// Rotated storage: the point (px, py) of the upright image (y down) lies at (h - py, px) of the stored
// rectangle, which is h wide and w high.
Vec2 FrameGeometry::texCoordAt(float frameX, float frameY) const {
  Rect trimmed = trimmedRect();
  float px = frameX - trimmed.origin.x;
  float topOfTrimmed = originalSize.height - trimmed.getMaxY();
  float py = frameY - topOfTrimmed;
  float pageX = rotated ? rect.origin.x + rect.size.height - py : rect.origin.x + px;
  float pageY = rotated ? rect.origin.y + px : rect.origin.y + py;
  float w = pageSize.width > 0 ? pageSize.width : 1;
  float h = pageSize.height > 0 ? pageSize.height : 1;
  return Vec2(pageX / w, pageY / h);
}

LocalQuad frameQuad(const FrameGeometry& frame, bool flippedX, bool flippedY) {
  Rect trimmed = frame.trimmedRect();
  float top = frame.originalSize.height - trimmed.getMaxY();  // distance from the frame's top edge
  const float xs[2] = {trimmed.getMinX(), trimmed.getMaxX()};
  const float ys[2] = {trimmed.getMinY(), trimmed.getMaxY()};
  const float frameYs[2] = {top + trimmed.size.height, top};  // bottom and top rows, y down
  // Upright storage maps the trimmed rectangle straight onto the page rectangle: two columns, two rows.
  float us[2] = {0, 0}, vs[2] = {0, 0};
  if (!frame.rotated) {
    const float w = frame.pageSize.width > 0 ? frame.pageSize.width : 1;
    const float h = frame.pageSize.height > 0 ? frame.pageSize.height : 1;
    us[0] = frame.rect.origin.x / w;
    us[1] = (frame.rect.origin.x + frame.rect.size.width) / w;
    vs[0] = (frame.rect.origin.y + frame.rect.size.height) / h;  // bottom row
    vs[1] = frame.rect.origin.y / h;
  }
  LocalQuad quad;
  for (int corner = 0; corner < 4; ++corner) {
    int column = corner & 1, row = corner >> 1;
    float x = xs[column], y = ys[row];
    if (flippedX) x = frame.originalSize.width - x;
    if (flippedY) y = frame.originalSize.height - y;
    quad.position[corner] = Vec2(x, y);
    quad.texCoord[corner] = frame.rotated ? frame.texCoordAt(xs[column], frameYs[row]) : Vec2(us[column], vs[row]);
  }
  return quad;
}

bool spriteQuad(const Sprite& sprite, LocalQuad& quad) {
  FrameGeometry geometry;
  if (const SpriteFrame* frame = sprite.getSpriteFrame()) {
    geometry = FrameGeometry::of(*frame);
  } else if (const Texture2D* texture = sprite.getTexture()) {
    geometry = FrameGeometry::ofTexture(*texture);
  } else {
    return false;
  }
  if (geometry.rect.size.width <= 0 || geometry.rect.size.height <= 0) return false;
  quad = frameQuad(geometry, sprite.isFlippedX(), sprite.isFlippedY());
  return true;
}

Color4B premultipliedColor(const Color3B& color, uint8_t opacity) {
  auto scale = [opacity](uint8_t channel) { return uint8_t((channel * opacity + 127) / 255); };
  return Color4B{scale(color.r), scale(color.g), scale(color.b), opacity};
}

Vec2 texCoordInQuad(const LocalQuad& quad, const Vec2& point) {
  const Vec2& origin = quad.position[0];
  float spanX = quad.position[1].x - origin.x;
  float spanY = quad.position[2].y - origin.y;
  float s = spanX != 0 ? (point.x - origin.x) / spanX : 0;
  float t = spanY != 0 ? (point.y - origin.y) / spanY : 0;
  const Vec2& uv0 = quad.texCoord[0];
  return uv0 + (quad.texCoord[1] - uv0) * s + (quad.texCoord[2] - uv0) * t;
}

Vertex2D makeVertex(const AffineTransform& transform, const Vec2& position, const Vec2& texCoord,
                    const Color4B& color) {
  Vec2 world = transform.apply(position);
  return Vertex2D{world.x, world.y, texCoord.x, texCoord.y, color};
}

}  // namespace eng
