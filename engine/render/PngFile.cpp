// PNG output through libpng's simplified interface.
#include "engine/render/PngFile.h"

#include <png.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace eng {

// Encodes straight-alpha RGBA pixels as a PNG and writes the file, and converts premultiplied
// pixels to the straight form such a file needs. The two steps are separate: the caller converts
// first if its pixels are premultiplied, as the writer takes the bytes as they are.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
    log("writePng: '%s': %dx%d does not match %zu bytes of pixels", path.c_str(), width, height, rgba.size());
    return false;
  }
  png_image image;
  // libpng expects the fields not set here to be zero, among them its internal state pointer.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGBA;
  // Encoded in memory first, then written whole: a failed write never leaves half a picture.
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), width * 4, nullptr)) {
    log("writePng: could not encode '%s': %s", path.c_str(), image.message);
    png_image_free(&image);
    return false;
  }
  std::vector<char> encoded(size);
  // size goes in as the buffer's capacity and comes back as the bytes written, so the file is
  // written from size and not from encoded.size().
  if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, rgba.data(), width * 4, nullptr)) {
    log("writePng: could not encode '%s': %s", path.c_str(), image.message);
    png_image_free(&image);
    return false;
  }
  std::string problem;
  if (!writeFileAtomically(path, std::string_view(encoded.data(), size), &problem)) {
    log("writePng: could not write '%s': %s", path.c_str(), problem.c_str());
    return false;
  }
  return true;
}

void unpremultiplyAlpha(std::vector<uint8_t>& rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    unsigned alpha = rgba[i + 3];
    // Alpha 0 would divide by zero, and alpha 255 leaves the colour as it is.
    if (alpha == 0 || alpha == 255) continue;
    for (size_t c = 0; c < 3; ++c) {
      // Adding half of alpha rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. A
      // colour above its alpha would pass 255, hence the cap below.
      unsigned value = (rgba[i + c] * 255u + alpha / 2) / alpha;
      rgba[i + c] = uint8_t(value > 255 ? 255 : value);
    }
  }
}

}  // namespace eng
