// The language the game starts in when the command line names none: the desktop's, read from the
// environment the way the desktop's translated programs read it.
#pragma once

#include <functional>
#include <string>

namespace host {

using EnvironmentLookup = std::function<const char*(const char* name)>;
using HasTexts = std::function<bool(const std::string& code)>;

// The locale is the first set one of LC_ALL, LC_MESSAGES and LANG. Unless it is C or POSIX, LANGUAGE (a
// colon-separated list) comes first: its first entry the game has texts for wins, and a list with none gives
// English. Otherwise the locale's language when the game has texts for it, else English.
std::string desktopLanguage(const EnvironmentLookup& environment, const HasTexts& hasTexts);
// The same over the process environment and the game's own languages.
std::string desktopLanguage();

}  // namespace host
