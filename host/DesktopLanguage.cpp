/*
 * Picks the start-up language by reducing locale names to language codes and keeping the first one
 * the game has texts for; the environment and the text check are passed in as functions, so the
 * choice itself depends on neither the process nor GameConfig.
 */
#include "host/DesktopLanguage.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Device.h"
#include "game/shell/GameConfig.h"

namespace host {

namespace {

std::string localeOf(const EnvironmentLookup& environment) {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = environment(variable);
    if (value && *value) return value;
  }
  return "C";
}

bool isCLocale(const std::string& locale) {
  // Cuts off encoding and modifier, so "C.UTF-8" counts as C too.
  const std::string name = locale.substr(0, locale.find_first_of(".@"));
  return name == "C" || name == "POSIX";
}

}  // namespace

std::string desktopLanguage(const EnvironmentLookup& environment, const HasTexts& hasTexts) {
  const std::string locale = localeOf(environment);
  if (isCLocale(locale)) return "en";
  const char* list = environment("LANGUAGE");
  if (list && *list) {
    const std::string entries(list);
    for (size_t start = 0; start <= entries.size();) {
      // After the last entry find returns npos, which min turns into the text's length; start then
      // passes the end and the loop stops.
      const size_t end = std::min(entries.find(':', start), entries.size());
      const std::string code = eng::Device::languageFromLocale(entries.substr(start, end - start));
      if (!code.empty() && hasTexts(code)) return code;
      start = end + 1;
    }
    return "en";
  }
  const std::string code = eng::Device::languageFromLocale(locale);
  return !code.empty() && hasTexts(code) ? code : "en";
}

std::string desktopLanguage() {
  return desktopLanguage([](const char* name) { return std::getenv(name); },
                         [](const std::string& code) {
                           // English is accepted by its code, because the folder test would turn
                           // down any language kept in "english".
                           return code == "en" || GameConfig::languageFolderFor(code) != "english";
                         });
}

}  // namespace host
