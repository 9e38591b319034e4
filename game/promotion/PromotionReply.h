// Reading the promotion service's game lists and the URL and file-name rules that keep its data in bounds.
// Pure functions: no engine state, so they can be tested and fuzzed alone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/promotion/GamesInfo.h"

namespace promotion {

// A reply past this size is not a game list but a mistake or an attack: it is refused whole.
inline constexpr size_t kMaxReplyBytes = 256 * 1024;
// The most games a list holds: later ones are dropped (and logged).
inline constexpr size_t kMaxGames = 64;
// A single text field past this length makes its game be skipped.
inline constexpr size_t kMaxFieldBytes = 2048;

// The games of a list reply, in display order, with imageUrl resolved against baseUrl and localPath empty.
// nullopt (and one log line) when the reply is refused: not JSON, too large, no "Data" array, or a numeric
// "Code" other than 200. Elements that lack a field or hold one of the wrong type are skipped and logged;
// only the first kMaxGames elements are read.
std::optional<std::vector<sGamesInfo>> parseGamesReply(const std::string& text, const std::string& baseUrl,
                                                       bool chinese);

// "chinese name;other name": the part before the first ";" on a simplified-Chinese device, after it elsewhere.
std::string displayName(const std::string& name, bool chinese);

// base + "/" + path with exactly one slash between them, so the path can never change the host of base.
std::string joinUrl(const std::string& base, const std::string& path);

// The file name an icon is stored under: the URL's last segment without query or fragment, %-escapes
// decoded. "" when that name is unusable as one plain file inside a folder: empty, "." or "..", hidden,
// over-long, a broken escape, or holding a path separator ('/', '\\') or a control character.
std::string iconFileName(const std::string& imageUrl);

// Where the icon is kept in `folder`: folder/name, checked to lie directly inside the folder once
// normalised; "" when the name is unusable.
std::string iconPathIn(const std::string& folder, const std::string& imageUrl);

// Percent-encodes everything but unreserved characters, for values placed in a query string.
std::string urlEncode(const std::string& text);

// The lower-case scheme of a URL ("https"), "" when it has none.
std::string urlScheme(const std::string& url);

}  // namespace promotion
