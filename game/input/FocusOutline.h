// The focus ring's shape: a band of even thickness around a control, a circle around a round button and a
// rectangle with rounded corners around any other, drawn as one strip of flat-coloured triangles.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

class FocusOutline : public eng::Node {
 public:
  static FocusOutline* create(const eng::Color4B& colour, float thickness);
  bool init(const eng::Color4B& colour, float thickness);

  // Puts the band `gap` outside `around` (in this node's space).
  void surround(const eng::Rect& around, float gap);
  // The band's inner edge, a closed contour: where a test can see the shape.
  const std::vector<eng::Vec2>& innerEdge() const { return inner_; }
  const std::vector<eng::Vec2>& outerEdge() const { return outer_; }

  void draw(eng::Renderer& renderer, const eng::AffineTransform& transform) override;

 private:
  eng::Color4B colour_;
  float thickness_ = 0;
  std::vector<eng::Vec2> inner_, outer_;
};
