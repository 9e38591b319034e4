// Shared by the PNG and JPEG targets: an image as the game loads it. The input bytes are scrambled and tagged
// as the asset generator writes images, read back through the file loader with the game's decoder hook, and
// decoded by SDL2_image. Whatever the bytes, nothing may crash or allocate past the decoder's size limit, and
// the asset path must give exactly what decoding the plain bytes gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/backends/sdl/ImageDecoder.h"
#include "engine/core/FileLoader.h"
#include "game/guilib/Classes/gui/zubHelper.h"

namespace fuzz {

inline int fuzzImageAsset(const uint8_t* data, size_t size, const std::string& extension) {
  constexpr int kKey = 0x5A3C91;
  static const bool ready = [&] {
    quietLog();
    eng::initImageDecoding();
    eng::FileLoader::shared().setDecodeFunction(zub_DataDecodeFun);
    eng::FileLoader::shared().setDecodeKey(extension, kKey);
    return true;
  }();
  (void)ready;
  const std::vector<unsigned char> plain(data, data + size);
  const std::optional<eng::DecodedImage> direct = eng::decodeImage(plain, "fuzz input");
  if (direct) {
    if (direct->width <= 0 || direct->height <= 0 || direct->width > eng::kMaxImageSide ||
        direct->height > eng::kMaxImageSide)
      fail("a decoded image has a size outside the limits");
    if (direct->rgba.size() != size_t(direct->width) * size_t(direct->height) * 4)
      fail("a decoded image holds the wrong number of pixels");
  }

  std::string scrambled(plain.begin(), plain.end());
  for (char& c : scrambled) c = static_cast<char>(static_cast<unsigned char>(c) ^ (kKey & 0xFF));
  scrambled += "dataencrypto";
  const std::optional<eng::DecodedImage> loaded = eng::loadImage(writeScratchFile("asset." + extension, scrambled));
  if (direct.has_value() != loaded.has_value()) fail("the asset path and the plain bytes decode differently");
  if (direct && (direct->width != loaded->width || direct->height != loaded->height || direct->rgba != loaded->rgba))
    fail("the asset path gave other pixels than the plain bytes");
  return 0;
}

}  // namespace fuzz
