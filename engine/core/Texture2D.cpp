// Texture records; the backend's object is freed with the texture.
#include "engine/core/Texture2D.h"

#include <atomic>

#include "engine/core/Log.h"

namespace eng {

Texture2D* Texture2D::create(const std::string& path, int pixelsWide, int pixelsHigh) {
  return createAutoreleased<Texture2D>(path, pixelsWide, pixelsHigh);
}

bool Texture2D::init(const std::string& path, int pixelsWide, int pixelsHigh) {
  if (pixelsWide < 0 || pixelsHigh < 0) {
    log("Texture2D: bad size %dx%d for '%s'", pixelsWide, pixelsHigh, path.c_str());
    return false;
  }
  path_ = path;
  pixelsWide_ = pixelsWide;
  pixelsHigh_ = pixelsHigh;
  return true;
}

void Texture2D::setBackendHandle(uint32_t handle, std::function<void(uint32_t)> deleter) {
  backend_.reset(handle, std::move(deleter));
  noteContentChanged();
}

// Atomic: cheap, and safe should a texture ever be made off the main thread.
void Texture2D::noteContentChanged() {
  static std::atomic<uint64_t> lastSerial{0};
  contentSerial_ = ++lastSerial;
}

}  // namespace eng
