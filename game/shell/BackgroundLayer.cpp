// The dialog veil: a stretched mask frame at 130/255 and a touch listener that claims everything.
#include "game/shell/BackgroundLayer.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/render/Scale9Sprite.h"
#include "game/guilib/Classes/gui/zubHelper.h"

namespace {

constexpr const char* kMaskFrame = "result_record_mask.png";
constexpr uint8_t kMaskOpacity = 130;

}  // namespace

BackgroundLayer* BackgroundLayer::create() { return eng::createAutoreleased<BackgroundLayer>(); }

// The veil sprite is optional, but the touch listener is added on either path, so a layer that
// initialises always blocks touches.
bool BackgroundLayer::init() {
  if (!eng::Layer::init()) return false;
  const eng::Size window = eng::Director::shared().getWinSize();
  eng::SpriteFrame* mask = zub_GetSpriteFrame(kMaskFrame);
  const eng::Size maskSize = mask->getOriginalSize();
  // Without the frame the veil is invisible but still stops touches.
  if (maskSize.width > 0 && maskSize.height > 0) {
    if (auto* veil = eng::Scale9Sprite::createWithSpriteFrame(mask, eng::Rect(2, 2, 2, 2))) {
      veil->setPreferredSize(window);
      veil->setPosition(window.width / 2, window.height / 2);
      veil->setOpacity(kMaskOpacity);
      addChild(veil);
    }
  }
  addSwallowTouches(false);
  return true;
}

BackgroundLayer::~BackgroundLayer() {
  // The listeners' callbacks capture this, so they must leave the dispatcher before the layer is
  // gone.
  eng::Director::shared().getEventDispatcher().removeEventListenersForTarget(this);
}

// The argument only sets what getSwallowFlag reports; the listener swallows touches either way,
// which is why init can pass false and still block them. Each call adds another listener and
// leaves the earlier ones in place.
void BackgroundLayer::addSwallowTouches(bool swallow) {
  swallowFlag = swallow;
  auto* listener = eng::EventListenerTouchOneByOne::create();
  if (!listener) return;
  listener->setSwallowTouches(true);
  // Takes over the current state, so a listener added after setClaimsTouches(false) starts
  // disabled like the others.
  listener->setEnabled(claimsTouches);
  // Kept so that setClaimsTouches can reach each listener later.
  listeners.emplace_back(listener);
  // The layer's size is read at each touch, so the claimed area follows a later resize. Returning
  // true claims the touch; a point outside the layer is left to others.
  listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
    const eng::Vec2 point = convertTouchToNodeSpace(touch);
    const eng::Size& size = getContentSize();
    return eng::Rect(0, 0, size.width, size.height).containsPoint(point);
  };
  eng::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

// The flag is stored as well as applied, because listeners added later start from it.
void BackgroundLayer::setClaimsTouches(bool claims) {
  claimsTouches = claims;
  for (const eng::RefPtr<eng::EventListener>& listener : listeners) listener->setEnabled(claims);
}

// A second sprite does not remove the first: both stay children, while getBgSprite and
// setBgSpriteScale then refer to the newer one.
void BackgroundLayer::addBgSprite(eng::Sprite* sprite) {
  if (!sprite) return;
  bgSprite = sprite;
  const eng::Size& size = getContentSize();
  sprite->setPosition(size.width / 2, size.height / 2);
  addChild(sprite);
}

// A sprite that could not be created arrives as null and is ignored, so the earlier background
// stays current.
void BackgroundLayer::addBgSpriteByFile(const std::string& file) { addBgSprite(eng::Sprite::create(file)); }

void BackgroundLayer::addBgSpriteByFrameName(const std::string& frameName) {
  addBgSprite(eng::Sprite::createWithSpriteFrameName(frameName));
}

// Has no effect before a sprite is added, and the scale is not remembered for one added later.
void BackgroundLayer::setBgSpriteScale(float scale) {
  if (bgSprite) bgSprite->setScale(scale);
}

void BackgroundLayer::setColor4B(const eng::Color4B& color) {
  setColor(eng::Color3B{color.r, color.g, color.b});
  setOpacity(color.a);
}
