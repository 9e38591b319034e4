// A nine-slice sprite: the frame is cut by its cap insets into corners that keep their size, edges that
// stretch one way and a centre that stretches both ways, so a small frame can fill any preferred size.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"

namespace eng {

class SpriteFrame;

class Scale9Sprite : public Node {
 public:
  // Cap insets are the stretchable centre rectangle in frame pixels, origin at the frame's top-left
  // corner. An empty rectangle stands for the middle third each way.
  static Scale9Sprite* create();
  static Scale9Sprite* create(const std::string& imageFile, const Rect& capInsets = Rect());
  // A missing frame gives an empty nine-slice sprite (it draws nothing), as with plain sprites.
  static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets = Rect());
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());

  Scale9Sprite();
  ~Scale9Sprite() override;
  bool init() override;
  bool init(SpriteFrame* frame, const Rect& capInsets);

  // Keeps the preferred size when one was set, else takes the frame's size.
  void setSpriteFrame(SpriteFrame* frame);
  SpriteFrame* getSpriteFrame() const { return frame_; }
  const std::string& getSpriteFrameName() const { return frameName_; }

  void setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }
  const Rect& getCapInsets() const { return capInsets_; }
  // The preferred size is the content size.
  void setPreferredSize(const Size& size);
  const Size& getPreferredSize() const { return getContentSize(); }
  void setContentSize(const Size& size) override;
  Size getOriginalSize() const;

  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  const BlendFunc& getBlendFunc() const { return blend_; }
  void setShaderProgram(ShaderProgram* program) { program_.reset(program); }

  // One cell of the grid: where it lies in node space and which part of the untrimmed frame it shows
  // (pixels, origin top left). Cells of zero size are left out.
  struct Slice {
    Rect local;
    Rect source;
  };
  std::vector<Slice> computeSlices() const;
  // The same into `slices`, reusing its storage.
  void computeSlicesInto(std::vector<Slice>& slices) const;

  void draw(Renderer& renderer, const AffineTransform& transform) override;

 private:
  SpriteFrame* frame_ = nullptr;  // retained
  std::string frameName_;
  Rect capInsets_;
  bool preferredSizeSet_ = false;
  BlendFunc blend_;
  RefPtr<ShaderProgram> program_;
};

}  // namespace eng
