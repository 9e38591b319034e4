// SDL2_image decoding into premultiplied RGBA.
#include "engine/backends/sdl/ImageDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"

namespace eng {

bool initImageDecoding() {
  int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
  int got = IMG_Init(wanted);
  if ((got & wanted) != wanted) {
    log("ImageDecoder: SDL2_image lacks PNG or JPEG support: %s", IMG_GetError());
    return false;
  }
  return true;
}

std::optional<DecodedImage> decodeImage(const std::vector<unsigned char>& bytes, const std::string& name) {
  if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) {
    log("ImageDecoder: '%s' is empty or too large", name.c_str());
    return std::nullopt;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
  if (!decoded) {
    log("ImageDecoder: '%s' is not a readable image: %s", name.c_str(), IMG_GetError());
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
