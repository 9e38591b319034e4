// What the engine knows of the device it runs on: the player's language. Main thread only.
#pragma once

#include <string>

namespace eng {

class Device {
 public:
  // The language as a lower-case ISO 639 code ("pt"): the host's choice when it made one, else the host's
  // default, else the first of LC_ALL, LC_MESSAGES and LANG that names a language, else "en".
  static std::string getLanguageCode();
  // The whole locale text that language came from ("zh_TW.UTF-8", "zh-Hans"), so region and script can be
  // told apart; "" when the language is the default.
  static std::string getLocale();
  // The host's choice (a flag on its command line). Locale forms are accepted ("pt_BR.UTF-8" is "pt");
  // an empty or unusable text clears the choice.
  static void setLanguageOverride(const std::string& code);
  static bool hasLanguageOverride();
  // The desktop's language as the host read it, used when there is no override (instead of the locale
  // variables alone); "" forgets it.
  static void setDefaultLanguage(const std::string& code);
  // "pt_BR.UTF-8" -> "pt", "ES" -> "es"; "" for "C", "POSIX" or text that names no language.
  static std::string languageFromLocale(const std::string& locale);
};

}  // namespace eng
