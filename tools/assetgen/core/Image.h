// An owned 32-bit ARGB (premultiplied) cairo image surface, and the PNG/JPEG codecs the generator writes and reads back.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

using Bytes = std::vector<uint8_t>;

// Move-only owner of a cairo image surface; an empty Image has a null surface.
class Image {
 public:
  Image() = default;
  Image(int width, int height);
  explicit Image(cairo_surface_t* adopted);
  ~Image();
  Image(Image&& other) noexcept;
  Image& operator=(Image&& other) noexcept;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  bool empty() const { return surface_ == nullptr; }
  int width() const;
  int height() const;
  cairo_surface_t* surface() const { return surface_; }
  // Pixel access after drawing: call flush() before reading, markDirty() after writing.
  uint32_t* row(int y);
  const uint32_t* row(int y) const;
  void flush() const;
  void markDirty();
  Image copy() const;

 private:
  cairo_surface_t* surface_ = nullptr;
};

// PNG bytes of an image (no time or text chunks, so equal pixels give equal bytes).
Bytes encodePng(const Image& image);
// Baseline JPEG of the image composited over opaque black.
Bytes encodeJpeg(const Image& image, int quality);
// Decoders return an empty Image on malformed input.
Image decodePng(const Bytes& bytes);
Image decodeJpeg(const Bytes& bytes);
bool isPng(const Bytes& bytes);
bool isJpeg(const Bytes& bytes);

}  // namespace assetgen
