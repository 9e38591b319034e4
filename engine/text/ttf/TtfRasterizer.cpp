// SDL2_ttf measuring and drawing, fonts opened once per file and pixel size, and fontconfig look-ups.
#include "engine/text/ttf/TtfRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cmath>

#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// Counts failed opens as well, because font() stores those in the same map.
constexpr size_t kMaxOpenFonts = 64;
// Wider lines are cropped on the right when renderLine() copies them.
constexpr int kMaxLineWidth = 8192;

// Decides between a file look-up and a family look-up. Only a known extension counts, so a family
// name that merely contains a dot is still treated as a family.
bool hasFontExtension(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  return strcasecmp(ext.c_str(), "ttf") == 0 || strcasecmp(ext.c_str(), "otf") == 0 ||
         strcasecmp(ext.c_str(), "ttc") == 0;
}

// Families whose metric-compatible stand-ins are a normal substitute, not a surprise worth a log line.
const char* metricCompatible(const std::string& family) {
  static const std::pair<const char*, const char*> table[] = {
      {"Arial", "Liberation Sans"},           {"Helvetica", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},      {"Courier", "Liberation Mono"},
  };
  for (const auto& [name, standIn] : table)
    if (strcasecmp(name, family.c_str()) == 0) return standIn;
  return nullptr;
}

}  // namespace

// The object is constructed only after TTF_Init() succeeds, so the TTF_Quit() in the destructor is
// always paired with a successful start.
std::shared_ptr<TtfRasterizer> TtfRasterizer::create() {
  if (TTF_Init() != 0) {
    log("TrueType: SDL2_ttf did not start (%s); TrueType labels are not drawn", TTF_GetError());
    return nullptr;
  }
  return std::shared_ptr<TtfRasterizer>(new TtfRasterizer());
}

TtfRasterizer::~TtfRasterizer() {
  // Fonts have to be closed while SDL2_ttf is still running, hence before TTF_Quit().
  for (auto& entry : fonts_) TTF_CloseFont(entry.second);
  fonts_.clear();
  TTF_Quit();
}

// Fontconfig answers with the nearest font it has, not necessarily the one asked for. The matched
// family is therefore read back and compared, and a substitution is logged but still used.
std::string TtfRasterizer::findSystemFont(const std::string& family) {
  if (!FcInit()) {
    log("TrueType: fontconfig did not start; no system font for '%s'", family.c_str());
    return {};
  }
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return {};
  // Both substitution steps must precede FcFontMatch(): they apply the configured aliases and fill
  // in the properties the name left open.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string path, found;
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    // The returned strings belong to the match pattern, so they are copied before it is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch)
      found = reinterpret_cast<char*>(matchedFamily);
    FcPatternDestroy(match);
  }
  if (path.empty()) {
    log("TrueType: no system font matches '%s'; its labels are not drawn", family.c_str());
    return {};
  }
  const char* standIn = metricCompatible(family);
  if (strcasecmp(found.c_str(), family.c_str()) != 0 && !(standIn && strcasecmp(found.c_str(), standIn) == 0)) {
    log("TrueType: font '%s' is not installed%s%s%s; using '%s' (%s)", family.c_str(),
        standIn ? " (nor its stand-in '" : "", standIn ? standIn : "", standIn ? "', Debian: fonts-liberation)" : "",
        found.c_str(), path.c_str());
  }
  return path;
}

