// Bitmap fonts in the common .fnt text format (info / common / page / chars / char / kerning lines).
// Page images load through the texture cache; headless there are none, but metrics still lay text out.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace eng {

class Texture2D;

class BitmapFont {
 public:
  struct Glyph {
    Rect rect;  // in the page image, pixels, origin top left
    float xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
  };

  // Null (and one log line naming the file) when the file is missing or malformed. Fonts are kept by
  // full path, so every label of one font shares its glyph table and pages.
  static std::shared_ptr<BitmapFont> load(const std::string& fntFile);
  static void clearCache();
  // The text of a .fnt file; `directory` is where its page files are looked up. Null when malformed.
  static std::shared_ptr<BitmapFont> parse(std::string_view text, const std::string& directory,
                                           std::string* error = nullptr);

  float getLineHeight() const { return lineHeight_; }
  float getBase() const { return base_; }
  float getFontSize() const { return size_; }
  // Null when the font has neither the character nor '?'.
  const Glyph* glyph(char32_t c) const;
  float kerning(char32_t first, char32_t second) const;
  // Pen advance of [begin, end) on one line, kerning included.
  float measure(const std::vector<char32_t>& text, size_t begin, size_t end) const;
  size_t pageCount() const { return pageFiles_.size(); }
  const std::string& pageFile(size_t page) const { return pageFiles_[page]; }
  // Loaded on first use; null headless or when the image is missing.
  Texture2D* pageTexture(size_t page);
  Size pageSize() const { return pageSize_; }

 private:
  static std::shared_ptr<BitmapFont> loadByPath(const std::string& fntFile);
  bool readLine(std::string_view tag, const std::map<std::string, std::string>& fields, std::string& error);

  float lineHeight_ = 0, base_ = 0, size_ = 0;
  Size pageSize_;
  std::vector<std::string> pageFiles_;
  std::vector<RefPtr<Texture2D>> pages_;
  std::vector<bool> pageTried_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::unordered_map<uint64_t, float> kerning_;
  std::string directory_;
};

}  // namespace eng
