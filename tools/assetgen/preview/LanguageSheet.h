// The captions of the four languages side by side: one row per text image, one column per language folder.
#pragma once

#include "core/Image.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// Empty when nothing could be read (each missing image is named in `errors`).
Image drawLanguageSheet(const std::filesystem::path& root, uint32_t key, std::vector<std::string>& errors);

}  // namespace assetgen
