// Writing RGBA pixels as a PNG file (screenshots, saved render targets), through libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// rgba: width * height * 4 bytes, top row first, straight (not premultiplied) alpha. False plus one log
// line when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// Undoes alpha premultiplication in place, so what the GPU holds can be saved as an ordinary image.
void unpremultiplyAlpha(std::vector<uint8_t>& rgba);

}  // namespace eng
