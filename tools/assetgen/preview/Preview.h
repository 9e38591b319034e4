// Review images of the written tree: a contact sheet of every frame and image file, and mock-ups of the main screens.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace assetgen {

// Writes `outFile` (contact sheet) and, beside it, <stem>-screens.png (screen mock-ups) and <stem>-languages.png
// (every caption in the four languages side by side); false on failure.
// A non-empty `only` keeps just the items whose name contains it, drawn bigger, and skips the mock-ups.
bool writePreview(const std::filesystem::path& root, uint32_t key, const std::filesystem::path& outFile,
                  const std::string& only = {});

}  // namespace assetgen
