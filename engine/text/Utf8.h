// UTF-8 to code points and back, for text that comes from files and string tables (so it may be broken).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng::utf8 {

// Malformed sequences become U+FFFD each, so a bad byte never swallows the text after it.
std::vector<char32_t> decode(std::string_view text);
// The same into `out`, whose storage is kept (a label laid out again each frame allocates nothing).
void decodeInto(std::string_view text, std::vector<char32_t>& out);
std::string encode(const std::vector<char32_t>& codePoints, size_t begin, size_t end);
inline std::string encode(const std::vector<char32_t>& codePoints) { return encode(codePoints, 0, codePoints.size()); }

}  // namespace eng::utf8
