// Glyph metrics: a glyph image's top-left sits at (xoffset, yoffset) from the pen and the line's top; outlines and
// shadows are inside the image, so a line's top is one style margin above the layout's own top.
#include "fonts/BitmapFont.h"

#include "art/Fonts.h"
#include "core/Log.h"
#include "core/Packer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace assetgen {
namespace {

// The baked fonts are Modified Versions of the display face under the SIL Open Font License, which forbids
// them its Reserved Font Name; they carry a name of their own (fonts/OFL.txt in the installed tree).
constexpr const char* kBakedFace = "Blockgrid Rounded";

TextStyle fontStyle(double size, Color top, Color bottom, Color outline, double outlineScale = 0.1) {
  TextStyle s = praiseStyle(size, top, bottom, outline);
  s.letterSpacing = 0;
  s.outlineWidth = size * outlineScale;
  s.shadowBlur = 2;
  s.shadowDy = size * 0.05;
  return s;
}

// The gap between two glyphs' outlines, as a fraction of the em.
constexpr double kAirPerEm = 0.05;

struct BakedGlyph {
  int code;
  TextImage text;
};

}  // namespace

std::vector<FontRecipe> fontRecipes() {
  const std::string score = "0123456789+-";
  const std::string grouped = score + ",.";  // scores are written with digit groups and decimal marks
  TextStyle hud = fontStyle(64, rgb(0xffffff), rgb(0xffd34a), rgb(0x14206a));
  hud.fill = {{0, rgb(0xffffff)}, {0.5, rgb(0xfff0b0)}, {1, rgb(0xffc53a)}};
  TextStyle best = fontStyle(64, rgb(0xb8f0ff), rgb(0x3a9cff), rgb(0x0c1a5a));
  TextStyle rotate = fontStyle(30, rgb(0xffffff), rgb(0xffe6a0), rgb(0x6a0a16), 0.12);
  rotate.rimWidth = 0;
  return {
      // The praise pop-up rises 32 units above a score text's foot: the texts stay short enough to pass under it.
      {"clear_add_score1", score, fontStyle(44, rgb(0xfff6a0), rgb(0xffc21a), rgb(0x123a9a))},
      {"clear_add_score2", score, fontStyle(48, rgb(0xffc870), rgb(0xff6a1a), rgb(0x7a1a06))},
      {"clear_add_score3", score, fontStyle(52, rgb(0xff9ae8), rgb(0xb43aff), rgb(0x3a0a6a))},
      {"fnt_add_score", grouped, hud},
      {"fnt_best_score", grouped, best},
      {"fnt_rotate_count", score, rotate},
  };
}

namespace {

// Metrics shared by every glyph of one style. The line box hugs the digits' ink with its outline and shadow
// (no room for descenders, which the fonts do not have), so a label anchored at its bottom or centre puts
// the digits exactly there. `lineTop` is the logical top's distance below the box's top.
struct FontMetrics {
  double reach;
  double lineTop;
  double lineHeight;
};

FontMetrics metricsOf(const TextStyle& s, const std::vector<BakedGlyph>& glyphs) {
  const double reach = s.outlineWidth + s.embolden + s.rimWidth;
  double inkTop = 1e9, inkBottom = -1e9;
  for (const BakedGlyph& g : glyphs) {
    if (g.code < '0' || g.code > '9') continue;
    inkTop = std::min(inkTop, g.text.inkY);
    inkBottom = std::max(inkBottom, g.text.inkY + g.text.inkHeight);
  }
  if (inkTop > inkBottom) {  // no digits: the first glyph's logical box
    inkTop = 0;
    inkBottom = glyphs[0].text.logicalHeight;
  }
  const double boxTop = std::floor(inkTop - reach - 1);
  const double boxBottom = std::ceil(inkBottom + reach + std::fabs(s.shadowDy) + 1);
  return {reach, -boxTop, boxBottom - boxTop};
}

std::string fntText(const FontRecipe& recipe, const std::vector<BakedGlyph>& glyphs, const PackResult& packed) {
  const TextStyle& s = recipe.style;
  const FontMetrics m = metricsOf(s, glyphs);
  const int lineHeight = static_cast<int>(std::lround(m.lineHeight));
  const int base = static_cast<int>(std::lround(m.lineTop + glyphs[0].text.baseline));
  std::ostringstream fnt;
  fnt << "info face=\"" << kBakedFace << "\" size=" << static_cast<int>(s.size) << " bold=1 italic=0 charset=\"\""
      << " unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2\n";
  fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << packed.pageW
      << " scaleH=" << packed.pageH << " pages=1 packed=0\n";
  fnt << "page id=0 file=\"" << recipe.name << ".png\"\n";
  fnt << "chars count=" << glyphs.size() + 1 << "\n";
  const int spaceAdvance = static_cast<int>(std::lround(s.size * 0.3 + m.reach));
  fnt << "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=" << spaceAdvance << " page=0 chnl=15\n";
  // Each glyph advances by its own ink, outline included, plus a little air: a narrow "1" must not stand
  // in the room of a "0", or "117" reads "1 1 7".
  const double air = s.size * kAirPerEm;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const TextImage& t = glyphs[i].text;
    // Image top-left relative to the pen and the line's top: the ink starts one outline and half the air
    // right of the pen.
    const int xoffset = static_cast<int>(std::lround(m.reach + air / 2 - (t.originX + t.inkX)));
    const int yoffset = static_cast<int>(std::lround(m.lineTop - t.originY));
    const int xadvance = static_cast<int>(std::lround(t.inkWidth + 2 * m.reach + air));
    fnt << "char id=" << glyphs[i].code << " x=" << packed.placements[i].x << " y=" << packed.placements[i].y
        << " width=" << t.image.width() << " height=" << t.image.height() << " xoffset=" << xoffset
        << " yoffset=" << yoffset << " xadvance=" << xadvance << " page=0 chnl=15\n";
  }
  return fnt.str();
}

}  // namespace

