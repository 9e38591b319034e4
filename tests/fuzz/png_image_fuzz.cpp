// libFuzzer target for PNG images through the game's asset path (see ImageFuzz.h). Input: the PNG file.
#include "ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::fuzzImageAsset(data, size, "png");
}
