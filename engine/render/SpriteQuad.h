// The geometry every textured node shares: a frame's quad in node space with its texture coordinates.
#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Renderer.h"

namespace eng {

class Sprite;
class SpriteFrame;
class Texture2D;

// Where a page rectangle lies inside its untrimmed frame, and how it is stored in the page.
struct FrameGeometry {
  Size pageSize;       // texture size in pixels
  Rect rect;           // in the page, pixels, origin top left; unrotated width and height
  bool rotated = false;  // stored turned 90 degrees clockwise
  Vec2 offset;         // trimmed centre relative to the untrimmed centre, y up
  Size originalSize;   // untrimmed size = the node's content size

  static FrameGeometry of(const SpriteFrame& frame);
  static FrameGeometry ofTexture(const Texture2D& texture);
  // The trimmed rectangle in node space (origin bottom left of the untrimmed frame).
  Rect trimmedRect() const;
  // Texture coordinate of a point of the untrimmed frame given in pixels from its top-left corner.
  Vec2 texCoordAt(float frameX, float frameY) const;
};

LocalQuad frameQuad(const FrameGeometry& frame, bool flippedX, bool flippedY);
// False when the sprite shows nothing (no frame, no texture, or a zero size).
bool spriteQuad(const Sprite& sprite, LocalQuad& quad);

// The displayed colour with the displayed opacity, multiplied through as premultiplied textures expect.
Color4B premultipliedColor(const Color3B& color, uint8_t opacity);

// Maps a point of node space inside a quad to its texture coordinate (the quad is axis-aligned, so the
// mapping is affine and exact).
Vec2 texCoordInQuad(const LocalQuad& quad, const Vec2& point);

Vertex2D makeVertex(const AffineTransform& transform, const Vec2& position, const Vec2& texCoord,
                    const Color4B& color);

}  // namespace eng
