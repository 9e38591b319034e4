// libFuzzer target for leaderboards.json as the host reads it at start: no input may throw or crash. A file
// that is not read as a leaderboard is moved aside (the folder then holds no leaderboards.json) and play goes
// on with empty boards; whatever was read keeps at most kKeptScores per board, best first, and survives being
// written and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "host/toolkit/LocalLeaderboard.h"

namespace {

using host::toolkit::LocalLeaderboard;

bool sameBoards(const LocalLeaderboard& a, const LocalLeaderboard& b) {
  if (a.leaderboards() != b.leaderboards()) return false;
  for (const std::string& id : a.leaderboards()) {
    const auto& x = a.top(id);
    const auto& y = b.top(id);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
      if (x[i].score != y[i].score || x[i].date != y[i].date) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogOnce();
  const std::filesystem::path file =
      fuzz::aloneInFolder("leaderboards", LocalLeaderboard::kFileName, fuzz::asText(data, size));

  LocalLeaderboard first(file, [] { return std::string("2024-03-07"); });
  const bool kept = std::filesystem::exists(file);
  if (!kept && !first.leaderboards().empty()) fuzz::fail("a file moved aside still gave scores");
  for (const std::string& id : first.leaderboards()) {
    const auto& entries = first.top(id);
    if (id.empty() || entries.empty() || entries.size() > LocalLeaderboard::kKeptScores)
      fuzz::fail("a board was kept empty, unnamed or too long");
    for (size_t i = 0; i + 1 < entries.size(); ++i)
      if (entries[i].score < entries[i + 1].score) fuzz::fail("a board is not best first");
    if (entries.back().score < 0) fuzz::fail("a negative score was read");
  }
  if (!first.submit("fuzz", 1)) fuzz::fail("a score could not be recorded");
  LocalLeaderboard second(file, [] { return std::string("2024-03-07"); });
  if (!sameBoards(first, second)) fuzz::fail("writing the boards and reading them back changed them");
  return 0;
}
