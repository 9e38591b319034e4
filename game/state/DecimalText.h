// The C library's decimal reading (leading blanks, a sign, then digits) for stored text, without its
// undefined behaviour: a number too large for an int saturates instead of overflowing.
#pragma once

#include <climits>
#include <string_view>

namespace blockgrid {

// Reads like atoi: text that does not start with a number gives 0, and reading stops at the first
// character that is not a digit (including a NUL inside decoded bytes).
inline int atoiText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace blockgrid
