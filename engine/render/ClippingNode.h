// A node whose children show only inside (or, inverted, only outside) the shape of its stencil node.
// The stencil is drawn in this node's space but never shown; it is kept, not a child.
#pragma once

#include "engine/core/Node.h"

namespace eng {

class ClippingNode : public Node {
 public:
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);
  ~ClippingNode() override;
  bool init() override;
  bool init(Node* stencil);

  void setStencil(Node* stencil);
  Node* getStencil() const { return stencil_; }
  // Pixels of the stencil count where their alpha is above the threshold. 1 (the default) uses the
  // stencil's bare geometry, transparent parts included.
  void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
  float getAlphaThreshold() const { return alphaThreshold_; }
  void setInverted(bool inverted) { inverted_ = inverted; }
  bool isInverted() const { return inverted_; }
  // The stencil is one opaque rectangle (a plain fill): children are cut at the edges of its content box
  // instead, which shows the same pixels without a mask pass or draw calls of its own. Not inverted only.
  void setStencilIsRectangle(bool rectangle) { stencilIsRectangle_ = rectangle; }
  bool isStencilRectangle() const { return stencilIsRectangle_; }

  // The stencil runs with this node, so its actions and timers play too.
  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

 private:
  Node* stencil_ = nullptr;  // retained
  float alphaThreshold_ = 1;
  bool inverted_ = false;
  bool stencilIsRectangle_ = false;
};

}  // namespace eng
