// The day's seed, history and streak. History: "dailyHistory", "YYYY-MM-DD:score" entries joined by ",".
#include "game/practice/DailyPuzzle.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/SettingsStore.h"

namespace daily {
namespace {

// Derives the day's seed and keeps the attempt mark and scores as text in the settings store.
// Everything hangs on dateText: seedFor hashes its output, and stored days are matched against it,
// so a changed format would alter the seeds and lose touch with saved days. attempted, best and
// streak read through history, which parses the stored list afresh at each call.
constexpr const char* kHistoryKey = "dailyHistory";
constexpr const char* kAttemptKey = "dailyAttempted";

std::chrono::sys_days toDays(const LocalDate& date) {
  return std::chrono::sys_days(std::chrono::year(date.year) / std::chrono::month(unsigned(date.month)) /
                               std::chrono::day(unsigned(date.day)));
}

std::string storedText(const char* key) { return eng::SettingsStore::shared().getString(key, ""); }

}  // namespace

std::string dateText(const LocalDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

uint32_t seedFor(const LocalDate& date) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : dateText(date)) {
    // FNV-1a needs the xor before the multiplication; swapping them would deal other games. The
    // unsigned product wraps at 32 bits by design.
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

// Entries that do not read as "date:score" are skipped, so one bad entry never hides the rest.
std::vector<Entry> history() {
  std::vector<Entry> entries;
  for (const std::string& token : GameData::split(storedText(kHistoryKey), ",")) {
    const size_t colon = token.find(':');
    // A ten-character date puts the colon at index 10; a token without a colon gives npos and
    // fails the same test.
    if (colon != 10 || token.size() == colon + 1) continue;
    char* end = nullptr;
    const long score = std::strtol(token.c_str() + colon + 1, &end, 10);
    // "12x" stops strtol at the x and is dropped. The upper bound keeps the cast to int lossless.
    if (*end != '\0' || score < 0 || score > 100000000) continue;
    entries.push_back({token.substr(0, colon), static_cast<int>(score)});
  }
  return entries;
}

bool attempted(const LocalDate& date) {
  const std::string text = dateText(date);
  if (storedText(kAttemptKey) == text) return true;
  for (const Entry& entry : history()) {
    if (entry.date == text) return true;
  }
  return false;
}

void markAttempted(const LocalDate& date) { eng::SettingsStore::shared().setString(kAttemptKey, dateText(date)); }

void recordScore(const LocalDate& date, int score) {
  const std::string text = dateText(date);
  for (const Entry& entry : history()) {
    if (entry.date == text) return;
  }
  // Appends to the raw text instead of rebuilding it from parsed entries, so entries that history
  // skips stay stored.
  std::string stored = storedText(kHistoryKey);
  if (!stored.empty()) stored += ",";
  eng::SettingsStore::shared().setString(kHistoryKey, stored + text + ":" + std::to_string(score));
}

int best() {
  int top = 0;
  for (const Entry& entry : history()) top = std::max(top, entry.score);
  return top;
}

int streak(const LocalDate& today) {
  std::vector<std::string> played;
  for (const Entry& entry : history()) played.push_back(entry.date);
  auto playedOn = [&](std::chrono::sys_days day) {
    const std::chrono::year_month_day ymd(day);
    const LocalDate date{int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
    return std::find(played.begin(), played.end(), dateText(date)) != played.end();
  };
  std::chrono::sys_days day = toDays(today);
  // With the 3rd, 4th and 5th played and today the 6th still open, counting starts at the 5th and
  // gives 3. If the 5th were missing too, the result would be 0.
  if (!playedOn(day)) day -= std::chrono::days(1);
  int count = 0;
  while (playedOn(day) && count < 100000) {
    ++count;
    day -= std::chrono::days(1);
  }
  return count;
}

}  // namespace daily
