// The language the game starts in when --lang is not given: read from the environment as gettext reads it.
#include "host/DesktopLanguage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct Case {
  std::map<std::string, std::string> environment;
  const char* expected;
};

std::string languageFor(const std::map<std::string, std::string>& environment) {
  return host::desktopLanguage(
      [&](const char* name) -> const char* {
        auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
      },
      [](const std::string& code) { return code == "en" || code == "es" || code == "pt" || code == "ru"; });
}

TEST(DesktopLanguageTest, ReadAsGettextReadsIt) {
  const Case cases[] = {
      {{{"LANG", "pt_BR.UTF-8"}}, "pt"},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, "es"},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}, {"LC_ALL", "pt_PT.UTF-8"}}, "pt"},
      // An empty variable counts as unset.
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", ""}}, "ru"},
      // LANGUAGE, a list, first supported entry; it wins over the locale.
      {{{"LANG", "en_GB.UTF-8"}, {"LANGUAGE", "de:es"}}, "es"},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "pt_BR:ru"}}, "pt"},
      {{{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "::es"}}, "es"},
      // No entry of the list is supported: untranslated, as gettext gives.
      {{{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "de:fr"}}, "en"},
      // The C locale ignores LANGUAGE, whatever variable set it.
      {{{"LANG", "C"}, {"LANGUAGE", "ru"}}, "en"},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", "POSIX"}, {"LANGUAGE", "ru"}}, "en"},
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "es"}}, "en"},
      {{{"LANGUAGE", "es"}}, "en"},
      // A locale language the game has no texts for.
      {{{"LANG", "de_DE.UTF-8"}}, "en"},
      {{}, "en"},
  };
  for (const Case& c : cases) {
    std::string described;
    for (const auto& [name, value] : c.environment) described += name + "=" + value + " ";
    EXPECT_EQ(languageFor(c.environment), c.expected) << described;
  }
}

}  // namespace
