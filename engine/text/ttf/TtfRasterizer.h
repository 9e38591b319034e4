// TrueType text for the desktop: SDL2_ttf draws the glyphs, fontconfig finds system fonts by family name.
// Install it once at start-up (installTrueTypeRasterizer) and TrueType labels measure and draw real text.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/text/FontRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class TtfRasterizer : public FontRasterizer {
 public:
  // Null (one log line) when SDL2_ttf cannot start.
  static std::shared_ptr<TtfRasterizer> create();
  ~TtfRasterizer() override;
  TtfRasterizer(const TtfRasterizer&) = delete;
  TtfRasterizer& operator=(const TtfRasterizer&) = delete;

  std::string resolveFont(const std::string& nameOrFile) override;
  float lineHeight(const std::string& fontPath, float size) override;
  float measure(const std::string& fontPath, float size, const std::string& utf8Line) override;
  bool renderLine(const std::string& fontPath, float size, const std::string& utf8Line, GlyphBitmap& out) override;

  // The file fontconfig picks for a family name ("" when none); logs once when the face found is not the
  // one asked for (nor a metric-compatible stand-in).
  static std::string findSystemFont(const std::string& family);

 private:
  TtfRasterizer() = default;
  TTF_Font* font(const std::string& path, float size);

  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::map<std::string, std::string> resolved_;
};

// Creates the rasteriser and hands it to the labels; false (logged) when SDL2_ttf is unavailable.
bool installTrueTypeRasterizer();

}  // namespace eng
