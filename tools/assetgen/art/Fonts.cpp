// Fontconfig lookups, done once; a family counts as present only if fontconfig's best match really is that family.
#include "art/Fonts.h"

#include "core/Log.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

namespace assetgen {
namespace {

// Asks fontconfig for the best match to a family and weight, and reports both the font file and
// the family really matched. The callers compare that name with the one they asked for, because
// fontconfig offers a substitute font rather than fail. The two family getters keep their choice
// in function statics, while fontFile searches again at each call. All of these searches run under
// the one fontMutex.
std::string matchFile(const std::string& family, bool bold, std::string* matchedFamily) {
  std::string file;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    FcChar8* path = nullptr;
    FcChar8* name = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<const char*>(path);
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && matchedFamily)
      *matchedFamily = reinterpret_cast<const char*>(name);
    // The path and name point into the match, so both must be copied into strings before it is
    // destroyed.
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

std::string chooseFamily(const std::string& wanted, const std::string& fallback, const char* purpose) {
  std::string matched;
  matchFile(wanted, true, &matched);
  // If nothing matched at all, the name is still empty, differs from the wanted one and leads to
  // the fallback too.
  if (matched == wanted) return wanted;
  logLine("font family '%s' (%s) is not installed; using '%s' instead (scripts/install-deps.sh installs it)",
          wanted.c_str(), purpose, fallback.c_str());
  return fallback;
}

std::mutex& fontMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

const std::string& displayFamily() {
  std::lock_guard<std::mutex> lock(fontMutex());
  // The static is set on the first call only, so a missing family is searched for and logged once.
  static const std::string family = chooseFamily("Comfortaa", "DejaVu Sans", "text images and bitmap fonts");
  return family;
}

const std::string& uiFamily() {
  std::lock_guard<std::mutex> lock(fontMutex());
  static const std::string family = chooseFamily("Liberation Sans", "DejaVu Sans", "plain captions");
  return family;
}

std::string fontFile(const std::string& family, bool bold) {
  std::lock_guard<std::mutex> lock(fontMutex());
  std::string matched;
  std::string file = matchFile(family, bold, &matched);
  return matched == family ? file : std::string();
}

}  // namespace assetgen
