// libFuzzer target for the promotion service's list reply: any text must be refused or give at most kMaxGames
// games without a local path yet and with plain icon file names, and reading the same reply twice gives the
// same list.
//
// Input: the first byte chooses the device language (odd: simplified Chinese), the rest is the reply.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/promotion/PromotionReply.h"

namespace {

constexpr const char* kBase = "https://promo.example.test/api";

bool sameGames(const std::vector<sGamesInfo>& a, const std::vector<sGamesInfo>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].storeUrl != b[i].storeUrl || a[i].imageUrl != b[i].imageUrl) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogOnce();
  if (size == 0) return 0;
  const bool chinese = (data[0] & 1) != 0;
  const std::string reply(fuzz::asText(data + 1, size - 1));
  const auto games = promotion::parseGamesReply(reply, kBase, chinese);
  if (!games) return 0;
  if (reply.size() > promotion::kMaxReplyBytes) fuzz::fail("an oversized reply was accepted");
  if (games->size() > promotion::kMaxGames) fuzz::fail("more games than the limit were accepted");
  for (const sGamesInfo& game : *games) {
    if (!game.localPath.empty()) fuzz::fail("a parsed game already has a local path");
    const std::string file = promotion::iconFileName(game.imageUrl);
    if (file.find('/') != std::string::npos || file == "." || file == "..")
      fuzz::fail("an icon name escapes its folder");
  }
  const auto again = promotion::parseGamesReply(reply, kBase, chinese);
  if (!again || !sameGames(*games, *again)) fuzz::fail("the same reply read differently twice");
  return 0;
}
