// A node that shows one sprite frame. A missing frame gives an empty sprite that still remembers the name asked for.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Node.h"

namespace eng {

class SpriteFrame;
class Texture2D;

struct BlendFunc {
  uint32_t src = 1;       // ONE: textures are premultiplied
  uint32_t dst = 0x0303;  // ONE_MINUS_SRC_ALPHA
  static constexpr BlendFunc alphaPremultiplied() { return {1, 0x0303}; }
  static constexpr BlendFunc additive() { return {0x0302, 1}; }  // SRC_ALPHA, ONE
  // ONE, ZERO: replaces what lies below; the renderer then draws without blending (opaque backgrounds).
  static constexpr BlendFunc opaque() { return {1, 0}; }
  constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
};

// A shader program a sprite can be drawn with instead of the default one. The core only holds it;
// engine/render's GLProgram is the one kind there is, and the render backend compiles it.
class ShaderProgram : public Ref {
 protected:
  ShaderProgram() = default;
};

class Sprite : public Node {
 public:
  static Sprite* create();                                    // empty sprite
  static Sprite* create(const std::string& imageFile);        // whole image through the texture loader
  static Sprite* createWithSpriteFrameName(std::string_view frameName);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  static Sprite* createWithTexture(Texture2D* texture);

  Sprite();
  ~Sprite() override;
  bool init() override;
  bool initWithFile(const std::string& imageFile);
  bool initWithSpriteFrameName(std::string_view frameName);
  bool initWithSpriteFrame(SpriteFrame* frame);
  bool initWithTexture(Texture2D* texture);

  // Looks the frame up in the frame cache; when absent the sprite shows nothing (size 0) and logs once.
  void setSpriteFrame(std::string_view frameName);
  void setSpriteFrame(SpriteFrame* frame);
  SpriteFrame* getSpriteFrame() const { return frame_; }
  // Shows the whole texture (content size = its size), dropping any frame.
  void setTexture(Texture2D* texture);
  // The name last asked for (frame name or image file), whether or not it was found.
  const std::string& getSpriteFrameName() const { return frameName_.get(); }
  Texture2D* getTexture() const;

  void setFlippedX(bool flipped) { flippedX_ = flipped; }
  void setFlippedY(bool flipped) { flippedY_ = flipped; }
  bool isFlippedX() const { return flippedX_; }
  bool isFlippedY() const { return flippedY_; }
  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& getBlendFunc() const { return blend_; }
  // Null (the default) draws with the standard sprite program; the sprite keeps a reference.
  void setShaderProgram(ShaderProgram* program) { program_.reset(program); }
  ShaderProgram* getShaderProgram() const { return program_.get(); }

  void draw(Renderer& renderer, const AffineTransform& transform) override;
  void resetForReuse() override;  // no frame, no texture: set one after

 protected:
  SpriteFrame* frame_ = nullptr;  // retained
  Texture2D* texture_ = nullptr;  // retained when shown without a frame
  // The frame's own name while the sprite shows a frame by that name (the frame is retained, so the name
  // lives as long as it is used): a sprite made by the dozen every move costs no copy of its name.
  class FrameName {
   public:
    FrameName& operator=(std::string_view name) {
      shared_ = nullptr;
      own_.assign(name);
      return *this;
    }
    void share(const std::string& framesOwn) { shared_ = &framesOwn; }
    void keepCopy() {  // before the frame goes
      if (shared_) own_ = *shared_;
      shared_ = nullptr;
    }
    void clear() {
      shared_ = nullptr;
      own_.clear();
    }
    const std::string& get() const { return shared_ ? *shared_ : own_; }

   private:
    const std::string* shared_ = nullptr;
    std::string own_;
  };
  FrameName frameName_;
  bool flippedX_ = false, flippedY_ = false;
  BlendFunc blend_;
  RefPtr<ShaderProgram> program_;
};

}  // namespace eng
