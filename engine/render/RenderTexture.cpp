// Render targets through the Director's renderer.
#include "engine/render/RenderTexture.h"

#include "engine/core/Director.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Renderer.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/render/PngFile.h"

namespace eng {

namespace {

// Draws nodes into an offscreen texture, shows that texture through a child sprite, and reads it
// back or saves it as a PNG. Drawing takes place between a begin call and end(), tracked by one
// flag: without a successful begin, the draw calls and end() do nothing. Saving runs from the file
// name check through reading the pixels and undoing premultiplied alpha to the PNG writer.
bool isPlainRelativePath(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  size_t start = 0;
  // The test includes start == size so that a trailing slash is caught: in "a/" the second round
  // starts at 2 and finds an empty part. For "shots/a.png" start ends at 12, past the length of
  // 11.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

RenderTexture* RenderTexture::create(int pixelsWide, int pixelsHigh) {
  return createAutoreleased<RenderTexture>(pixelsWide, pixelsHigh);
}

RenderTexture::~RenderTexture() {
  if (texture_) texture_->release();
}

bool RenderTexture::init(int pixelsWide, int pixelsHigh) {
  if (!Node::init()) return false;
  if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > 8192 || pixelsHigh > 8192) {
    log("RenderTexture: bad size %dx%d", pixelsWide, pixelsHigh);
    return false;
  }
  pixelsWide_ = pixelsWide;
  pixelsHigh_ = pixelsHigh;
  setContentSize(Size(float(pixelsWide), float(pixelsHigh)));
  texture_ = Director::shared().getRenderer().createRenderTarget(pixelsWide, pixelsHigh);
  // This counts as success, so the node still has its size; begin() then returns false and
  // readPixels() returns nothing.
  if (!texture_) return true;  // headless: an empty target
  texture_->retain();
  sprite_ = Sprite::createWithTexture(texture_);
  if (sprite_) {
    sprite_->setFlippedY(true);
    sprite_->setAnchorPoint(Vec2(0, 0));
    addChild(sprite_);
  }
  return true;
}

bool RenderTexture::begin() {
  Color4B transparent{0, 0, 0, 0};
  return beginWith(&transparent);
}

bool RenderTexture::beginWithClear(const Color4B& clearColor) { return beginWith(&clearColor); }

bool RenderTexture::beginKeepingContent() { return beginWith(nullptr); }

// A null colour keeps what the target holds. Otherwise the pointer refers to a value owned by the
// caller, good only for the length of this call. A second begin before end() is refused.
bool RenderTexture::beginWith(const Color4B* clearColor) {
  if (!texture_ || drawing_) return false;
  drawing_ = Director::shared().getRenderer().beginRenderTarget(texture_, clearColor);
  return drawing_;
}

void RenderTexture::end() {
  if (!drawing_) return;
  Director::shared().getRenderer().endRenderTarget();
  drawing_ = false;
}

void RenderTexture::drawNode(Node* node) {
  if (node && drawing_) node->visit(Director::shared().getRenderer(), AffineTransform::identity());
}

void RenderTexture::drawNodeContent(Node* node) {
  // Visiting applies the node's own transform to the one passed in, so passing its inverse cancels
  // it: a node placed at (300, 200) is drawn with its origin at (0, 0).
  if (node && drawing_) node->visit(Director::shared().getRenderer(), node->getNodeToParentTransform().inverse());
}

std::vector<uint8_t> RenderTexture::readPixels() const {
  std::vector<uint8_t> rgba;
  if (!texture_ || !Director::shared().getRenderer().readRenderTarget(texture_, rgba)) return {};
  unpremultiplyAlpha(rgba);
  return rgba;
}

bool RenderTexture::saveToPath(const std::string& fullPath) const {
  std::vector<uint8_t> rgba = readPixels();
  if (rgba.empty()) {
    log("RenderTexture: nothing to save to '%s' (no offscreen target)", fullPath.c_str());
    return false;
  }
  return writePng(fullPath, pixelsWide_, pixelsHigh_, rgba);
}

bool RenderTexture::saveToFile(const std::string& fileName,
                               const std::function<void(RenderTexture*, const std::string&)>& done) {
  if (!isPlainRelativePath(fileName)) {
    log("RenderTexture: '%s' is not a plain relative file name; not saved", fileName.c_str());
    return false;
  }
  // The two strings are joined as they are, so the directory has to end with its own separator.
  std::string fullPath = FileLoader::shared().writableDirectory() + fileName;
  if (!saveToPath(fullPath)) return false;
  // The callback runs before this method returns, and only after a successful write.
  if (done) done(this, fullPath);
  return true;
}

}  // namespace eng
