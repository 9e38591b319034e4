// The daily reset of the rating counter: when a new local day is detected, and that rating stops it.
#include <string>

#include "support/StoreFixture.h"

namespace {

using NewDayTest = StoreFixture;

struct Day {
  const char* lastDate;
  int year, month, day;
  bool reset;
  const char* storedAfter;
};

TEST_F(NewDayTest, ResetsTheCounterOnANewDayOnly) {
  const Day cases[] = {
      {"2024-3-7", 2024, 3, 7, false, "2024-3-7"},
      {"2024-3-7", 2024, 3, 8, true, "2024-3-8"},
      {"2024-3-7", 2024, 4, 1, true, "2024-4-1"},
      {"2024-3-7", 2025, 1, 1, true, "2025-1-1"},
      {"2024-12-31", 2024, 12, 31, false, "2024-12-31"},
      {"2024-3-7", 2024, 3, 6, false, "2024-3-7"},      // a clock set back a day
      {"", 2024, 3, 7, true, "2024-3-7"},               // never reset before
      {"2024-3-7-9", 2024, 3, 7, false, "2024-3-7-9"},  // extra fields are ignored
      // A stored date that is not three fields is rewritten, so the counter can never stay stuck.
      {"garbage", 2024, 3, 7, true, "2024-3-7"},
      {"2024-3", 2024, 3, 7, true, "2024-3-7"},
      {"a-b-c", 2024, 3, 7, true, "2024-3-7"},  // fields that are no numbers read as 0
  };
  GameData& gd = gameData();
  for (const Day& c : cases) {
    gd.setLastDate(c.lastDate);
    gd.setAutoRateCountToday(2);
    EXPECT_EQ(gd.checkNewDay(c.year, c.month, c.day), c.reset) << c.lastDate;
    EXPECT_EQ(gd.getAutoRateCountToday(), c.reset ? 0 : 2) << c.lastDate;
    EXPECT_EQ(gd.getLastDate(), c.storedAfter) << c.lastDate;
  }
}

TEST_F(NewDayTest, DoesNothingOnceTheGameIsRated) {
  GameData& gd = gameData();
  gd.setRateGame(true);
  gd.setAutoRateCountToday(2);
  EXPECT_FALSE(gd.checkNewDay(2025, 1, 1));
  EXPECT_EQ(gd.getLastDate(), "");
  gd.setLastDate("2024-3-7");
  EXPECT_FALSE(gd.checkNewDay(2025, 1, 1));
  EXPECT_EQ(gd.getLastDate(), "2024-3-7");
  EXPECT_EQ(gd.getAutoRateCountToday(), 2);
}

TEST_F(NewDayTest, ResetSurvivesARestart) {
  gameData().setAutoRateCountToday(2);
  gameData().checkNewDay(2024, 3, 7);
  restart();
  EXPECT_EQ(gameData().getLastDate(), "2024-3-7");
  EXPECT_EQ(gameData().getAutoRateCountToday(), 0);
}

TEST(LocalDate, TodayIsAPlausibleCalendarDate) {
  const LocalDate today = GameData::todayLocalDate();
  EXPECT_GE(today.year, 2024);
  EXPECT_GE(today.month, 1);
  EXPECT_LE(today.month, 12);
  EXPECT_GE(today.day, 1);
  EXPECT_LE(today.day, 31);
}

}  // namespace
