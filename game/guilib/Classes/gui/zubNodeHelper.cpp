// Node helpers: creation with fallbacks, placement and cache cleanup.
#include "game/guilib/Classes/gui/zubNodeHelper.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/TextureCache.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "game/guilib/Classes/gui/zubHelper.h"
#include "game/guilib/Classes/gui/zubUiGlobalData.h"

namespace {

// Makes sprites and labels from names and the shared style, and places or scales nodes against a
// reference node or the window. Sprites take their frame from zub_GetSpriteFrame, which never
// gives null, so a missing image still leaves a frame to build on. Labels try a bitmap font first
// and go on to a system font when createBitmapLabel returns null. The centring functions share
// referenceSize, which puts the window's size in place of a null reference.
eng::Size referenceSize(eng::Node* reference) {
  return reference ? reference->getContentSize() : eng::Director::shared().getWinSize();
}

eng::Label* createBitmapLabel(const std::string& text, const zubUiGlobalData& style) {
  const std::string& font = style.fontName;
  // Returning null here sends zub_CreateLabel on to the system font. The ".fnt" may stand anywhere
  // in the name.
  if (font.size() <= 3 || font.find(".fnt") == std::string::npos) return nullptr;
  eng::Label* label = eng::Label::createWithBMFont(font, text);
  if (!label) return nullptr;
  label->setAlignment(eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP);
  // The label is scaled to reach the wanted size: a fontSize of 30 over a base of 20 gives a scale
  // of 1.5. Without a shared base size the label's own font size serves, and a base of 0 skips the
  // division.
  const float base = style.bmFontBaseSize > 0 ? style.bmFontBaseSize : label->getFontSize();
  if (base > 0) label->setScale(style.fontSize / base);
  label->setColor(style.textColor);
  return label;
}

}  // namespace

eng::Sprite* zub_CreateSprite(const std::string& name) {
  eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(zub_GetSpriteFrame(name));
  if (sprite) sprite->setName(name);
  return sprite;
}

eng::Scale9Sprite* zub_CreateScale9Sprite(const std::string& name, const eng::Size& size) {
  eng::Scale9Sprite* sprite = eng::Scale9Sprite::createWithSpriteFrame(zub_GetSpriteFrame(name));
  // A size with a side of 0 leaves the sprite's own size in place; zubNodeFrame uses this and sets
  // the size itself afterwards.
  if (sprite && size.width > 0 && size.height > 0) sprite->setPreferredSize(size);
  return sprite;
}

eng::Label* zub_CreateLabel(const std::string& text) {
  const zubUiGlobalData& style = *zubUiGlobalData::getInstance();
  if (eng::Label* label = createBitmapLabel(text, style)) return label;
  eng::Label* label = eng::Label::createWithSystemFont(text, style.fontName, style.fontSize);
  if (!label) {
    eng::log("zub_CreateLabel: no label for font '%s' at size %g", style.fontName.c_str(), double(style.fontSize));
    return nullptr;
  }
  label->setTextColor(eng::Color4B{style.textColor.r, style.textColor.g, style.textColor.b, 255});
  return label;
}

void zub_ToNodeCenter(eng::Node* node, eng::Node* reference) {
  if (!node) return;
  eng::Size size = referenceSize(reference);
  node->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void zub_ToNodeWidthCenter(eng::Node* node, eng::Node* reference) {
  if (!node) return;
  node->setPositionX(referenceSize(reference).width * 0.5f);
}

void zub_ToWinSize(eng::Node* node) {
  if (!node) return;
  const eng::Size& content = node->getContentSize();
  // The negated comparisons also refuse a NaN side, which a plain "<= 0" test would let through to
  // the divisions below.
  if (!(content.width > 0) || !(content.height > 0)) {
    eng::log("zub_ToWinSize: node '%s' has no size to scale", node->getName().c_str());
    return;
  }
  eng::Size window = eng::Director::shared().getWinSize();
  // A 100 x 50 node in a 400 x 300 window gets the scales 4 and 6, so its proportions change.
  node->setScale(window.width / content.width, window.height / content.height);
}

bool isVisibleInScene(const eng::Node* node) {
  if (!node) return false;
  for (const eng::Node* at = node; at; at = at->getParent())
    if (!at->isVisible()) return false;
  return true;
}

eng::Node* zub_CreateFlipSprite(const std::string& name, bool horizontal) {
  eng::Sprite* first = zub_CreateSprite(name);
  eng::Sprite* second = zub_CreateSprite(name);
  eng::Node* pair = eng::Node::create();
  eng::Node* wrapper = eng::Node::create();
  if (!first || !second || !pair || !wrapper) return nullptr;
  const eng::Size size = first->getContentSize();
  eng::Size total;
  if (horizontal) {
    first->setAnchorPoint(eng::Vec2(0, 0));
    second->setAnchorPoint(eng::Vec2(0, 0));
    second->setFlippedX(true);
    // With both anchors at the lower left, an image 50 wide fills 0 to 50 and its mirrored copy 50
    // to 100.
    second->setPosition(size.width, 0);
    total = eng::Size(size.width * 2, size.height);
  } else {
    first->setAnchorPoint(eng::Vec2(0.5f, 0));
    // The anchors alone place the copies: both stay at y 0, the first standing on it and the
    // second hanging from it, so an image 40 high spans -40 to 40.
    second->setAnchorPoint(eng::Vec2(0.5f, 1));
    second->setFlippedY(true);
    total = eng::Size(size.width, size.height * 2);
  }
  pair->addChild(first);
  pair->addChild(second);
  pair->setContentSize(total);
  wrapper->addChild(pair);
  wrapper->setContentSize(total);
  return wrapper;
}

void zub_RemoveTexture(const std::string& name, bool removeFrame) {
  if (removeFrame) eng::SpriteFrameCache::shared().removeSpriteFrameByName(name);
  eng::TextureCache::shared().removeTextureForKey(name);
}

// Kept on purpose for the whole run (never released), so no exit-time destructor reaches the engine.
eng::SpriteFrame* zub_EmptySpriteFrame() {
  static eng::Sprite* empty = [] {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(eng::SpriteFrame::createPlaceholder("", eng::Size()));
    // Without this retain the autoreleased sprite would be destroyed and the static pointer left
    // dangling.
    sprite->retain();
    return sprite;
  }();
  return empty->getSpriteFrame();
}
