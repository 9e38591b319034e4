// Window metrics for the screens, taken when the layer is initialised, and the backdrop they share.
#include "game/shell/BasicLayer.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/shell/GameConfig.h"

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

void BasicLayer::stopSubtreeActions(eng::Node* node) {
  node->stopAllActions();
  for (eng::Node* child : node->getChildren()) stopSubtreeActions(child);
}

eng::Vec2 BasicLayer::perVec2(float px, float py, const eng::Size& size) {
  return eng::Vec2(size.width * px, size.height * py);
}

void BasicLayer::fitLabelWidth(eng::Label* label, float scale, float maxWidth) {
  if (!label) return;
  const float width = label->getContentSize().width;
  label->setScale(width * scale > maxWidth && width > 0 ? maxWidth / width : scale);
}

float BasicLayer::backdropScale(const eng::Size& half, const eng::Size& window, float fitted, float margin) {
  if (half.width <= 0 || half.height <= 0) return fitted;
  // Each half reaches from the centre line to one side, and half its height above and below the centre.
  const float acrossScale = (window.width / 2 + margin) / half.width;
  const float upScale = (window.height / 2 + margin) / (half.height / 2);
  return std::max({fitted, acrossScale, upScale});
}

void BasicLayer::addWindowBackground(float margin) {
  for (bool mirrored : {false, true}) {
    auto* half = eng::Sprite::create("img/loading/loading_layer_bg.jpg");
    if (!half) continue;
    const float height = half->getContentSize().height;
    const float fit = height > 0 ? 1280 / height : 1.0f;
    half->setScale(backdropScale(half->getContentSize(), winSize, fit * GameConfig::getInstance()->getMaxScale(), margin));
    half->setAnchorPoint(mirrored ? eng::Vec2(0, 0.5f) : eng::Vec2(1, 0.5f));
    half->setFlippedX(mirrored);
    half->setPosition(centerPoint);
    half->setBlendFunc(eng::BlendFunc::opaque());  // a photo without transparency: replacing is cheaper than blending
    addChild(half);
  }
}
