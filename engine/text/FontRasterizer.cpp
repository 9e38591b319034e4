// The installed TrueType rasteriser and the metrics used without one.
#include "engine/text/FontRasterizer.h"

namespace eng {

namespace {
std::shared_ptr<FontRasterizer>& installed() {
  static std::shared_ptr<FontRasterizer> rasterizer;
  return rasterizer;
}
}  // namespace

void setFontRasterizer(std::shared_ptr<FontRasterizer> rasterizer) { installed() = std::move(rasterizer); }

FontRasterizer* getFontRasterizer() { return installed().get(); }

float fallbackMeasure(const std::vector<char32_t>& text, size_t begin, size_t end, float size) {
  float width = 0;
  for (size_t i = begin; i < end && i < text.size(); ++i) width += text[i] >= 0x2E80 ? size : size * 0.5f;
  return width;
}

}  // namespace eng
