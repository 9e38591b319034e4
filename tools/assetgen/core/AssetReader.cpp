// The reading side of the formats in docs/formats.md.
#include "core/AssetReader.h"

#include "art/Draw.h"
#include "core/Output.h"
#include "core/Scramble.h"

namespace fs = std::filesystem;

namespace assetgen {

// Loads a written tree back into memory. Property lists are parsed as they are read, while page
// images are first unscrambled with the key. loadSheet checks the list and then loads the page it
// names, and cropFrame cuts single frames out of the result. Here the decoder is chosen from the
// unscrambled bytes, not from the file extension, and a failure gives an empty image.
Image loadImageFile(const fs::path& path, uint32_t key) {
  Bytes stored;
  if (!readFile(path, stored)) return {};
  const Bytes plain = unscramble(stored, key);
  if (isPng(plain)) return decodePng(plain);
  if (isJpeg(plain)) return decodeJpeg(plain);
  return {};
}

std::optional<PlistValue> loadPlistFile(const fs::path& path) {
  Bytes bytes;
  if (!readFile(path, bytes)) return std::nullopt;
  return parsePlist(std::string(bytes.begin(), bytes.end()));
}

namespace {

// All nine fields must be present with the right type. On false the frame may be partly filled, so
// the caller must drop it.
bool readFrame(const std::string& name, const PlistValue& entry, FrameInfo& frame) {
  frame.name = name;
  auto get = [&](const char* key, int& into) {
    const PlistValue* v = entry.find(key);
    if (!v || !v->integer()) return false;
    into = static_cast<int>(*v->integer());
    return true;
  };
  const PlistValue* rotated = entry.find("rotated");
  if (!rotated || !rotated->boolean()) return false;
  frame.rotated = *rotated->boolean();
  return get("x", frame.x) && get("y", frame.y) && get("w", frame.w) && get("h", frame.h) && get("offsetX", frame.offsetX) &&
         get("offsetY", frame.offsetY) && get("sourceW", frame.sourceW) && get("sourceH", frame.sourceH);
}

}  // namespace

// It is all or nothing: one bad frame entry or an unreadable page rejects the whole sheet, with
// the reason in error when that is not null.
std::optional<LoadedSheet> loadSheet(const fs::path& root, const std::string& name, uint32_t key, std::string* error,
                                     const std::string& language) {
  // language counts only for the language sheet, read from a folder such as english/img/; the
  // other sheets ignore it.
  const std::string folder = name == kLanguageSheet ? language + "/img/" : "img/";
  auto fail = [&](const std::string& why) -> std::optional<LoadedSheet> {
    if (error) *error = folder + name + ".plist: " + why;
    return std::nullopt;
  };
  const auto plist = loadPlistFile(root / folder / (name + ".plist"));
  if (!plist || !plist->isDict()) return fail("missing or not a property list");
  LoadedSheet sheet;
  sheet.name = name;
  const PlistValue* texture = plist->find("texture");
  const PlistValue* width = plist->find("width");
  const PlistValue* height = plist->find("height");
  const PlistValue* frames = plist->find("frames");
  // Each pointer and its type are tested before the values are read below, so a missing key ends
  // in a message, not a null dereference.
  if (!texture || !texture->string() || !width || !width->integer() || !height || !height->integer() || !frames ||
      !frames->dict())
    return fail("texture, width, height or frames missing");
  sheet.texture = *texture->string();
  sheet.width = static_cast<int>(*width->integer());
  sheet.height = static_cast<int>(*height->integer());
  for (const auto& [frameName, entry] : *frames->dict()) {
    FrameInfo frame;
    if (!readFrame(frameName, entry, frame)) return fail("frame " + frameName + " lacks a field");
    sheet.frames.push_back(frame);
  }
  // The texture name is taken relative to the folder of the property list.
  sheet.page = loadImageFile(root / folder / sheet.texture, key);
  if (sheet.page.empty()) return fail("page " + sheet.texture + " does not decode");
  return sheet;
}

Image cropFrame(const LoadedSheet& sheet, const FrameInfo& frame) {
  // w and h describe the upright frame, while a rotated one lies on its side in the page. A
  // rotated 100 x 40 frame is therefore cut as 40 x 100.
  const int w = frame.rotated ? frame.h : frame.w;
  const int h = frame.rotated ? frame.w : frame.h;
  Image out(w, h);
  Painter p(out);
  // The negative offset brings the frame's corner in the page to (0, 0) of the output, and the
  // output's size clips away the rest.
  cairo_set_source_surface(p, sheet.page.surface(), -frame.x, -frame.y);
  cairo_set_operator(p, CAIRO_OPERATOR_SOURCE);
  cairo_paint(p);
  return out;
}

}  // namespace assetgen
