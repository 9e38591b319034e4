// The contact sheet: every frame of the seven sheets and every loose image, each labelled with its name.
#pragma once

#include "core/Image.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct PreviewItem {
  std::string label;  // frame name or path
  std::string note;   // sheet and size
  Image image;
};

// Frames of every sheet (sheet order, then name) followed by the tree's other images (path order).
std::vector<PreviewItem> collectPreviewItems(const std::filesystem::path& root, uint32_t key, std::vector<std::string>& errors);
// `zoom` > 1 draws bigger cells (for close looks at a few frames).
Image drawContactSheet(const std::vector<PreviewItem>& items, int columns, double zoom = 1.0);
// A small label helper shared with the mock-ups.
void drawLabel(void* cairoContext, const std::string& text, double x, double y, double width, double size, uint32_t rgb);

}  // namespace assetgen