// Results are cached under the name exactly as given, empty ones included, so a missing font is
// searched for and logged once. A font that becomes available later is not noticed by this
// instance.
std::string TtfRasterizer::resolveFont(const std::string& nameOrFile) {
  if (auto it = resolved_.find(nameOrFile); it != resolved_.end()) return it->second;
  std::string path;
  if (hasFontExtension(nameOrFile)) {
    path = FileLoader::shared().fullPathFor(nameOrFile);
    if (path.empty()) {
      // A font file the game names but does not ship: fall back to its family name on the system.
      std::string stem = nameOrFile.substr(nameOrFile.rfind('/') + 1);
      // Directory and extension are removed: "fonts/Title.ttf" becomes "Title". Without a slash,
      // npos + 1 wraps to 0 and the whole name is kept.
      stem = stem.substr(0, stem.rfind('.'));
      log("TrueType: font file '%s' not found; looking for a system font '%s'", nameOrFile.c_str(), stem.c_str());
      path = findSystemFont(stem);
    }
  } else {
    path = findSystemFont(nameOrFile.empty() ? "sans-serif" : nameOrFile);
  }
  resolved_[nameOrFile] = path;
  return path;
}

// Sizes are rounded to whole pixels, so 15.6 and 16.2 share one font opened at 16. The map owns
// the returned pointer, and a later call may close it when the cache is full, so callers fetch it
// anew each time and do not store it.
TTF_Font* TtfRasterizer::font(const std::string& path, float size) {
  int pixels = std::max(1, int(std::lround(size)));
  auto key = std::make_pair(path, pixels);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // A full cache is emptied completely instead of evicting single entries; fonts still in use are
  // reopened on their next request.
  if (fonts_.size() >= kMaxOpenFonts) {
    for (auto& entry : fonts_) TTF_CloseFont(entry.second);
    fonts_.clear();
  }
  TTF_Font* opened = TTF_OpenFont(path.c_str(), pixels);
  if (!opened) log("TrueType: cannot open '%s' at %d px (%s)", path.c_str(), pixels, TTF_GetError());
  fonts_[key] = opened;  // a failure is remembered too, so it is logged once
  return opened;
}

float TtfRasterizer::lineHeight(const std::string& fontPath, float size) {
  TTF_Font* f = font(fontPath, size);
  // Zero tells the label to use its fallback line height.
  return f ? float(TTF_FontLineSkip(f)) : 0;
}

float TtfRasterizer::measure(const std::string& fontPath, float size, const std::string& utf8Line) {
  TTF_Font* f = font(fontPath, size);
  int w = 0, h = 0;
  // Empty text and failures both measure as 0, so with an unopenable font no line ever looks too
  // wide and text wraps only at newlines.
  if (!f || utf8Line.empty() || TTF_SizeUTF8(f, utf8Line.c_str(), &w, &h) != 0) return 0;
  return float(w);
}

// Draws white text with antialiased alpha and keeps just that alpha as coverage; the colour is
// applied later by the label. Both surfaces are released on every path, and out is untouched when
// the result is false.
bool TtfRasterizer::renderLine(const std::string& fontPath, float size, const std::string& utf8Line,
                               GlyphBitmap& out) {
  TTF_Font* f = font(fontPath, size);
  if (!f || utf8Line.empty()) return false;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, utf8Line.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return false;
  // Fixes the byte order whatever SDL2_ttf returned. On a little-endian machine this format lies
  // in memory as R, G, B, A, which is why the copy reads byte 3 of each pixel.
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(rendered);
  if (!surface) return false;
  out.width = std::min(surface->w, kMaxLineWidth);
  out.height = surface->h;
  out.coverage.assign(size_t(out.width) * size_t(out.height), 0);
  SDL_LockSurface(surface);
  for (int y = 0; y < out.height; ++y) {
    // Rows are stepped by pitch because a surface may pad them beyond four bytes per pixel.
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
    for (int x = 0; x < out.width; ++x) out.coverage[size_t(y) * size_t(out.width) + size_t(x)] = row[x * 4 + 3];
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return true;
}

// On failure the rasteriser installed before, if any, stays in place. Labels resolve their font at
// creation, so this has to run before the TrueType labels that should use it.
bool installTrueTypeRasterizer() {
  std::shared_ptr<TtfRasterizer> rasterizer = TtfRasterizer::create();
  if (!rasterizer) return false;
  setFontRasterizer(rasterizer);
  return true;
}

}  // namespace eng
