// Preview entry: contact sheet plus screen mock-ups, written as plain (unscrambled) PNG for people to look at.
#include "preview/Preview.h"

#include "core/Log.h"
#include "core/Output.h"
#include "preview/ContactSheet.h"
#include "preview/LanguageSheet.h"
#include "preview/Mockups.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace assetgen {
namespace {

bool writePlainPng(const fs::path& path, const Image& image) {
  const Bytes png = encodePng(image);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // One test after the write also catches a failed open, since a stream that could not open stays
  // failed and ignores the write. An empty encoding counts as failure too.
  if (!file || png.empty()) {
    logLine("cannot write %s", path.c_str());
    return false;
  }
  logLine("wrote %s (%d x %d)", path.c_str(), image.width(), image.height());
  return true;
}

}  // namespace

bool writePreview(const fs::path& root, uint32_t key, const fs::path& outFile, const std::string& only) {
  std::vector<std::string> errors;
  std::vector<PreviewItem> items = collectPreviewItems(root, key, errors);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test. The
  // prefix is 7 characters long: "screen:2" passes 2, and a suffix without digits passes 0.
  if (only.rfind("screen:", 0) == 0) {
    Image screen = drawScreenMockups(root, key, errors, std::atoi(only.c_str() + 7));
    for (const std::string& e : errors) logLine("preview: %s", e.c_str());
    return !screen.empty() && writePlainPng(outFile, screen);
  }
  if (!only.empty()) {
    std::vector<PreviewItem> kept;
    // Moving empties the matched entries of items, which is fine only because this branch returns
    // without using the list again.
    for (auto& item : items)
      if (item.label.find(only) != std::string::npos) kept.push_back(std::move(item));
    if (kept.empty()) logLine("preview: nothing matches '%s'", only.c_str());
    return !kept.empty() && writePlainPng(outFile, drawContactSheet(kept, 4, 2.5));
  }
  for (const std::string& e : errors) logLine("preview: %s", e.c_str());
  if (items.empty()) {
    logLine("preview: nothing to show under %s", root.c_str());
    return false;
  }
  bool ok = writePlainPng(outFile, drawContactSheet(items, 10));
  fs::path screens = outFile;
  // Only the last path component changes: out/sheet.png gives out/sheet-screens.png.
  screens.replace_filename(outFile.stem().string() + "-screens.png");
  Image mockups = drawScreenMockups(root, key, errors);
  // The write stands before ok so that it still runs when the contact sheet failed.
  if (!mockups.empty()) ok = writePlainPng(screens, mockups) && ok;
  fs::path languages = outFile;
  languages.replace_filename(outFile.stem().string() + "-languages.png");
  Image captions = drawLanguageSheet(root, key, errors);
  if (!captions.empty()) ok = writePlainPng(languages, captions) && ok;
  // Any collected problem makes the result false, even when all images were written.
  return ok && errors.empty();
}

}  // namespace assetgen
