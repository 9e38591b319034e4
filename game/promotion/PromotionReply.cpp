// The promotion service's list replies read defensively: every bound and type is checked before use.
#include "game/promotion/PromotionReply.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace promotion {

namespace {

using nlohmann::json;

// Turns a list reply into game records: parseGamesReply checks the reply as a whole, then readGame
// checks each entry, and a bad entry costs only itself while a bad reply costs the list. The icon
// address is built by joinUrl and kept only if iconFileName can draw a plain file name from it;
// iconPathIn later applies the same rule to find the icon on disk. The functions share no state,
// so they can be called in any order.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX escapes decoded; false for a '%' not followed by two hex digits.
bool percentDecode(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must exist before they are read: in "ab%4" the '%' is at 2 and the size is 4, so
    // 2 + 2 >= 4 refuses it. "%41" passes and gives 4 * 16 + 1 = 65, an 'A'.
    if (i + 2 >= text.size()) return false;
    const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += char(high * 16 + low);
    // The loop's own step passes the last digit. Decoded text is not scanned again, so "%252F"
    // becomes "%2F" and not a slash.
    i += 2;
  }
  return true;
}

// ASCII only, whatever the process locale says.
bool isAsciiAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A required text field: false (and one log line) when it is absent, not text or too long.
bool readText(const json& game, const char* key, size_t index, std::string& out) {
  auto field = game.find(key);
  if (field == game.end()) {
    eng::log("Promotion: game %zu skipped: no \"%s\"", index, key);
    return false;
  }
  if (!field->is_string()) {
    eng::log("Promotion: game %zu skipped: \"%s\" is not text", index, key);
    return false;
  }
  const std::string& text = field->get_ref<const std::string&>();
  if (text.size() > kMaxFieldBytes) {
    eng::log("Promotion: game %zu skipped: \"%s\" is %zu bytes long", index, key, text.size());
    return false;
  }
  out = text;
  return true;
}

std::optional<sGamesInfo> readGame(const json& game, size_t index, const std::string& baseUrl, bool chinese) {
  if (!game.is_object()) {
    eng::log("Promotion: game %zu skipped: not an object", index);
    return std::nullopt;
  }
  std::string name, storeUrl, image, sn;
  // The first failing field ends the chain, so a game with several bad fields still logs one line.
  if (!readText(game, "Name", index, name) || !readText(game, "StoreUrl", index, storeUrl) ||
      !readText(game, "ImgUrlSmall", index, image))
    return std::nullopt;
  // The serial is optional; when given it must still be text.
  if (game.contains("SN") && !readText(game, "SN", index, sn)) return std::nullopt;
  sGamesInfo info;
  info.sn = sn;
  info.name = displayName(name, chinese);
  info.storeUrl = storeUrl;
  info.imageUrl = joinUrl(baseUrl, image);
  // The icon is stored under the address's last segment: it must name one plain file in the icon folder.
  if (iconFileName(info.imageUrl).empty()) {
    eng::log("Promotion: game %zu skipped: its icon address ends in no usable file name", index);
    return std::nullopt;
  }
  return info;
}

}  // namespace

std::optional<std::vector<sGamesInfo>> parseGamesReply(const std::string& text, const std::string& baseUrl,
                                                       bool chinese) {
  if (text.size() > kMaxReplyBytes) {
    eng::log("Promotion: list refused: the reply is %zu bytes (at most %zu)", text.size(), kMaxReplyBytes);
    return std::nullopt;
  }
  const json reply = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (reply.is_discarded() || !reply.is_object()) {
    eng::log("Promotion: list refused: the reply is not a JSON object");
    return std::nullopt;
  }
  auto code = reply.find("Code");
  // A reply without "Code", or with one that is not a number, goes on to the "Data" check.
  // Comparing as double lets both 200 and 200.0 through.
  if (code != reply.end() && code->is_number() && code->get<double>() != 200.0) {
    eng::log("Promotion: list refused: the service answered code %s", code->dump().c_str());
    return std::nullopt;
  }
  auto data = reply.find("Data");
  if (data == reply.end() || !data->is_array()) {
    eng::log("Promotion: list refused: no \"Data\" array");
    return std::nullopt;
  }
  const size_t count = std::min(data->size(), kMaxGames);
  if (count < data->size()) eng::log("Promotion: %zu games listed; only the first %zu are read", data->size(), count);
  std::vector<sGamesInfo> games;
  // The index is the place in the reply, so log lines match it even after skipped games. An empty
  // "Data" array gives an empty list, which callers can tell from a refusal.
  for (size_t i = 0; i < count; ++i)
    if (std::optional<sGamesInfo> game = readGame((*data)[i], i, baseUrl, chinese)) games.push_back(*game);
  return games;
}

std::string displayName(const std::string& name, bool chinese) {
  // Without a ';' both kinds of device get the whole name. Only the first one splits: "A;B;C"
  // gives "A" or "B;C".
  size_t separator = name.find(';');
  if (separator == std::string::npos) return name;
  return chinese ? name.substr(0, separator) : name.substr(separator + 1);
}

std::string joinUrl(const std::string& base, const std::string& path) {
  size_t baseEnd = base.find_last_not_of('/');
  std::string joined = baseEnd == std::string::npos ? std::string() : base.substr(0, baseEnd + 1);
  size_t pathStart = path.find_first_not_of('/');
  return joined + "/" + (pathStart == std::string::npos ? std::string() : path.substr(pathStart));
}

std::string iconFileName(const std::string& imageUrl) {
  // The query goes first so that a slash inside it is not taken for the last segment. Decoding
  // comes after the split: "icons/a%2Fb.png?v=2" yields "a%2Fb.png", then "a/b.png", which the
  // character check below refuses.
  std::string segment = imageUrl.substr(0, imageUrl.find_first_of("?#"));
  size_t slash = segment.find_last_of('/');
  if (slash != std::string::npos) segment = segment.substr(slash + 1);
  std::string name;
  if (!percentDecode(segment, name)) return {};
  constexpr size_t kMaxNameBytes = 255;  // the longest file name the usual file systems take
  if (name.empty() || name.size() > kMaxNameBytes || name.front() == '.') return {};
  // Read as unsigned, the bytes of UTF-8 letters are 0x80 or more and pass; as signed values they
  // could be negative and fail the c < 0x20 test.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return {};
  return name;
}

std::string iconPathIn(const std::string& folder, const std::string& imageUrl) {
  const std::string name = iconFileName(imageUrl);
  if (name.empty()) return {};
  namespace fs = std::filesystem;
  // Appending an empty part makes "icons" and "icons/" both end in a separator, which
  // parent_path() then strips, so either spelling of the folder compares equal below.
  const fs::path home = (fs::path(folder) / "").lexically_normal().parent_path();  // without a trailing '/'
  const fs::path inside = (fs::path(folder) / name).lexically_normal();
  if (inside.parent_path() != home || inside.filename() != name) return {};
  return inside.string();
}

std::string urlEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : text) {
    if (isAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += char(c);
    } else {
      // Each byte gets its own escape, high half first: a space, 0x20, becomes "%20", and a
      // two-byte UTF-8 letter becomes two escapes.
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

std::string urlScheme(const std::string& url) {
  size_t colon = url.find("://");
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) {
    if (!isAsciiAlnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return scheme;
}

}  // namespace promotion
