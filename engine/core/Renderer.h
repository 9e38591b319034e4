// What the node tree draws into. Nodes hand themselves to the renderer; a backend turns them into batched
// geometry. The null renderer only keeps the draw order, so tests can check it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Sprite.h"

namespace eng {

class Node;
class Texture2D;

// One corner of a drawn triangle: world position in design units, texture coordinate (0..1, v = 0 at the
// top row of the image), colour already multiplied by its alpha.
struct Vertex2D {
  float x = 0, y = 0;
  float u = 0, v = 0;
  Color4B color;
};

// What a run of triangles shares. Consecutive draws with equal state become one draw call.
struct DrawState {
  const Texture2D* texture = nullptr;      // null: flat colour
  const ShaderProgram* program = nullptr;  // null: the standard sprite program
  BlendFunc blend;
  bool operator==(const DrawState& o) const {
    return texture == o.texture && program == o.program && blend == o.blend;
  }
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void beginFrame() {}
  virtual void endFrame() {}
  // Every node that draws reports itself here, in draw order (the default implementations below do it).
  virtual void noteDrawn(const Node* node) {}
  // A sprite's frame (or texture) as a quad with the sprite's displayed colour and opacity.
  virtual void drawSprite(const Sprite& sprite, const AffineTransform& transform);
  // A flat rectangle (0, 0, size) in node space (colour layers).
  virtual void drawColorRect(const Node& node, const Size& size, const Color4B& color,
                             const AffineTransform& transform);
  // Indexed triangles already in world space (nine-slice sprites, progress timers).
  virtual void drawTriangles(const Node& node, const DrawState& state, const Vertex2D* vertices,
                             size_t vertexCount, const uint16_t* indices, size_t indexCount);
  // Quads already in world space, four vertices each: bottom-left, bottom-right, top-left, top-right
  // (particles). Cheaper than drawTriangles: the quads' indices are known.
  virtual void drawQuads(const Node& node, const DrawState& state, const Vertex2D* vertices, size_t quadCount);
  // Draw calls issued since beginFrame (the whole last frame once endFrame has run).
  virtual int getDrawCallCount() const { return 0; }

  // Clipping, nestable: what is drawn between beginClip and beginClipContent only shapes the mask (pixels
  // whose alpha is above the threshold count; a threshold of 1 or more uses the bare geometry); what is
  // drawn from beginClipContent to endClip shows only inside the mask, or only outside it when inverted.
  virtual void beginClip(float alphaThreshold, bool inverted) {}
  virtual void beginClipContent() {}
  virtual void endClip() {}
  // Clipping by geometry, nestable: what is drawn until endGeometryClip shows only inside the convex quad
  // `corners` (world space, in order around it). Triangles are cut at its edges, so it takes no mask and no
  // extra draw call; for clips whose mask is a plain opaque rectangle.
  virtual void beginGeometryClip(const Vec2 (&corners)[4]) {}
  virtual void endGeometryClip() {}

  // Render targets: an offscreen colour buffer with depth and stencil, as a texture. Null when this
  // renderer cannot draw offscreen (the null renderer). Between begin and end, world coordinates are the
  // target's pixels, origin bottom left. clearColor null keeps what the target held.
  virtual Texture2D* createRenderTarget(int pixelsWide, int pixelsHigh) { return nullptr; }
  virtual bool beginRenderTarget(Texture2D* target, const Color4B* clearColor) { return false; }
  virtual void endRenderTarget() {}
  // The target's pixels, RGBA with premultiplied alpha, top row first.
  virtual bool readRenderTarget(Texture2D* target, std::vector<uint8_t>& rgba) { return false; }

  // A texture holding the given pixels (RGBA, premultiplied alpha, top row first), for images made at run
  // time such as rasterised text. Autoreleased; null when this renderer does not draw (the null renderer).
  virtual Texture2D* createTexture(int pixelsWide, int pixelsHigh, const uint8_t* rgba) { return nullptr; }

  // Makes a program ready to draw with (compiles it); false when it cannot be used. Renderers that do not
  // draw accept every program.
  virtual bool prepareProgram(ShaderProgram& program) { return true; }
  // Gets the backend ready to draw with `state` before the frame that first needs it. A software GPU builds
  // the pixel code for each new combination of program, texture and blend the first time it draws with
  // it, which would otherwise fall in that frame (a burst's, say). Call it while loading.
  virtual void prepareDrawState(const DrawState& state) {}
};

class NullRenderer : public Renderer {
 public:
  void beginFrame() override { drawn_.clear(); }
  void noteDrawn(const Node* node) override { drawn_.push_back(node); }
  const std::vector<const Node*>& drawnNodes() const { return drawn_; }

 private:
  std::vector<const Node*> drawn_;
};

}  // namespace eng
