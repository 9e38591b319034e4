// Sprites: a node showing one frame or a whole texture; a missing frame gives an empty, named sprite.
#include "engine/core/Sprite.h"

#include "engine/core/Log.h"
#include "engine/core/Renderer.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

namespace eng {

// Builds sprites and keeps the picture shown, the name and the content size in step. Most
// factories allocate, run the matching init, then autorelease the sprite, or delete it and return
// null when init refuses. The inits reject an empty name or null pointer, then pass the picture to
// setSpriteFrame or setTexture. Those two retain the new picture and release the other kind, so
// they never leave a frame and a bare texture held together.
Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& imageFile) {
  // A failed allocation gives null here instead of throwing, and delete accepts null, so one exit
  // serves both failures.
  Sprite* sprite = new (std::nothrow) Sprite();
  if (sprite && sprite->initWithFile(imageFile)) {
    sprite->autorelease();
    return sprite;
  }
  delete sprite;
  return nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(std::string_view frameName) {
  Sprite* sprite = new (std::nothrow) Sprite();
  if (sprite && sprite->initWithSpriteFrameName(frameName)) {
    sprite->autorelease();
    return sprite;
  }
  delete sprite;
  return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  Sprite* sprite = new (std::nothrow) Sprite();
  if (sprite && sprite->initWithSpriteFrame(frame)) {
    sprite->autorelease();
    return sprite;
  }
  delete sprite;
  return nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  Sprite* sprite = new (std::nothrow) Sprite();
  if (sprite && sprite->initWithTexture(texture)) {
    sprite->autorelease();
    return sprite;
  }
  delete sprite;
  return nullptr;
}

Sprite::Sprite() {
  anchorPoint_ = Vec2(0.5f, 0.5f);
  cascadeOpacity_ = true;
  cascadeColor_ = true;
}

void Sprite::resetForReuse() {
  Node::resetForReuse();
  anchorPoint_ = Vec2(0.5f, 0.5f);
  cascadeOpacity_ = true;
  cascadeColor_ = true;
  // Releases a bare texture as well as a frame, and leaves the name empty and the content size
  // zero.
  setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
  flippedX_ = flippedY_ = false;
  blend_ = BlendFunc();
  program_.reset();
}

Sprite::~Sprite() {
  if (frame_) frame_->release();
  if (texture_) texture_->release();
}

bool Sprite::init() { return Node::init(); }

// Headless runs have no texture loader: the sprite is empty but keeps the file as its name.
bool Sprite::initWithFile(const std::string& imageFile) {
  if (imageFile.empty()) {
    log("Sprite: empty image file name");
    return false;
  }
  if (!init()) return false;
  if (Texture2D* texture = TextureCache::shared().addImage(imageFile)) setTexture(texture);
  // Set after setTexture, which leaves the name's text alone, and also when no texture came back:
  // a failed load still returns true.
  frameName_ = imageFile;
  return true;
}

bool Sprite::initWithSpriteFrameName(std::string_view frameName) {
  if (frameName.empty()) {
    log("Sprite: empty sprite frame name");
    return false;
  }
  if (!init()) return false;
  setSpriteFrame(frameName);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    log("Sprite: null sprite frame");
    return false;
  }
  if (!init()) return false;
  setSpriteFrame(frame);
  return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
  if (!texture) {
    log("Sprite: null texture");
    return false;
  }
  if (!init()) return false;
  setTexture(texture);
  frameName_ = texture->getPath();
  return true;
}

void Sprite::setSpriteFrame(std::string_view frameName) {
  SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(frameName);
  if (!frame) log("Sprite: no sprite frame named '%.*s'", int(frameName.size()), frameName.data());
  setSpriteFrame(frame);
  // Must follow the call above, which takes over the frame's own name. A frame named "a" but
  // cached under "b" would otherwise answer "a" after being asked for as "b".
  if (!frame || frame->getName() != frameName) frameName_ = frameName;  // missing, or found by another name
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  // Retained before the old one goes: if both are the same frame with a single reference,
  // releasing first would destroy it.
  if (frame) frame->retain();
  if (frame_) frame_->release();
  frame_ = frame;
  if (texture_) {
    texture_->release();
    texture_ = nullptr;
  }
  if (frame) {
    frameName_.share(frame->getName());
  } else {
    frameName_.clear();
  }
  setContentSize(frame ? frame->getOriginalSize() : Size());
}

// Shows the whole texture, dropping any frame.
void Sprite::setTexture(Texture2D* texture) {
  if (texture) texture->retain();
  if (texture_) texture_->release();
  texture_ = texture;
  if (frame_) {
    // The name may still point into the frame, so it is copied before the release can destroy that
    // string.
    frameName_.keepCopy();  // the name stays what it was
    frame_->release();
    frame_ = nullptr;
  }
  setContentSize(texture ? texture->getContentSize() : Size());
}

Texture2D* Sprite::getTexture() const { return frame_ ? frame_->getTexture() : texture_; }

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) { renderer.drawSprite(*this, transform); }

}  // namespace eng
