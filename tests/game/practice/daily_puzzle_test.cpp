// The day's puzzle: its seed depends on the date alone, its history keeps one counted score per day, and the
// streak counts the days in a row.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "../rules/RulesFixture.h"
#include "engine/core/SettingsStore.h"
#include "engine/text/Label.h"
#include "game/practice/DailyPuzzle.h"
#include "game/shell/PlayMoreDialog.h"
#include "game/stats/ModeStats.h"

// Checks how the day's puzzle derives its seed, records scores and counts its streak, then how the
// extras dialog closes an attempt left from the day before. The daily functions share one history
// kept in the settings store, so the order of the records within a test matters. Most tests pass
// fixed dates and do not depend on the clock; the last one works from the real current date.
class DailyPuzzleTest : public RulesFixture {};

namespace {

// Searches depth first, testing a node before its children, and returns the first match or null.
// The starting node must not be null.
const eng::Node* findDescendant(const eng::Node* node, const std::string& name) {
  if (node->getName() == name) return node;
  for (const eng::Node* child : node->getChildren()) {
    if (const eng::Node* found = findDescendant(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

TEST_F(DailyPuzzleTest, TheSeedIsFixedForADateAndDiffersBetweenDates) {
  // Fixed values: the seed is the FNV-1a hash of the date text, the same on every machine.
  EXPECT_EQ(daily::dateText({2026, 3, 7}), "2026-03-07");
  EXPECT_EQ(daily::seedFor({2026, 12, 24}), daily::seedFor({2026, 12, 24}));
  // Pins the value itself: comparing two calls with each other would not notice a changed hash or
  // date format, which would change the puzzle of every date.
  EXPECT_EQ(daily::seedFor({2026, 12, 24}), 1277442010u);
  std::set<uint32_t> seeds;
  int days = 0;
  for (int year = 2025; year <= 2028; ++year) {
    for (int month = 1; month <= 12; ++month) {
      // Stopping at 28 keeps every date valid in every month. The set drops repeats, so its size
      // equals the 4 * 12 * 28 = 1344 days only if all seeds differ.
      for (int day = 1; day <= 28; ++day, ++days) seeds.insert(daily::seedFor({year, month, day}));
    }
  }
  EXPECT_EQ(static_cast<int>(seeds.size()), days) << "no two dates share a seed";
}

TEST_F(DailyPuzzleTest, OnlyTheFirstScoreOfADayCountsAndTheStreakCountsDaysInARow) {
  const LocalDate today{2026, 3, 2};
  EXPECT_FALSE(daily::attempted(today));
  EXPECT_EQ(daily::streak(today), 0);
  daily::recordScore({2026, 2, 27}, 50);
  daily::recordScore({2026, 2, 28}, 70);  // 2026 is no leap year: 1 March follows
  daily::recordScore({2026, 3, 1}, 90);
  EXPECT_EQ(daily::streak(today), 3) << "today not played yet: the streak up to yesterday";
  daily::markAttempted(today);
  EXPECT_TRUE(daily::attempted(today));
  daily::recordScore(today, 120);
  // The second record of the date is ignored: the history stays at four entries and its last one
  // keeps 120.
  daily::recordScore(today, 999);
  EXPECT_EQ(daily::streak(today), 4);
  ASSERT_EQ(daily::history().size(), 4u);
  EXPECT_EQ(daily::history().back().score, 120) << "a later score of the same day is practice";
  EXPECT_EQ(daily::streak({2026, 3, 4}), 0) << "a day missed breaks the streak";
}

TEST_F(DailyPuzzleTest, ABrokenHistoryEntryIsSkippedAndTheRestKept) {
  // One entry lacks the colon and another has a score that is no number. Only these two are
  // dropped, and the others keep their order.
  eng::SettingsStore::shared().setString("dailyHistory", "2026-01-01:10,garbage,2026-01-02:x,2026-01-03:30");
  const std::vector<daily::Entry> entries = daily::history();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].date, "2026-01-01");
  EXPECT_EQ(entries[1].score, 30);
}

// Yesterday's attempt, left running, counts for yesterday as soon as the extras dialog opens, so this
// morning's streak includes it.
TEST_F(DailyPuzzleTest, AnAttemptLeftRunningYesterdayCountsInTheStreakShownToday) {
  const LocalDate today = GameData::todayLocalDate();
  // Going through sys_days makes the subtraction cross month and year ends: the day before 1 March
  // 2026 comes out as 28 February.
  const std::chrono::year_month_day before(std::chrono::sys_days(std::chrono::year(today.year) /
                                                                 std::chrono::month(unsigned(today.month)) /
                                                                 std::chrono::day(unsigned(today.day))) -
                                           std::chrono::days(1));
  const LocalDate yesterday{int(before.year()), int(unsigned(before.month())), int(unsigned(before.day()))};
  eng::SettingsStore& store = eng::SettingsStore::shared();
  store.setString("dailySavedDate", daily::dateText(yesterday));
  store.setString("dailySavedGame", "{}");
  // The 40 expected in the history comes from this tally, as the saved game is an empty object
  // without a score.
  stats::saveRun("daily", RunTally{5, 2, 20, 40});

  PlayMoreDialog* dialog = PlayMoreDialog::create();
  ASSERT_NE(dialog, nullptr);
  // The dialog is never added to a parent, so the test holds its own reference until the release
  // at the end.
  dialog->retain();
  const auto* streak = dynamic_cast<const eng::Label*>(findDescendant(dialog, "dailyStreak"));
  ASSERT_NE(streak, nullptr);
  // Only the ending is compared, leaving the wording free; the space keeps 11 from passing as 1.
  EXPECT_TRUE(streak->getString().ends_with(" 1")) << streak->getString();
  ASSERT_EQ(daily::history().size(), 1u);
  EXPECT_EQ(daily::history()[0].date, daily::dateText(yesterday));
  EXPECT_EQ(daily::history()[0].score, 40);
  EXPECT_EQ(store.getString("dailySavedGame", ""), "") << "yesterday's attempt is not resumed today";
  dialog->release();
}
