// Base64 with the standard alphabet and "=" padding, as the saved scores are wrapped.
// Decoding is lenient by design: it stops at the first "=" or foreign character instead of failing.
#pragma once

#include <string>
#include <string_view>

namespace blockgrid {

std::string base64Encode(std::string_view bytes);

// Decodes up to the first "=" or character outside the alphabet; a final group of two characters gives
// one byte, of three gives two, and a single left-over character gives nothing.
std::string base64Decode(std::string_view text);

}  // namespace blockgrid
