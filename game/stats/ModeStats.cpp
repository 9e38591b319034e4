// Statistics tables and tallies in the settings store (JSON text under "stats_<table>" and "statsRun_<table>").
#include "game/stats/ModeStats.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "game/practice/PlayVariant.h"

namespace {

// The table name becomes part of the stored key, so renaming a table, or a name that modeName
// returns, leaves its earlier statistics under the old key.
std::string statsKey(const std::string& table) { return "stats_" + table; }
constexpr const char* kRunKeyPrefix = "statsRun_";
std::string runKey(const std::string& table) { return kRunKeyPrefix + table; }

// A missing key, a value that is not an integer and a negative number all read as 0, so a damaged
// field costs only itself and the rest of the table still loads.
int intOr(const nlohmann::json& from, const char* key) {
  return from.contains(key) && from[key].is_number_integer() ? std::max(0, from[key].get<int>()) : 0;
}

}  // namespace

int ModeStats::best() const { return scores.empty() ? 0 : *std::max_element(scores.begin(), scores.end()); }

// The sum starts from 0.0 and so runs in double: it neither overflows int over a long history nor
// drops the fraction in the division.
double ModeStats::average() const {
  if (scores.empty()) return 0;
  return std::accumulate(scores.begin(), scores.end(), 0.0) / static_cast<double>(scores.size());
}

double ModeStats::median() const {
  if (scores.empty()) return 0;
  // Sorts a copy, because the order of scores is the order of play and the chart depends on it.
  // For 40, 10, 30, 20 the sorted middle index is 2, and the result is the mean of 20 and 30,
  // which is 25.
  std::vector<int> sorted = scores;
  std::sort(sorted.begin(), sorted.end());
  const size_t middle = sorted.size() / 2;
  if (sorted.size() % 2 == 1) return sorted[middle];
  return (static_cast<double>(sorted[middle - 1]) + sorted[middle]) / 2.0;
}

std::vector<int> ModeStats::chartScores() const {
  // The comparison comes before the subtraction because size_t cannot go negative: 30 scores start
  // at 0, while 130 start at 30 and leave the last 100.
  const size_t first = scores.size() > kChartGames ? scores.size() - kChartGames : 0;
  return {scores.begin() + static_cast<std::ptrdiff_t>(first), scores.end()};
}

// The best before the chart's first game counts too, so the line never starts below the real best.
std::vector<int> ModeStats::chartRunningBest() const {
  // Must pick the same window as chartScores, since ScoreChart pairs the two vectors by index.
  const size_t first = scores.size() > kChartGames ? scores.size() - kChartGames : 0;
  int best = 0;
  for (size_t i = 0; i < first; ++i) best = std::max(best, scores[i]);
  std::vector<int> line;
  for (size_t i = first; i < scores.size(); ++i) {
    best = std::max(best, scores[i]);
    line.push_back(best);
  }
  return line;
}

// Only totals that the scores cannot give are kept as fields; best, average and median are worked
// out from scores on request.
void ModeStats::add(const RunTally& game) {
  ++played;
  lines += game.lines;
  bestMove = std::max(bestMove, game.bestMove);
  longest = std::max(longest, game.moves);
  scores.push_back(game.score);
}

// The key names must match those fromText reads; one that differs would load as 0 without any
// message.
std::string ModeStats::toText() const {
  return nlohmann::json{{"played", played}, {"lines", lines}, {"bestMove", bestMove}, {"longest", longest},
                        {"scores", scores}}
      .dump();
}

ModeStats ModeStats::fromText(const std::string& text) {
  ModeStats stats;
  if (text.empty()) return stats;
  // With exceptions turned off, malformed text parses to a discarded value, which is not an object
  // and so takes the same path as a table of the wrong shape.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("scores") || !json["scores"].is_array()) {
    eng::log("stats: a statistics table is not readable; it starts again empty");
    return stats;
  }
  for (const auto& score : json["scores"]) {
    if (score.is_number_integer()) stats.scores.push_back(std::max(0, score.get<int>()));
  }
  // Keeps played from falling below the number of scores: a stored 3 beside five scores loads as
  // 5. A larger stored count stands.
  stats.played = std::max(intOr(json, "played"), static_cast<int>(stats.scores.size()));
  stats.lines = intOr(json, "lines");
  stats.bestMove = intOr(json, "bestMove");
  stats.longest = intOr(json, "longest");
  return stats;
}

namespace stats {

std::string currentTable() {
  const PlayVariant& variant = PlayVariant::shared();
  // The daily check comes first, so a variant that is both daily and practice counts under
  // "daily".
  if (variant.isDaily()) return "daily";
  if (variant.isPractice()) return "";
  return modeName(GameData::getInstance()->getGameMode());
}

ModeStats load(const std::string& table) {
  return ModeStats::fromText(eng::SettingsStore::shared().getString(statsKey(table), ""));
}

void recordGame(const std::string& table, const RunTally& game) {
  if (table.empty()) return;
  eng::SettingsStore& store = eng::SettingsStore::shared();
  // Spans the new table and the removal of the tally. If the first were stored without the second,
  // recordUnfinishedRun could later find the tally and count the same game twice.
  eng::SettingsStore::Transaction whole(store);
  ModeStats stats = load(table);
  stats.add(game);
  store.setString(statsKey(table), stats.toText());
  store.remove(runKey(table));
}

RunTally loadRun(const std::string& table) {
  RunTally run;
  const nlohmann::json json =
      nlohmann::json::parse(eng::SettingsStore::shared().getString(runKey(table), ""), nullptr, false);
  // Text that does not parse to an object gives a tally of zeros, which recordUnfinishedRun takes
  // as no game to count.
  if (!json.is_object()) return run;
  run.moves = intOr(json, "moves");
  run.lines = intOr(json, "lines");
  run.bestMove = intOr(json, "bestMove");
  run.score = intOr(json, "score");
  return run;
}

// Once a move: the text is the one a JSON object of the four numbers dumps to (keys in order), written on
// the stack rather than through a document built and thrown away.
void saveRun(const std::string& table, const RunTally& run) {
  if (table.empty()) return;
  char key[96], text[128];
  const int keyLength = std::snprintf(key, sizeof key, "%s%s", kRunKeyPrefix, table.c_str());
  // The fixed characters come to 40 and a 32-bit int prints as at most 11, so the longest text is
  // 84 characters and fits the buffer.
  const int textLength = std::snprintf(text, sizeof text, "{\"bestMove\":%d,\"lines\":%d,\"moves\":%d,\"score\":%d}",
                                       run.bestMove, run.lines, run.moves, run.score);
  const std::string_view value(text, static_cast<size_t>(std::max(0, textLength)));
  // snprintf returns the length the whole key needs, even when it had to cut it, so a result of 96
  // or more means the buffer holds a truncated key that must not be used.
  if (keyLength > 0 && static_cast<size_t>(keyLength) < sizeof key) {
    eng::SettingsStore::shared().setString(std::string_view(key, static_cast<size_t>(keyLength)), value);
  } else {
    eng::SettingsStore::shared().setString(runKey(table), value);  // a table name longer than any the game has
  }
}

void clearRun(const std::string& table) {
  if (!table.empty()) eng::SettingsStore::shared().remove(runKey(table));
}

void recordUnfinishedRun(const std::string& table) {
  if (table.empty()) return;
  const RunTally run = loadRun(table);
  // recordGame removes the tally, so calling this again adds nothing. A tally without moves is
  // left stored as it is.
  if (run.moves > 0) recordGame(table, run);
}

}  // namespace stats
