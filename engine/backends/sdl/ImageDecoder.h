// Image decoding with SDL2_image: PNG and JPEG bytes to RGBA with premultiplied alpha, ready to upload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct DecodedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first, alpha premultiplied
};

// The largest width or height decoded: beyond every texture the game uses, and a bound on what a hostile file
// (a downloaded icon) can make the decoder allocate. Checked against the file's header before decoding.
constexpr int kMaxImageSide = 4096;

// Call once from the main thread before decoding on any thread.
bool initImageDecoding();

// Safe on any thread. Only PNG and JPEG are decoded (by their signature, whatever the name), and only up to
// kMaxImageSide a side. `name` only labels the log line when the bytes are refused.
std::optional<DecodedImage> decodeImage(const std::vector<unsigned char>& bytes, const std::string& name);

// How many images the calling thread has decoded (or tried to): benchmarks check the main thread decodes
// none once the game has loaded.
size_t imagesDecodedOnThisThread();

// Reads through the file loader (so its decode hook unscrambles first), then decodes.
std::optional<DecodedImage> loadImage(const std::string& fullPath);

}  // namespace eng
