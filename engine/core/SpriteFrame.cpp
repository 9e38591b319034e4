// Sprite frames and the process-wide frame cache.
#include "engine/core/SpriteFrame.h"

#include "engine/core/Log.h"
#include "engine/core/Texture2D.h"

namespace eng {

// Describes pictures within textures and maps names to them for the whole process. A frame holds a
// reference to its texture, if it has one, and the cache holds one to each frame it lists, so a
// frame taken out of the cache lives on while a sprite retains it. The cache key is given
// separately and need not match the frame's own name.
SpriteFrame* SpriteFrame::create(const std::string& name, Texture2D* texture, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
  return createAutoreleased<SpriteFrame>(name, texture, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::createPlaceholder(const std::string& name, const Size& size) {
  return create(name, nullptr, Rect(Vec2(), size), false, Vec2(), size);
}

bool SpriteFrame::init(const std::string& name, Texture2D* texture, const Rect& rect, bool rotated,
                       const Vec2& offset, const Size& originalSize) {
  name_ = name;
  if (texture) texture->retain();
  texture_ = texture;
  rect_ = rect;
  rotated_ = rotated;
  offset_ = offset;
  originalSize_ = originalSize;
  return true;
}

SpriteFrame::~SpriteFrame() {
  if (texture_) texture_->release();
}

SpriteFrameCache& SpriteFrameCache::shared() {
  static SpriteFrameCache cache;
  return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame || name.empty()) {
    log("SpriteFrameCache: frame '%s' not added (null frame or empty name)", name.c_str());
    return;
  }
  frame->retain();  // before releasing the old one, which may be the same frame
  // When the name is taken, try_emplace leaves the old entry as it was, so its frame can still be
  // released before being replaced.
  auto [it, inserted] = frames_.try_emplace(name, frame);
  if (!inserted) {
    it->second->release();
    it->second = frame;
  }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(std::string_view name) const {
  auto it = frames_.find(name);
  // The cache's reference is not passed on: a caller that keeps the frame must retain it.
  return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  auto it = frames_.find(name);
  if (it == frames_.end()) return;
  SpriteFrame* frame = it->second;
  frames_.erase(it);
  frame->release();
}

void SpriteFrameCache::removeAllSpriteFrames() {
  std::map<std::string, SpriteFrame*, std::less<>> frames;
  // Emptied first, so code run by a frame's destruction finds an empty cache, not pointers already
  // released.
  frames.swap(frames_);
  for (auto& entry : frames) entry.second->release();
}

SpriteFrameCache::~SpriteFrameCache() { removeAllSpriteFrames(); }

}  // namespace eng
