// Scene: the root of a screen. Layer: a full-window node placed by its corner; LayerColor adds a flat colour.
#pragma once

#include "engine/core/Node.h"

namespace eng {

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;  // content size = the Director's window size
};

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;  // content size = the Director's window size, anchor ignored for position
};

class LayerColor : public Layer {
 public:
  static LayerColor* create(const Color4B& color);
  bool init() override;
  bool init(const Color4B& color);
  void draw(Renderer& renderer, const AffineTransform& transform) override;
};

}  // namespace eng