bool writeBitmapFont(Output& out, const FontRecipe& recipe) {
  std::vector<BakedGlyph> glyphs;
  for (char c : recipe.glyphs) glyphs.push_back({static_cast<unsigned char>(c), renderText(std::string(1, c), recipe.style)});
  if (glyphs.empty()) {
    logLine("font %s: no glyphs", recipe.name.c_str());
    return false;
  }
  std::vector<PackSize> sizes;
  for (const auto& g : glyphs) sizes.push_back({g.text.image.width(), g.text.image.height()});
  const PackResult packed = packRects(sizes, 2, 2048);
  if (!packed.ok) {
    logLine("font %s: glyphs do not fit one page", recipe.name.c_str());
    return false;
  }
  Image page(packed.pageW, packed.pageH);
  {
    Painter p(page);
    for (size_t i = 0; i < glyphs.size(); ++i)
      drawImage(p, glyphs[i].text.image, packed.placements[i].x, packed.placements[i].y);
  }
  return out.writePng("fonts/" + recipe.name + ".png", page) &&
         out.writeText("fonts/" + recipe.name + ".fnt", fntText(recipe, glyphs, packed));
}

namespace {

// key=value pairs of one line; quoted values keep their spaces.
std::map<std::string, std::string> fields(const std::string& line) {
  std::map<std::string, std::string> out;
  size_t i = line.find(' ');
  while (i != std::string::npos && i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const size_t eq = line.find('=', i);
    if (eq == std::string::npos) break;
    const std::string key = line.substr(i, eq - i);
    size_t end;
    std::string value;
    if (eq + 1 < line.size() && line[eq + 1] == '"') {
      end = line.find('"', eq + 2);
      if (end == std::string::npos) break;
      value = line.substr(eq + 2, end - eq - 2);
      ++end;
    } else {
      end = line.find(' ', eq + 1);
      value = line.substr(eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1);
    }
    out[key] = value;
    i = end;
  }
  return out;
}

bool toInt(const std::map<std::string, std::string>& f, const char* key, int& into) {
  auto it = f.find(key);
  if (it == f.end() || it->second.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(it->second.c_str(), &end, 10);
  if (*end != '\0') return false;
  into = static_cast<int>(v);
  return true;
}

}  // namespace

bool parseFnt(const std::string& text, FntFile& out) {
  std::istringstream lines(text);
  std::string line;
  bool sawCommon = false;
  while (std::getline(lines, line)) {
    const std::string tag = line.substr(0, line.find(' '));
    const auto f = fields(line);
    if (tag == "common") {
      sawCommon = toInt(f, "lineHeight", out.lineHeight) && toInt(f, "base", out.base) && toInt(f, "scaleW", out.scaleW) &&
                  toInt(f, "scaleH", out.scaleH) && toInt(f, "pages", out.pages);
      if (!sawCommon) return false;
    } else if (tag == "page") {
      auto it = f.find("file");
      if (it == f.end()) return false;
      out.pageFiles.push_back(it->second);
    } else if (tag == "char") {
      FntGlyph g;
      int id = 0;
      if (!(toInt(f, "id", id) && toInt(f, "x", g.x) && toInt(f, "y", g.y) && toInt(f, "width", g.width) &&
            toInt(f, "height", g.height) && toInt(f, "xoffset", g.xoffset) && toInt(f, "yoffset", g.yoffset) &&
            toInt(f, "xadvance", g.xadvance) && toInt(f, "page", g.page)))
        return false;
      out.glyphs[id] = g;
    }
  }
  return sawCommon && !out.pageFiles.empty() && static_cast<int>(out.pageFiles.size()) == out.pages;
}

}  // namespace assetgen
