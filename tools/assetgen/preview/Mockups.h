// Screen mock-ups composed from the written tree with the layouts the screens use (loading, home, game, game over).
#pragma once

#include "core/Image.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// Side-by-side 720 x 1280 mock-ups at half size; problems (missing frames) are appended to `errors`.
// `only` >= 0 draws just that screen at full size.
Image drawScreenMockups(const std::filesystem::path& root, uint32_t key, std::vector<std::string>& errors, int only = -1);

}  // namespace assetgen
