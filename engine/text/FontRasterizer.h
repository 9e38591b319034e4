// The hook through which TrueType labels measure and rasterise text. The desktop backend installs one
// (SDL2_ttf, engine/text/ttf); without it labels fall back to fixed metrics, so headless layout still works.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// 8-bit coverage, one byte per pixel, top row first.
struct GlyphBitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;
};

class FontRasterizer {
 public:
  virtual ~FontRasterizer() = default;
  // A font file for a .ttf/.otf name found through the file loader, or for a family name looked up on the
  // system ("Arial" gives a metric-compatible face); "" when there is none.
  virtual std::string resolveFont(const std::string& nameOrFile) = 0;
  // Distance between baselines, in pixels at `size`; 0 when the font cannot be opened.
  virtual float lineHeight(const std::string& fontPath, float size) = 0;
  virtual float measure(const std::string& fontPath, float size, const std::string& utf8Line) = 0;
  // One line of text, lineHeight() high; false when it cannot be drawn.
  virtual bool renderLine(const std::string& fontPath, float size, const std::string& utf8Line,
                          GlyphBitmap& out) = 0;
};

// Main thread only. Null uninstalls (tests).
void setFontRasterizer(std::shared_ptr<FontRasterizer> rasterizer);
FontRasterizer* getFontRasterizer();

// Fixed metrics used when no rasteriser is installed or the font is missing: half the size per narrow
// character, the full size per wide one, lines 1.2 × size apart.
float fallbackMeasure(const std::vector<char32_t>& text, size_t begin, size_t end, float size);
inline float fallbackLineHeight(float size) { return size * 1.2f; }

}  // namespace eng
