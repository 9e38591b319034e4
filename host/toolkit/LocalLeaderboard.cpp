// Leaderboard storage: {"version": 1, "leaderboards": {"<id>": [{"score": n, "date": "YYYY-MM-DD"}, ...]}}.
// Written whole through a temporary file (eng::writeFileAtomically), so a crash leaves the old file or the new.
#include "host/toolkit/LocalLeaderboard.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <exception>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace host::toolkit {

namespace {

using nlohmann::json;

constexpr int kVersion = 1;

// Entries that are not an object with an integer score of zero or more are dropped one by one.
std::vector<LeaderboardEntry> readEntries(const json& list) {
  std::vector<LeaderboardEntry> entries;
  if (!list.is_array()) return entries;
  for (const json& item : list) {
    if (!item.is_object() || !item.contains("score") || !item["score"].is_number_integer()) continue;
    const auto score = item["score"].get<long long>();
    if (score < 0 || score > INT32_MAX) continue;
    LeaderboardEntry entry{static_cast<int>(score), ""};
    if (item.contains("date") && item["date"].is_string()) entry.date = item["date"].get<std::string>();
    if (item.contains("game") && item["game"].is_string()) entry.game = item["game"].get<std::string>();
    entries.push_back(std::move(entry));
  }
  return entries;
}

using Boards = std::map<std::string, std::vector<LeaderboardEntry>>;

// The boards of a leaderboard file's text; nullopt and why for text that is not one.
std::optional<Boards> parseBoards(const std::string& text, std::string& why);

void keepBest(std::vector<LeaderboardEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
  // Best first now, so a game's first row is its best; its other rows go.
  std::vector<std::string> seen;
  std::erase_if(entries, [&seen](const LeaderboardEntry& entry) {
    if (entry.game.empty()) return false;
    if (std::find(seen.begin(), seen.end(), entry.game) != seen.end()) return true;
    seen.push_back(entry.game);
    return false;
  });
  std::stable_sort(entries.begin(), entries.end(),
                   [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
  if (entries.size() > LocalLeaderboard::kKeptScores) entries.resize(LocalLeaderboard::kKeptScores);
}

std::optional<Boards> parseBoards(const std::string& text, std::string& why) {
  try {
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("leaderboards") ||
        !document["leaderboards"].is_object()) {
      why = "is not a leaderboard file";
      return std::nullopt;
    }
    Boards boards;
    for (const auto& [leaderboard, list] : document["leaderboards"].items()) {
      if (leaderboard.empty()) continue;
      std::vector<LeaderboardEntry> entries = readEntries(list);
      keepBest(entries);
      if (!entries.empty()) boards[leaderboard] = std::move(entries);
    }
    return boards;
  } catch (const std::exception& error) {  // the JSON library's own limits (e.g. memory): treated as bad JSON
    why = std::string("is not a leaderboard file (") + error.what() + ")";
    return std::nullopt;
  }
}

bool sameEntry(const LeaderboardEntry& a, const LeaderboardEntry& b) {
  return a.score == b.score && a.date == b.date && a.game == b.game;
}

// Every row of either side, an entry made twice counted as often as the side that has it more often.
void mergeInto(std::vector<LeaderboardEntry>& mine, const std::vector<LeaderboardEntry>& theirs) {
  std::vector<LeaderboardEntry> extra;
  for (const LeaderboardEntry& entry : theirs) {
    auto count = [&](const std::vector<LeaderboardEntry>& list) {
      return std::count_if(list.begin(), list.end(), [&](const LeaderboardEntry& e) { return sameEntry(e, entry); });
    };
    if (count(theirs) > count(mine) + count(extra)) extra.push_back(entry);
  }
  mine.insert(mine.end(), extra.begin(), extra.end());
  keepBest(mine);
}

}  // namespace

LocalLeaderboard::LocalLeaderboard(std::filesystem::path file, std::function<std::string()> today)
    : file_(std::move(file)), today_(today ? std::move(today) : std::function<std::string()>(&localDate)) {
  load();
}

std::string LocalLeaderboard::localDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return "";
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// Anything that is not a leaderboard file (a folder, a FIFO, a huge or unreadable file, bad JSON) is moved
// aside and the boards start empty; a missing file is a first run.
void LocalLeaderboard::load() {
  const eng::FileRead read = eng::readRegularFile(file_, kMaxFileBytes);
  if (read.status == eng::FileRead::Status::missing) return;
  if (!read.ok()) {
    moveAside(("cannot be read (" + read.problem + ")").c_str());
    return;
  }
  std::string why;
  std::optional<Boards> boards = parseBoards(read.bytes, why);
  if (!boards) {
    moveAside(why.c_str());
    return;
  }
  boards_ = std::move(*boards);
}

void LocalLeaderboard::moveAside(const char* why) {
  std::string problem;
  std::optional<std::filesystem::path> aside = eng::moveAside(file_, {}, &problem);
  if (!aside) {
    eng::log("host: leaderboard file %s %s and could not be moved aside (%s)", file_.c_str(), why, problem.c_str());
  } else {
    eng::log("host: leaderboard file %s %s; moved to %s, starting fresh", file_.c_str(), why, aside->c_str());
  }
}

bool LocalLeaderboard::submit(const std::string& leaderboard, int score, const std::string& game) {
  if (leaderboard.empty() || score < 0) {
    eng::log("host: score %d for leaderboard '%s' refused", score, leaderboard.c_str());
    return false;
  }
  std::vector<LeaderboardEntry>& entries = boards_[leaderboard];
  entries.push_back({score, today_(), game});
  keepBest(entries);
  return save();
}

// Another copy of the game, or this one before a restore, may have written rows this one never saw: the file
// on disk is read again and merged in, so no row is ever lost by a write.
void LocalLeaderboard::mergeWithFile() {
  const eng::FileRead read = eng::readRegularFile(file_, kMaxFileBytes);
  if (!read.ok()) return;
  std::string why;
  std::optional<Boards> onDisk = parseBoards(read.bytes, why);
  if (!onDisk) return;
  for (const auto& [leaderboard, entries] : *onDisk) mergeInto(boards_[leaderboard], entries);
}

bool LocalLeaderboard::save() {
  mergeWithFile();
  json boards = json::object();
  for (const auto& [leaderboard, entries] : boards_) {
    json list = json::array();
    for (const LeaderboardEntry& entry : entries) {
      json row = {{"score", entry.score}, {"date", entry.date}};
      if (!entry.game.empty()) row["game"] = entry.game;
      list.push_back(std::move(row));
    }
    boards[leaderboard] = std::move(list);
  }
  const json document = {{"version", kVersion}, {"leaderboards", std::move(boards)}};
  const std::string text = document.dump(2, ' ', false, json::error_handler_t::replace) + '\n';
  std::string problem;
  if (!eng::writeFileAtomically(file_, text, &problem)) {
    eng::log("host: leaderboard file %s could not be written (%s)", file_.c_str(), problem.c_str());
    return false;
  }
  return true;
}

const std::vector<LeaderboardEntry>& LocalLeaderboard::top(const std::string& leaderboard) const {
  static const std::vector<LeaderboardEntry> kNone;
  auto it = boards_.find(leaderboard);
  return it == boards_.end() ? kNone : it->second;
}

std::string LocalLeaderboard::topScoreText(const std::string& leaderboard) const {
  const std::vector<LeaderboardEntry>& entries = top(leaderboard);
  return entries.empty() ? std::string() : std::to_string(entries.front().score);
}

std::vector<std::string> LocalLeaderboard::leaderboards() const {
  std::vector<std::string> names;
  for (const auto& [leaderboard, entries] : boards_) names.push_back(leaderboard);
  return names;
}

}  // namespace host::toolkit
