// UTF-8 decoding that replaces what it cannot read instead of failing.
#include "engine/text/Utf8.h"

namespace eng::utf8 {

namespace {

// Converts between UTF-8 bytes and code points in one forward pass each way. Decoding sizes a
// sequence from its lead byte, gathers the continuation bits, then checks the result before
// accepting it; encoding picks the byte count from the code point's range.
constexpr char32_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte starts, 0 for a byte that cannot start one.
int sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms of ASCII, so refusing them here is why
  // decodeInto checks just lengths 3 and 4 for overlongs.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::vector<char32_t> decode(std::string_view text) {
  std::vector<char32_t> out;
  decodeInto(text, out);
  return out;
}

void decodeInto(std::string_view text, std::vector<char32_t>& out) {
  out.clear();
  // Each pass consumes at least one byte and appends one code point, so this capacity is enough.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    int length = sequenceLength(lead);
    if (length == 0 || i + size_t(length) > text.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits: E2 82 AC starts as 0x2, then becomes 0x82 and
    // 0x20AC.
    char32_t cp = length == 1 ? lead : char32_t(lead & (0x7F >> length));
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + size_t(k)]);
      if ((next & 0xC0) != 0x80) { valid = false; break; }
      cp = (cp << 6) | (next & 0x3F);
    }
    bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (!valid || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      // Stepping one byte, not length, rereads the rest: E2 41 42 yields U+FFFD, 'A', 'B'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(length);
  }
}

std::string encode(const std::vector<char32_t>& codePoints, size_t begin, size_t end) {
  std::string out;
  for (size_t i = begin; i < end && i < codePoints.size(); ++i) {
    char32_t cp = codePoints[i];
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3F));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

}  // namespace eng::utf8
