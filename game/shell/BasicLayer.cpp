// Window metrics for the screens, taken when the layer is initialised.
#include "game/shell/BasicLayer.h"

#include "engine/core/Director.h"

bool BasicLayer::init() {
  if (!eng::Layer::init()) return false;
  winSize = eng::Director::shared().getWinSize();
  winWidth = winSize.width;
  winHeight = winSize.height;
  centerPoint = eng::Vec2(winWidth / 2, winHeight / 2);
  return true;
}

eng::Vec2 BasicLayer::perVec2(float px, float py, const eng::Node* node) const {
  return perVec2(px, py, node ? node->getContentSize() : winSize);
}

eng::Vec2 BasicLayer::perVec2(float px, float py, const eng::Size& size) {
  return eng::Vec2(size.width * px, size.height * py);
}
