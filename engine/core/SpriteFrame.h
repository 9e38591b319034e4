// A named rectangle of a texture (a sprite-sheet entry), and the process-wide cache of them by name.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace eng {

class Texture2D;

class SpriteFrame : public Ref {
 public:
  // rect: pixels in the texture (origin top left); offset: trimmed centre relative to the untrimmed one.
  static SpriteFrame* create(const std::string& name, Texture2D* texture, const Rect& rect, bool rotated,
                             const Vec2& offset, const Size& originalSize);
  // A frame without a texture, of the given size: what headless tests and missing art use.
  static SpriteFrame* createPlaceholder(const std::string& name, const Size& size);
  bool init(const std::string& name, Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
            const Size& originalSize);
  ~SpriteFrame() override;

  const std::string& getName() const { return name_; }
  Texture2D* getTexture() const { return texture_; }
  const Rect& getRect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  const Vec2& getOffset() const { return offset_; }
  const Size& getOriginalSize() const { return originalSize_; }

  // The frame's quad, unflipped, as the renderer computes it (engine/render/SpriteQuad). A frame does not
  // change once made, so this is worked out once and shared by every sprite that shows it.
  struct QuadCache {
    LocalQuad quad;
    bool filled = false;
  };
  QuadCache& getQuadCache() const { return quadCache_; }

 private:
  std::string name_;
  Texture2D* texture_ = nullptr;  // retained
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
  mutable QuadCache quadCache_;
};

class SpriteFrameCache {
 public:
  static SpriteFrameCache& shared();
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);  // retains; replaces a frame of that name
  // By view: frames are looked up by name every time a sprite is made.
  SpriteFrame* getSpriteFrameByName(std::string_view name) const;  // null when absent
  bool hasSpriteFrame(std::string_view name) const { return getSpriteFrameByName(name) != nullptr; }
  void removeSpriteFrameByName(const std::string& name);
  void removeAllSpriteFrames();
  size_t size() const { return frames_.size(); }
  ~SpriteFrameCache();

 private:
  std::map<std::string, SpriteFrame*, std::less<>> frames_;
};

}  // namespace eng
