// A texture as the core sees it: a size in pixels, where it came from, and a handle owned by the render backend.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/BackendHandle.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace eng {

class Texture2D : public Ref {
 public:
  static Texture2D* create(const std::string& path, int pixelsWide, int pixelsHigh);
  bool init(const std::string& path, int pixelsWide, int pixelsHigh);

  const std::string& getPath() const { return path_; }
  int getPixelsWide() const { return pixelsWide_; }
  int getPixelsHigh() const { return pixelsHigh_; }
  Size getContentSize() const { return Size(float(pixelsWide_), float(pixelsHigh_)); }

  // The render backend stores its object here and frees it through the deleter.
  void setBackendHandle(uint32_t handle, std::function<void(uint32_t)> deleter);
  uint32_t getBackendHandle() const { return backend_.get(); }

  // Unique in the run for each content the texture has held: a new handle or a render target drawn into
  // gets a new one. What was drawn from a texture can be kept for as long as its serial stays the same.
  uint64_t getContentSerial() const { return contentSerial_; }
  void noteContentChanged();

 private:
  std::string path_;
  int pixelsWide_ = 0, pixelsHigh_ = 0;
  BackendHandle backend_;
  uint64_t contentSerial_ = 0;
};

}  // namespace eng
