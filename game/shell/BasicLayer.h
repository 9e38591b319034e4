// The base of every screen and dialog: a full-window layer that knows the window's size in design units
// and places nodes as fractions of it.
#pragma once

#include "engine/core/Scene.h"

namespace eng {
class Label;
}

class BasicLayer : public eng::Layer {
 public:
  ~BasicLayer() override = default;
  bool init() override;

  // (w * px, h * py) of the node's content size, or of the window when `node` is null.
  eng::Vec2 perVec2(float px, float py, const eng::Node* node = nullptr) const;
  static eng::Vec2 perVec2(float px, float py, const eng::Size& size);

  const eng::Size& getWinSize() const { return winSize; }
  const eng::Vec2& getCenterPoint() const { return centerPoint; }
  // Puts the label at `scale`, or smaller when it would then be wider than `maxWidth` (in its parent's
  // space), so a long number stays inside its panel.
  static void fitLabelWidth(eng::Label* label, float scale, float maxWidth);
  // The scale of one backdrop half of `half` size: `fitted` (the image's height fitted to the window) or
  // larger where the two halves would otherwise not cover the window plus `margin` on every side.
  static float backdropScale(const eng::Size& half, const eng::Size& window, float fitted, float margin);

 protected:
  // The screens' backdrop: one image fills the right half, its mirror the left; both grow with the window.
  // `margin` is how far the screen may be jolted off its place: the backdrop covers that much more on
  // every side, so no bare edge shows while it shakes.
  void addWindowBackground(float margin = 0);

  // A screen's repeating decorations must not keep running once it is gone, in the node or any child.
  static void stopSubtreeActions(eng::Node* node);

  eng::Size winSize;
  eng::Vec2 centerPoint;
  float winWidth = 0;
  float winHeight = 0;
};
