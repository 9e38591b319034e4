// Numbers as each of the game's languages writes them: digit groups (9,999,999 in English, 9.999.999 in
// Spanish and Portuguese, 9 999 999 in Russian, Spanish leaving four-digit numbers whole) and the decimal
// mark (545.6 in English, 545,6 in the others).
#pragma once

#include <string>

namespace NumberFormat {

// `language`: a code of the game's ("en", "es", "pt", "ru"); any other is written as English.
std::string integer(long long value, const std::string& language);
std::string decimal(double value, int decimals, const std::string& language);

// In the language the texts are in now.
std::string integer(long long value);
std::string decimal(double value, int decimals);
// For the score fonts, which have no no-break space: Russian groups with a plain one.
std::string integerInScoreFont(long long value);

}  // namespace NumberFormat
