// The device's language, from the host's override or the process locale.
#include "engine/core/Device.h"

#include <cctype>
#include <cstdlib>

namespace eng {

namespace {

std::string& languageOverride() {
  static std::string code;
  return code;
}

std::string& defaultLanguage() {
  static std::string code;
  return code;
}

std::string& localeOverride() {
  static std::string locale;
  return locale;
}

// The first of the locale variables that names a language, or "".
std::string localeFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // A value such as "C" is passed over: with LC_ALL=C and LANG=pt_BR.UTF-8 the result is
    // "pt_BR.UTF-8". The whole text is returned so that getLocale keeps the region.
    if (value && *value && !Device::languageFromLocale(value).empty()) return value;
  }
  return "";
}

}  // namespace

std::string Device::languageFromLocale(const std::string& locale) {
  // Cuts at the first separator, so "zh-Hans" gives "zh"; without one the whole text is taken.
  std::string code = locale.substr(0, locale.find_first_of("_.:@-"));
  if (code == "C" || code == "POSIX" || code.size() < 2 || code.size() > 3) return "";
  for (char& c : code) {
    // The cast matters because isalpha is undefined for negative char values, which bytes of
    // non-ASCII text can be.
    if (!std::isalpha(static_cast<unsigned char>(c))) return "";
    c = char(std::tolower(static_cast<unsigned char>(c)));
  }
  return code;
}

void Device::setLanguageOverride(const std::string& code) {
  languageOverride() = languageFromLocale(code);
  // Both overrides change together: the full text is kept only if it gave a code, so unusable
  // input clears the pair.
  localeOverride() = languageOverride().empty() ? "" : code;
}

bool Device::hasLanguageOverride() { return !languageOverride().empty(); }

void Device::setDefaultLanguage(const std::string& code) { defaultLanguage() = languageFromLocale(code); }

std::string Device::getLanguageCode() {
  if (!languageOverride().empty()) return languageOverride();
  if (!defaultLanguage().empty()) return defaultLanguage();
  // With no usable variable the text is empty, which fails the length check and leads to "en".
  const std::string code = languageFromLocale(localeFromEnvironment());
  return code.empty() ? "en" : code;
}

std::string Device::getLocale() {
  if (!localeOverride().empty()) return localeOverride();
  return localeFromEnvironment();
}

}  // namespace eng
