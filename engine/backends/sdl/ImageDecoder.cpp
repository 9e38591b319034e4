// SDL2_image decoding into premultiplied RGBA.
#include "engine/backends/sdl/ImageDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

enum class Format { png, jpeg, other };

uint32_t bigEndian(const unsigned char* p, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
  return value;
}

Format formatOf(const std::vector<unsigned char>& b) {
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) return Format::png;
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return Format::jpeg;
  return Format::other;
}

bool isStartOfFrame(unsigned char marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Width and height as the header states them, before any decoder allocates for them; false when the header
// cannot be found (the file is then refused: a decoder would not get further).
bool declaredSize(const std::vector<unsigned char>& b, Format format, uint32_t& width, uint32_t& height) {
  if (format == Format::png) {
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return false;
    width = bigEndian(b.data() + 16, 4);
    height = bigEndian(b.data() + 20, 4);
    return true;
  }
  // JPEG: walk the marker segments to the first start of frame.
  size_t i = 2;
  while (i + 4 <= b.size()) {
    if (b[i] != 0xFF) return false;
    const unsigned char marker = b[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // segments without a length
      i += 2;
      continue;
    }
    if (isStartOfFrame(marker)) {
      if (i + 9 > b.size()) return false;
      height = bigEndian(b.data() + i + 5, 2);
      width = bigEndian(b.data() + i + 7, 2);
      return true;
    }
    i += 2 + bigEndian(b.data() + i + 2, 2);
  }
  return false;
}

// Every chunk lies inside the bytes, up to IEND. SDL2_image's reader ignores a short read, so a chunk whose
// length runs past the end would have libpng read (and checksum) gigabytes that are not there.
bool pngChunksFit(const std::vector<unsigned char>& b) {
  size_t offset = 8;
  while (offset + 12 <= b.size()) {
    const uint32_t length = bigEndian(b.data() + offset, 4);
    if (length > 0x7FFFFFFFu || b.size() - offset - 12 < length) return false;
    if (std::memcmp(b.data() + offset + 4, "IEND", 4) == 0) return true;
    offset += 12 + size_t(length);
  }
  return false;
}

// PNG or JPEG within the size limit; otherwise why not.
const char* refusal(const std::vector<unsigned char>& bytes, Format format) {
  if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return "empty or too large";
  if (format == Format::other) return "neither PNG nor JPEG";
  uint32_t width = 0, height = 0;
  if (!declaredSize(bytes, format, width, height)) return "without a readable header";
  if (format == Format::png && !pngChunksFit(bytes)) return "with a chunk past its end";
  if (width == 0 || height == 0 || width > uint32_t(kMaxImageSide) || height > uint32_t(kMaxImageSide))
    return "of a size outside the limits";
  return nullptr;
}

}  // namespace

bool initImageDecoding() {
  int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
  int got = IMG_Init(wanted);
  if ((got & wanted) != wanted) {
    log("ImageDecoder: SDL2_image lacks PNG or JPEG support: %s", IMG_GetError());
    return false;
  }
  return true;
}

namespace {
thread_local size_t decodesOnThisThread = 0;
}  // namespace

size_t imagesDecodedOnThisThread() { return decodesOnThisThread; }

std::optional<DecodedImage> decodeImage(const std::vector<unsigned char>& bytes, const std::string& name) {
  ++decodesOnThisThread;
  const Format format = formatOf(bytes);
  if (const char* why = refusal(bytes, format)) {
    log("ImageDecoder: '%s' is refused: an image %s", name.c_str(), why);
    return std::nullopt;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SDL_Surface* decoded = nullptr;
  // The loaders themselves: IMG_LoadTyped_RW takes the type as a hint and tries every loader it has.
  if (stream) decoded = format == Format::png ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream);
  if (stream) SDL_RWclose(stream);
  if (!decoded) {
    log("ImageDecoder: '%s' is not a readable image: %s", name.c_str(), IMG_GetError());
    return std::nullopt;
  }
  if (decoded->w > kMaxImageSide || decoded->h > kMaxImageSide) {  // the header said otherwise
    log("ImageDecoder: '%s' decoded to %dx%d, past the size limit", name.c_str(), decoded->w, decoded->h);
    SDL_FreeSurface(decoded);
    return std::nullopt;
  }
  // Palette images go through a surface conversion first; the pixel converter takes only direct colour.
  if (SDL_ISPIXELFORMAT_INDEXED(decoded->format->format)) {
    SDL_Surface* direct = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    decoded = direct;
    if (!decoded) {
      log("ImageDecoder: '%s' could not be converted to RGBA: %s", name.c_str(), SDL_GetError());
      return std::nullopt;
    }
  }
  // Converted straight into the result, so a page is held at most twice while it decodes.
  DecodedImage image;
  image.width = decoded->w;
  image.height = decoded->h;
  const int rowBytes = image.width * 4;
  image.rgba.resize(size_t(rowBytes) * size_t(image.height));
  SDL_LockSurface(decoded);
  const int converted = SDL_ConvertPixels(image.width, image.height, decoded->format->format, decoded->pixels,
                                          decoded->pitch, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), rowBytes);
  SDL_UnlockSurface(decoded);
  SDL_FreeSurface(decoded);
  if (converted != 0) {
    log("ImageDecoder: '%s' could not be converted to RGBA: %s", name.c_str(), SDL_GetError());
    return std::nullopt;
  }
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    unsigned alpha = image.rgba[i + 3];
    if (alpha == 255) continue;
    for (size_t c = 0; c < 3; ++c) image.rgba[i + c] = uint8_t((image.rgba[i + c] * alpha + 127) / 255);
  }
  return image;
}

std::optional<DecodedImage> loadImage(const std::string& fullPath) {
  std::optional<std::vector<unsigned char>> bytes = FileLoader::shared().readBytes(fullPath);
  if (!bytes) return std::nullopt;  // the loader logged why
  return decodeImage(*bytes, fullPath);
}

}  // namespace eng
