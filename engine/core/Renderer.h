// What the node tree draws into. Nodes hand themselves to the renderer; a backend turns them into batched
// geometry. The null renderer only keeps the draw order, so tests can check it.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace eng {

class Node;
class Sprite;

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
  virtual int getDrawCallCount() const { return 0; }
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
