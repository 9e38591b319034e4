// Image decoding with SDL2_image: PNG and JPEG bytes to RGBA with premultiplied alpha, ready to upload.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct DecodedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first, alpha premultiplied
};

// Call once from the main thread before decoding on any thread.
bool initImageDecoding();

// Safe on any thread. `name` only labels the log line when the bytes are not an image.
std::optional<DecodedImage> decodeImage(const std::vector<unsigned char>& bytes, const std::string& name);

// Reads through the file loader (so its decode hook unscrambles first), then decodes.
std::optional<DecodedImage> loadImage(const std::string& fullPath);

}  // namespace eng
