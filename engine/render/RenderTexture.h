// An offscreen render target as a node: draw any subtree into it, show it like a sprite, save it as PNG.
// With a renderer that cannot draw offscreen (headless) it is created empty and saving fails.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

namespace eng {

class Sprite;
class Texture2D;

class RenderTexture : public Node {
 public:
  // Colour with alpha, 24-bit depth and 8-bit stencil, the size in pixels, from the Director's renderer.
  static RenderTexture* create(int pixelsWide, int pixelsHigh);
  ~RenderTexture() override;
  bool init(int pixelsWide, int pixelsHigh);

  // Draws into the target until end(); the first form clears to transparent. Between them, world
  // coordinates are the target's pixels (origin bottom left). False when there is no target.
  bool begin();
  bool beginWithClear(const Color4B& clearColor);
  bool beginKeepingContent();
  void end();
  // Draws `node` as if its parent's space were the target's pixels.
  void drawNode(Node* node);
  // Draws `node` so that its own content rectangle fills the target from the origin.
  void drawNodeContent(Node* node);

  // The pixels as an ordinary image (straight alpha, top row first); empty when there is no target.
  std::vector<uint8_t> readPixels() const;
  // Saves as PNG under the writable directory. The name must be a plain relative path (no "..", not
  // absolute). `done` runs with the full path once the file is written; false when nothing was written.
  bool saveToFile(const std::string& fileName,
                  const std::function<void(RenderTexture*, const std::string&)>& done = nullptr);
  bool saveToPath(const std::string& fullPath) const;

  Texture2D* getTexture() const { return texture_; }
  // The child that shows the target's content (flipped, as offscreen pixels are stored bottom up).
  Sprite* getSprite() const { return sprite_; }
  int getPixelsWide() const { return pixelsWide_; }
  int getPixelsHigh() const { return pixelsHigh_; }

 private:
  bool beginWith(const Color4B* clearColor);

  Texture2D* texture_ = nullptr;  // retained
  Sprite* sprite_ = nullptr;      // a child
  int pixelsWide_ = 0, pixelsHigh_ = 0;
  bool drawing_ = false;
};

}  // namespace eng
