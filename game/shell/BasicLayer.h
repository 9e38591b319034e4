// The base of every screen and dialog: a full-window layer that knows the window's size in design units
// and places nodes as fractions of it.
#pragma once

#include "engine/core/Scene.h"

class BasicLayer : public eng::Layer {
 public:
  ~BasicLayer() override = default;
  bool init() override;

  // (w * px, h * py) of the node's content size, or of the window when `node` is null.
  eng::Vec2 perVec2(float px, float py, const eng::Node* node = nullptr) const;
  static eng::Vec2 perVec2(float px, float py, const eng::Size& size);

  const eng::Size& getWinSize() const { return winSize; }
  const eng::Vec2& getCenterPoint() const { return centerPoint; }

 protected:
  // The screens' backdrop: one image fills the right half, its mirror the left; both grow with the window.
  void addWindowBackground();
  // A screen's repeating decorations must not keep running once it is gone, in the node or any child.
  static void stopSubtreeActions(eng::Node* node);

  eng::Size winSize;
  eng::Vec2 centerPoint;
  float winWidth = 0;
  float winHeight = 0;
};
