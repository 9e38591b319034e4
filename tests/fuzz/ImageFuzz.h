// Shared by the PNG and JPEG targets: an image as the game loads it. The input bytes are scrambled and tagged
// as the asset generator writes images, read back through the file loader with the game's decoder hook, and
// decoded by SDL2_image. Whatever the bytes, nothing may crash or allocate past the decoder's size limit, and
// the asset path must give exactly what decoding the plain bytes gives.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/backends/sdl/ImageDecoder.h"
#include "engine/core/FileLoader.h"
#include "game/guilib/Classes/gui/zubHelper.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define BLOCKGRID_FUZZ_SANITIZED 1
#endif
#endif

namespace fuzz {

// libpng (inside SDL2_image) prints a warning to stderr for every oddity of a file, millions in a run; while
// an image decodes, stderr is /dev/null. The sanitizers keep reporting to the real stderr.
class DecoderWarningsMuted {
 public:
  DecoderWarningsMuted() {
    static const int realStderr = [] {
      const int fd = ::dup(2);
#ifdef BLOCKGRID_FUZZ_SANITIZED
      __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
#endif
      return fd;
    }();
    saved_ = realStderr;
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, 2);
      ::close(null);
    }
  }
  ~DecoderWarningsMuted() { ::dup2(saved_, 2); }
  DecoderWarningsMuted(const DecoderWarningsMuted&) = delete;
  DecoderWarningsMuted& operator=(const DecoderWarningsMuted&) = delete;

 private:
  int saved_ = -1;
};

inline int fuzzImageAsset(const uint8_t* data, size_t size, const std::string& extension) {
  constexpr int kKey = 0x5A3C91;
  static const bool ready = [&] {
    quietLog();
    eng::initImageDecoding();
    // SDL keeps one error buffer per thread, made on the first error: made here, before the leak checks of
    // the first input, so that buffer is not taken for a leak of whichever input set the first error.
    SDL_SetError("warm-up");
    eng::FileLoader::shared().setDecodeFunction(zub_DataDecodeFun);
    eng::FileLoader::shared().setDecodeKey(extension, kKey);
    return true;
  }();
  (void)ready;
  const std::vector<unsigned char> plain(data, data + size);
  std::optional<eng::DecodedImage> direct, loaded;
  std::string scrambled(plain.begin(), plain.end());
  for (char& c : scrambled) c = static_cast<char>(static_cast<unsigned char>(c) ^ (kKey & 0xFF));
  scrambled += "dataencrypto";
  const std::string path = writeScratchFile("asset." + extension, scrambled);
  {
    DecoderWarningsMuted muted;
    direct = eng::decodeImage(plain, "fuzz input");
    loaded = eng::loadImage(path);
  }
  if (direct) {
    if (direct->width <= 0 || direct->height <= 0 || direct->width > eng::kMaxImageSide ||
        direct->height > eng::kMaxImageSide)
      fail("a decoded image has a size outside the limits");
    if (direct->rgba.size() != size_t(direct->width) * size_t(direct->height) * 4)
      fail("a decoded image holds the wrong number of pixels");
  }
  if (direct.has_value() != loaded.has_value()) fail("the asset path and the plain bytes decode differently");
  if (direct && (direct->width != loaded->width || direct->height != loaded->height || direct->rgba != loaded->rgba))
    fail("the asset path gave other pixels than the plain bytes");
  return 0;
}

}  // namespace fuzz
