// Frame-to-quad geometry: trimming offsets, rotated storage and flips.
#include "engine/render/SpriteQuad.h"

#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"

namespace eng {

// Turns a frame's page rectangle, trim offset and storage direction into four corners in node
// space with matching texture coordinates. A frame or a whole texture is first copied into a
// FrameGeometry, from which frameQuad computes the corners; spriteQuad keeps the unflipped result
// with the frame, so sprites sharing a frame share the work. Corners run bottom left, bottom
// right, top left, top right, and texCoordInQuad relies on that order. Node space has y up while
// page and frame pixels have y down, so heights are subtracted where the two meet.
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
  // The offset moves the trimmed part away from the centred position: 60 of 100 pixels with offset
  // 5 start at 20 + 5 = 25, leaving 15 on the right.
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
  // A 60x30 image stored rotated at (100, 200) occupies 30x60 of the page; its point (10, 5) lies
  // at (100 + 30 - 5, 200 + 10) = (125, 210).
  float pageX = rotated ? rect.origin.x + rect.size.height - py : rect.origin.x + px;
  float pageY = rotated ? rect.origin.y + px : rect.origin.y + py;
  // A frame without a texture brings no page size, so dividing by 1 keeps the result finite.
  float w = pageSize.width > 0 ? pageSize.width : 1;
  float h = pageSize.height > 0 ? pageSize.height : 1;
  return Vec2(pageX / w, pageY / h);
}

LocalQuad frameQuad(const FrameGeometry& frame, bool flippedX, bool flippedY) {
  const Rect trimmed = frame.trimmedRect();
  const float xs[2] = {trimmed.getMinX(), trimmed.getMaxX()};
  const float ys[2] = {trimmed.getMinY(), trimmed.getMaxY()};
  // Flips mirror about the untrimmed frame, so the trimmed margins change sides too. In a frame
  // 100 wide, edges 25 and 85 become 75 and 15: left then exceeds right, and the unchanged texture
  // coordinates appear mirrored.
  const float left = flippedX ? frame.originalSize.width - xs[0] : xs[0];
  const float right = flippedX ? frame.originalSize.width - xs[1] : xs[1];
  const float bottom = flippedY ? frame.originalSize.height - ys[0] : ys[0];
  const float top = flippedY ? frame.originalSize.height - ys[1] : ys[1];
  LocalQuad quad;
  quad.position[0] = Vec2(left, bottom);
  quad.position[1] = Vec2(right, bottom);
  quad.position[2] = Vec2(left, top);
  quad.position[3] = Vec2(right, top);
  if (frame.rotated) {
    const float fromTop = frame.originalSize.height - trimmed.getMaxY();  // y down, from the frame's top edge
    const float frameYs[2] = {fromTop + trimmed.size.height, fromTop};    // bottom and top rows
    // Bit 0 of the corner picks the column and bit 1 the row, so corner 2 is left and top.
    for (int corner = 0; corner < 4; ++corner)
      quad.texCoord[corner] = frame.texCoordAt(xs[corner & 1], frameYs[corner >> 1]);
    return quad;
  }
  // Upright storage maps the trimmed rectangle straight onto the page rectangle: two columns, two rows.
  const float w = frame.pageSize.width > 0 ? frame.pageSize.width : 1;
  const float h = frame.pageSize.height > 0 ? frame.pageSize.height : 1;
  const float u0 = frame.rect.origin.x / w, u1 = (frame.rect.origin.x + frame.rect.size.width) / w;
  const float vBottom = (frame.rect.origin.y + frame.rect.size.height) / h, vTop = frame.rect.origin.y / h;
  quad.texCoord[0] = Vec2(u0, vBottom);
  quad.texCoord[1] = Vec2(u1, vBottom);
  quad.texCoord[2] = Vec2(u0, vTop);
  quad.texCoord[3] = Vec2(u1, vTop);
  return quad;
}

// A frame's quad is the same for every sprite that shows it; only the flips are the sprite's own. Mirroring
// the unflipped corners gives exactly what frameQuad gives for the flips.
bool spriteQuad(const Sprite& sprite, LocalQuad& quad) {
  if (const SpriteFrame* frame = sprite.getSpriteFrame()) {
    if (frame->getRect().size.width <= 0 || frame->getRect().size.height <= 0) return false;
    SpriteFrame::QuadCache& cache = frame->getQuadCache();
    // Once filled, the quad is reused without looking at the frame again, so code that changes a
    // frame's geometry must clear the flag.
    if (!cache.filled) {
      cache.quad = frameQuad(FrameGeometry::of(*frame), false, false);
      cache.filled = true;
    }
    // Flips are applied to this copy; mirroring the cached quad itself would flip every other
    // sprite showing the frame.
    quad = cache.quad;
    if (!sprite.isFlippedX() && !sprite.isFlippedY()) return true;
    const Size& size = frame->getOriginalSize();
    for (Vec2& corner : quad.position) {
      if (sprite.isFlippedX()) corner.x = size.width - corner.x;
      if (sprite.isFlippedY()) corner.y = size.height - corner.y;
    }
    return true;
  }
  const Texture2D* texture = sprite.getTexture();
  if (!texture) return false;
  const FrameGeometry geometry = FrameGeometry::ofTexture(*texture);
  if (geometry.rect.size.width <= 0 || geometry.rect.size.height <= 0) return false;
  quad = frameQuad(geometry, sprite.isFlippedX(), sprite.isFlippedY());
  return true;
}

Color4B premultipliedColor(const Color3B& color, uint8_t opacity) {
  if (opacity == 255) return Color4B{color.r, color.g, color.b, 255};  // what the rounding below gives
  // Adding 127 rounds to the nearest value: 200 at opacity 127 gives 25527 / 255 = 100, where
  // plain division would give 99.
  auto scale = [opacity](uint8_t channel) { return uint8_t((channel * opacity + 127) / 255); };
  return Color4B{scale(color.r), scale(color.g), scale(color.b), opacity};
}

Vec2 texCoordInQuad(const LocalQuad& quad, const Vec2& point) {
  const Vec2& origin = quad.position[0];
  float spanX = quad.position[1].x - origin.x;
  float spanY = quad.position[2].y - origin.y;
  // Spans keep their sign, so flipped quads work too: from 75 to 15, the point 60 is at -15 / -60
  // = 0.25. A quad without extent uses its first corner.
  float s = spanX != 0 ? (point.x - origin.x) / spanX : 0;
  float t = spanY != 0 ? (point.y - origin.y) / spanY : 0;
  const Vec2& uv0 = quad.texCoord[0];
  // Both edges contribute to u and v, because in rotated storage moving along x changes v.
  return uv0 + (quad.texCoord[1] - uv0) * s + (quad.texCoord[2] - uv0) * t;
}

Vertex2D makeVertex(const AffineTransform& transform, const Vec2& position, const Vec2& texCoord,
                    const Color4B& color) {
  Vec2 world = transform.apply(position);
  return Vertex2D{world.x, world.y, texCoord.x, texCoord.y, color};
}

}  // namespace eng
