// .fnt parsing (outside input: every number is range-checked) and the font cache.
#include "engine/text/BitmapFont.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

namespace eng {

namespace {

// Turns the text of a .fnt file into a glyph table, kerning pairs and page names, and answers
// metric queries from them. load() looks in two caches, by requested name and then by full path,
// before parse() splits the text into lines and readLine() stores what each one holds. A font is
// returned and cached only after the checks at the end of parse(). From then on just the page
// textures change, filled in when pageTexture() first asks for them. The caches are plain statics
// without a lock, so loading and clearing belong on one thread.
constexpr size_t kMaxPages = 64;
constexpr size_t kMaxGlyphs = 1 << 17;
// Applies to either sign. A float holds every integer up to 2^24 exactly, so a number within this
// bound loses nothing in the conversion.
constexpr float kMaxMetric = 1 << 16;

std::map<std::string, std::shared_ptr<BitmapFont>>& cache() {
  static std::map<std::string, std::shared_ptr<BitmapFont>> fonts;
  return fonts;
}

// key=value pairs of one line; values may be quoted (and then hold spaces).
std::map<std::string, std::string> splitFields(std::string_view line, std::string_view& tag) {
  // For "char id=65 page=0" the tag is char and the map holds id and page. A key without an equals
  // sign gets an empty value, and a repeated key keeps its last one. Each pass of the loop
  // consumes at least one character, so it ends on malformed input too.
  std::map<std::string, std::string> fields;
  size_t i = 0;
  auto skipSpaces = [&] { while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i; };
  skipSpaces();
  size_t tagStart = i;
  while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  tag = line.substr(tagStart, i - tagStart);
  while (true) {
    skipSpaces();
    if (i >= line.size()) break;
    size_t keyStart = i;
    while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
    std::string key(line.substr(keyStart, i - keyStart));
    std::string value;
    if (i < line.size() && line[i] == '=') {
      ++i;
      if (i < line.size() && line[i] == '"') {
        size_t close = line.find('"', i + 1);
        // An unclosed quote takes the rest of the line; i then lands one past the end, which the
        // >= test above allows for.
        if (close == std::string_view::npos) close = line.size();
        value = std::string(line.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        size_t valueStart = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        value = std::string(line.substr(valueStart, i - valueStart));
      }
    }
    fields[key] = value;
  }
  return fields;
}

// Takes whole decimal integers only: 12.5, an empty value or trailing letters fail even when the
// field is optional. An absent optional field succeeds, and out keeps the default the caller put
// in it.
bool number(const std::map<std::string, std::string>& fields, const char* key, float& out, bool required = true) {
  auto it = fields.find(key);
  if (it == fields.end()) return !required;
  long long value = 0;
  const char* first = it->second.data();
  const char* last = first + it->second.size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || std::fabs(float(value)) > kMaxMetric) return false;
  out = float(value);
  return true;
}

// A page file must stay beside the font: no absolute paths, no climbing out of the folder.
bool safePageName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
  size_t start = 0;
  // Compares whole path parts, so a/../b is refused while a..b passes.
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace

bool BitmapFont::readLine(std::string_view tag, const std::map<std::string, std::string>& f, std::string& error) {
  if (tag == "info") {
    float size = 0;
    // A negative size counts by its magnitude. A missing or unreadable one is no error: parse()
    // then uses the line height.
    if (number(f, "size", size, false)) size_ = std::fabs(size);
  } else if (tag == "common") {
    float w = 0, h = 0;
    if (!number(f, "lineHeight", lineHeight_) || lineHeight_ <= 0 || !number(f, "base", base_, false) ||
        !number(f, "scaleW", w, false) || !number(f, "scaleH", h, false)) {
      error = "bad common line";
      return false;
    }
    pageSize_ = Size(w, h);
  } else if (tag == "page") {
    float id = -1;
    auto file = f.find("file");
    if (!number(f, "id", id) || id < 0 || id >= kMaxPages || file == f.end() || !safePageName(file->second)) {
      error = "bad page line";
      return false;
    }
    // Page lines may come in any order: id 2 first makes three entries, and the names of 0 and 1
    // stay empty until their own lines arrive.
    if (pageFiles_.size() <= size_t(id)) pageFiles_.resize(size_t(id) + 1);
    pageFiles_[size_t(id)] = file->second;
  } else if (tag == "char") {
    float id = -1, x = 0, y = 0, w = 0, h = 0;
    Glyph g;
    if (!number(f, "id", id) || id < 0 || id > 0x10FFFF || !number(f, "x", x) || !number(f, "y", y) ||
        !number(f, "width", w) || !number(f, "height", h) || w < 0 || h < 0 ||
        !number(f, "xoffset", g.xOffset, false) || !number(f, "yoffset", g.yOffset, false) ||
        !number(f, "xadvance", g.xAdvance, false)) {
      error = "bad char line";
      return false;
    }
    // A char line without a page means page 0. Whether the page exists is checked in parse() after
    // the whole text is read, since its page line may follow.
    float page = 0;
    if (!number(f, "page", page, false) || page < 0 || page >= kMaxPages) {
      error = "bad char page";
      return false;
    }
    if (glyphs_.size() >= kMaxGlyphs) {
      error = "too many chars";
      return false;
    }
    g.rect = Rect(x, y, w, h);
    g.page = int(page);
    glyphs_[char32_t(id)] = g;
  } else if (tag == "kerning") {
    float first = -1, second = -1, amount = 0;
    if (!number(f, "first", first) || !number(f, "second", second) || !number(f, "amount", amount) ||
        first < 0 || second < 0 || kerning_.size() >= kMaxGlyphs) {
      error = "bad kerning line";
      return false;
    }
    // Both codes share one 64-bit key, the first in the upper half, so the pairs 65, 86 and 86, 65
    // stay distinct. kerning() must build the key the same way.
    kerning_[(uint64_t(first) << 32) | uint64_t(second)] = amount;
  }
  return true;  // chars, kernings and unknown tags carry nothing we need
}

std::shared_ptr<BitmapFont> BitmapFont::parse(std::string_view text, const std::string& directory,
                                              std::string* errorOut) {
  auto font = std::make_shared<BitmapFont>();
  font->directory_ = directory;
  std::string error;
  size_t start = 0;
  while (start < text.size() && error.empty()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view tag;
    auto fields = splitFields(line, tag);
    if (!tag.empty()) font->readLine(tag, fields, error);
    start = end + 1;
  }
  if (error.empty() && font->lineHeight_ <= 0) error = "no common line";
  if (error.empty() && font->glyphs_.empty()) error = "no chars";
  for (const auto& [code, g] : font->glyphs_) {
    if (error.empty() && size_t(g.page) >= font->pageFiles_.size()) error = "char on a missing page";
  }
  if (!error.empty()) {
    if (errorOut) *errorOut = error;
    return nullptr;
  }
  // Both lists match pageFiles_ in length from here on; pageTexture() checks its index against
  // pages_ alone.
  font->pages_.resize(font->pageFiles_.size());
  font->pageTried_.assign(font->pageFiles_.size(), false);
  if (font->size_ <= 0) font->size_ = font->lineHeight_;
  return font;
}

// Fonts by the name they were asked for, until the search paths change: a label made every move looks its
// font up without going to the disk.
namespace {

struct FontsByName {
  std::map<std::string, std::shared_ptr<BitmapFont>, std::less<>> fonts;
  uint64_t version = 0;
};

FontsByName& fontsByName() {
  static FontsByName byName;
  return byName;
}

}  // namespace

std::shared_ptr<BitmapFont> BitmapFont::load(const std::string& fntFile) {
  FileLoader& files = FileLoader::shared();
  FontsByName& byName = fontsByName();
  // New search paths can make a name mean another file, so the names are dropped. The cache by
  // full path stays, and a name that still leads to the same file gets the same font back.
  if (byName.version != files.searchPathsVersion()) {
    byName.fonts.clear();
    byName.version = files.searchPathsVersion();
  }
  if (auto known = byName.fonts.find(fntFile); known != byName.fonts.end()) return known->second;
  std::shared_ptr<BitmapFont> font = loadByPath(fntFile);
  if (font) byName.fonts.emplace(fntFile, font);
  return font;
}

std::shared_ptr<BitmapFont> BitmapFont::loadByPath(const std::string& fntFile) {
  FileLoader& files = FileLoader::shared();
  std::string fullPath = files.fullPathFor(fntFile);
  if (fullPath.empty()) {
    log("BitmapFont: font file '%s' not found", fntFile.c_str());
    return nullptr;
  }
  auto& fonts = cache();
  if (auto it = fonts.find(fullPath); it != fonts.end()) return it->second;
  std::optional<std::string> text = files.readText(fullPath);
  if (!text) return nullptr;  // the loader has logged
  size_t slash = fntFile.rfind('/');
  // The folder comes from the name as asked for, not from the full path, and keeps its slash:
  // fonts/a.fnt gives fonts/, ready to put before a page name.
  std::string directory = slash == std::string::npos ? "" : fntFile.substr(0, slash + 1);
  std::string error;
  auto font = parse(*text, directory, &error);
  if (!font) {
    log("BitmapFont: font file '%s' is malformed (%s)", fntFile.c_str(), error.c_str());
    return nullptr;
  }
  fonts[fullPath] = font;
  return font;
}

// Both caches have to go: a name left in the second would still return the old font. Labels
// holding a font keep it alive through their own shared pointer.
void BitmapFont::clearCache() {
  cache().clear();
  fontsByName().fonts.clear();
}

const BitmapFont::Glyph* BitmapFont::glyph(char32_t c) const {
  if (auto it = glyphs_.find(c); it != glyphs_.end()) return &it->second;
  if (auto it = glyphs_.find(U'?'); it != glyphs_.end()) return &it->second;
  return nullptr;
}

float BitmapFont::kerning(char32_t first, char32_t second) const {
  if (kerning_.empty()) return 0;
  auto it = kerning_.find((uint64_t(first) << 32) | uint64_t(second));
  return it == kerning_.end() ? 0 : it->second;
}

float BitmapFont::measure(const std::vector<char32_t>& text, size_t begin, size_t end) const {
  float width = 0;
  for (size_t i = begin; i < end && i < text.size(); ++i) {
    if (const Glyph* g = glyph(text[i])) width += g->xAdvance;
    if (i + 1 < end) width += kerning(text[i], text[i + 1]);
  }
  return width;
}

Texture2D* BitmapFont::pageTexture(size_t page) {
  if (page >= pages_.size()) return nullptr;
  if (!pageTried_[page]) {
    // Set before the load, so an image that cannot be loaded is not asked for again on every draw.
    pageTried_[page] = true;
    TextureCache& textures = TextureCache::shared();
    if (textures.hasLoader() && !pageFiles_[page].empty()) pages_[page].reset(textures.addImage(directory_ + pageFiles_[page]));
  }
  return pages_[page].get();
}

}  // namespace eng
