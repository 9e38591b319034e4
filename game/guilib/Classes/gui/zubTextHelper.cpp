// Text helpers.
#include "game/guilib/Classes/gui/zubTextHelper.h"

#include <cctype>

#include "engine/core/Device.h"

// Splits text at a separator, turns a number into text and tells from a locale whether the device
// language is simplified Chinese. For that test isChinese passes on the device's locale, or the
// language code when the locale is empty, and isSimplifiedChineseLocale cuts it into lower-case
// parts to compare.
std::vector<std::string> splitString(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  if (text.empty() || separator.empty()) return pieces;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  return pieces;
}

std::string toStr(int n) { return std::to_string(n); }

namespace {

std::string lowerCase(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// The script decides when the locale names one ("zh-Hant-CN" is traditional); else the region does. Bare
// "zh" counts as simplified, as most systems read it.
bool isSimplifiedChineseLocale(const std::string& locale) {
  // Drops an encoding or modifier, so "zh_CN.UTF-8" becomes "zh_CN". With neither mark present the
  // search gives npos and substr keeps the whole text.
  const std::string tag = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> parts;
  size_t start = 0;
  // The end test sits inside the loop because the part after the last mark must be stored too:
  // "zh-Hant-CN" gives "zh", "hant" and "cn".
  for (size_t at = tag.find_first_of("_-"); ; at = tag.find_first_of("_-", start)) {
    parts.push_back(lowerCase(tag.substr(start, at == std::string::npos ? std::string::npos : at - start)));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  if (parts.empty() || parts[0] != "zh") return false;
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] == "hans") return true;
    if (parts[i] == "hant") return false;
  }
  if (parts.size() == 1) return true;
  // Reached only when no script part was found, so "zh_TW" is turned down here by its region.
  return parts[1] == "cn" || parts[1] == "sg";
}

bool isChinese() {
  const std::string locale = eng::Device::getLocale();
  return isSimplifiedChineseLocale(locale.empty() ? eng::Device::getLanguageCode() : locale);
}
