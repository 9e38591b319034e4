// Bitmap fonts: glyphs rendered with the text-image styles, packed into one page, described in the text .fnt format.
#pragma once

#include "art/Text.h"
#include "core/Output.h"

#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct FontRecipe {
  std::string name;    // fonts/<name>.fnt and fonts/<name>.png
  std::string glyphs;  // ASCII characters to bake; a space is always added as an empty, advancing glyph
  TextStyle style;
};

// The six fonts the screens use.
std::vector<FontRecipe> fontRecipes();
bool writeBitmapFont(Output& out, const FontRecipe& recipe);

// Parsed .fnt (for the preview and the tests).
struct FntGlyph {
  int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0, page = 0;
};
struct FntFile {
  int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, pages = 0;
  std::vector<std::string> pageFiles;
  std::map<int, FntGlyph> glyphs;  // by code point
};
// False on a malformed file (missing common/page lines, a char line without its fields).
bool parseFnt(const std::string& text, FntFile& out);

}  // namespace assetgen
