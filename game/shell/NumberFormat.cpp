/*
 * Writes a number in two steps: the standard library makes the plain digits, then groupDigits()
 * and the language's Marks put in the separators. The sign is kept apart from the digits, so it
 * does not count towards a group. The overloads without a language ask for the current one on each
 * call.
 */
#include "game/shell/NumberFormat.h"

#include <cmath>
#include <cstdio>

#include "game/shell/LanguageSetting.h"

namespace NumberFormat {

namespace {

struct Marks {
  const char* group;
  const char* decimal;
  size_t shortestGrouped;  // numbers with fewer digits are written whole
};

constexpr const char* kNoBreakSpace = "\u00a0";

Marks marksOf(const std::string& language) {
  if (language == "es") return {".", ",", 5};
  if (language == "pt") return {".", ",", 4};
  if (language == "ru") return {kNoBreakSpace, ",", 4};
  return {",", ".", 4};
}

std::string groupDigits(const std::string& digits, const Marks& marks) {
  if (digits.size() < marks.shortestGrouped) return digits;
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A mark goes in front of a digit when the digits from it to the end are a multiple of three:
    // in 1234567 that is at i = 1 (six left) and i = 4 (three left), giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += marks.group;
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string integer(long long value, const std::string& language) {
  // Negating as unsigned also works for the lowest long long, whose magnitude does not fit in a
  // long long.
  const unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  return (value < 0 ? "-" : "") + groupDigits(std::to_string(magnitude), marksOf(language));
}

std::string decimal(double value, int decimals, const std::string& language) {
  if (!std::isfinite(value)) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(value));
  const std::string fixed = text;
  const size_t point = fixed.find('.');
  const Marks marks = marksOf(language);
  // With no decimals there is no point, and npos makes substr take the whole text.
  std::string out = groupDigits(fixed.substr(0, point), marks);
  if (point != std::string::npos) out += marks.decimal + fixed.substr(point + 1);
  // A value that rounds to zero loses its minus: -0.04 with one decimal is written 0.0.
  const bool negative = std::signbit(value) && out.find_first_not_of("0,.") != std::string::npos;
  return (negative ? "-" : "") + out;
}

std::string integer(long long value) { return integer(value, LanguageSetting::current()); }
std::string decimal(double value, int decimals) { return decimal(value, decimals, LanguageSetting::current()); }

std::string integerInScoreFont(long long value) {
  std::string text = integer(value);
  // The no-break space takes two bytes in UTF-8, hence the length 2.
  for (size_t at; (at = text.find(kNoBreakSpace)) != std::string::npos;) text.replace(at, 2, " ");
  return text;
}

}  // namespace NumberFormat
