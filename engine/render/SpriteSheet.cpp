// Sprite-sheet property lists: validation and registration of their frames.
#include "engine/render/SpriteSheet.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Plist.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/core/Value.h"

namespace eng {

namespace {

// Reads a sprite-sheet property list, checks it and registers its usable frames in the shared
// frame cache. The loadSpriteSheet overloads all lead to load, which parses the file, has
// readSheet check the header, settles the page texture and passes the result to registerFrames. A
// bad header ends the load with -1, while a bad frame costs only itself. Unloading reads the plist
// again to learn which names to remove.
struct Sheet {
  std::string textureFile;  // resolved against the plist's folder
  int width = 0, height = 0;
  const ValueMap* frames = nullptr;
};

std::string folderOf(const std::string& path) {
  // Keeps the slash, so "ui/menu.plist" gives "ui/"; a bare file name gives an empty folder and
  // the page name is used unchanged.
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The page must lie beside the plist: no absolute path and no way up out of its folder.
bool isSafeRelativeName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    // Whole path segments are compared, so "a/../b" is refused while "a..b" passes.
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

bool isInteger(const Value& value) { return value.type() == Value::Type::Integer; }

std::optional<Sheet> readSheet(const std::string& plistName, const Value& root) {
  const Value& frames = root.get("frames");
  const Value& texture = root.get("texture");
  if (root.type() != Value::Type::Map || frames.type() != Value::Type::Map ||
      texture.type() != Value::Type::String || !isInteger(root.get("width")) || !isInteger(root.get("height"))) {
    log("SpriteSheet: '%s' is not a sprite sheet (needs texture, width, height, frames)", plistName.c_str());
    return std::nullopt;
  }
  if (!isSafeRelativeName(texture.asString())) {
    log("SpriteSheet: '%s' names a page outside its folder ('%s')", plistName.c_str(), texture.asString().c_str());
    return std::nullopt;
  }
  Sheet sheet;
  sheet.textureFile = folderOf(plistName) + texture.asString();
  sheet.width = root.get("width").asInt();
  sheet.height = root.get("height").asInt();
  // Points into the parsed tree instead of copying it, so root must outlive the sheet; load holds
  // it until registerFrames returns.
  sheet.frames = &frames.asValueMap();
  return sheet;
}

// Checks one frame entry; on success fills the frame's fields.
bool readFrame(const Value& entry, const Sheet& sheet, Rect& rect, bool& rotated, Vec2& offset, Size& source) {
  // The outputs may be partly written when this returns false, so callers must use them only on
  // success.
  if (entry.type() != Value::Type::Map) return false;
  for (const char* key : {"x", "y", "w", "h", "offsetX", "offsetY", "sourceW", "sourceH"}) {
    if (!isInteger(entry.get(key))) return false;
  }
  if (entry.get("rotated").type() != Value::Type::Bool) return false;
  int x = entry.get("x").asInt(), y = entry.get("y").asInt();
  int w = entry.get("w").asInt(), h = entry.get("h").asInt();
  rotated = entry.get("rotated").asBool();
  // Rotated frames swap sides in the page: 60x30 at x = 100 needs a page at least 130 wide. The
  // sums are done in long long so that a huge x or y cannot overflow and slip past the bounds
  // check.
  long long storedW = rotated ? h : w, storedH = rotated ? w : h;
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + storedW > sheet.width || y + storedH > sheet.height) return false;
  int sourceW = entry.get("sourceW").asInt(), sourceH = entry.get("sourceH").asInt();
  if (sourceW < w || sourceH < h) return false;
  // Width and height stay upright even for a rotated frame; texCoordAt does the swapping.
  rect = Rect(float(x), float(y), float(w), float(h));
  offset = Vec2(float(entry.get("offsetX").asInt()), float(entry.get("offsetY").asInt()));
  source = Size(float(sourceW), float(sourceH));
  return true;
}

int registerFrames(const std::string& plistName, const Sheet& sheet, Texture2D* texture) {
  // A size mismatch is only reported. Frames are still registered, with their bounds checked
  // against the plist's width and height.
  if (texture && (texture->getPixelsWide() != sheet.width || texture->getPixelsHigh() != sheet.height)) {
    log("SpriteSheet: '%s' says %dx%d but its page is %dx%d", plistName.c_str(), sheet.width, sheet.height,
        texture->getPixelsWide(), texture->getPixelsHigh());
  }
  int added = 0;
  for (const auto& [name, entry] : *sheet.frames) {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size source;
    if (name.empty() || !readFrame(entry, sheet, rect, rotated, offset, source)) {
      log("SpriteSheet: '%s': frame '%s' has missing or bad fields; skipped", plistName.c_str(), name.c_str());
      continue;
    }
    SpriteFrameCache::shared().addSpriteFrame(SpriteFrame::create(name, texture, rect, rotated, offset, source), name);
    ++added;
  }
  return added;
}

int load(const std::string& plistName, Texture2D* texture, const std::string* textureName) {
  std::optional<Value> root = plist::readFile(plistName);
  if (!root) return -1;  // readFile logged the reason
  std::optional<Sheet> sheet = readSheet(plistName, *root);
  if (!sheet) return -1;
  // A null textureName means the caller's texture is used, even if it is null. An empty name
  // selects the page from the plist, any other name replaces it. This comes after the header
  // check, so a bad plist loads no image.
  if (textureName) texture = TextureCache::shared().addImage(textureName->empty() ? sheet->textureFile : *textureName);
  return registerFrames(plistName, *sheet, texture);
}

}  // namespace

int loadSpriteSheet(const std::string& plistName) {
  std::string fromPlist;
  return load(plistName, nullptr, &fromPlist);
}

// The null name keeps load away from the texture cache, so a null texture stays null.
int loadSpriteSheet(const std::string& plistName, Texture2D* texture) { return load(plistName, texture, nullptr); }

int loadSpriteSheet(const std::string& plistName, const std::string& textureName) {
  return load(plistName, nullptr, &textureName);
}

int unloadSpriteSheet(const std::string& plistName) {
  std::optional<Value> root = plist::readFile(plistName);
  if (!root) return 0;
  const Value& frames = root->get("frames");
  int removed = 0;
  for (const auto& entry : frames.asValueMap()) {
    // Frames are looked up by name alone, and the check before removal keeps absent ones out of
    // the count. The page texture is left in the texture cache.
    if (SpriteFrameCache::shared().hasSpriteFrame(entry.first)) {
      SpriteFrameCache::shared().removeSpriteFrameByName(entry.first);
      ++removed;
    }
  }
  return removed;
}

}  // namespace eng
