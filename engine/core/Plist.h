// XML property lists: <plist> holding one <dict>, <array>, <string>, <integer>, <real>, <true/> or <false/>.
// The parser takes outside input: anything malformed yields nullopt and one log line, never a crash.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace eng::plist {

// Strict about structure: an unknown element, a <key> without a value, stray text, an <integer> that is not
// a whole number within the int range, or nesting deeper than 100 levels make the whole document malformed.
// In a <dict> a repeated key keeps its last value.
std::optional<Value> parse(std::string_view xml);

// Reads through FileLoader, so the decode hook applies; the log line names the file.
std::optional<Value> readFile(const std::string& name);

// Deterministic (keys sorted, tab-indented) and read back by parse() as an equal value. Plist text cannot
// hold a NUL byte or a null value: a NUL is dropped and a null is written as an empty string.
std::string write(const Value& root);

}  // namespace eng::plist
