// Statistics after a known list of games, the chart's last 100 scores with the running best, the tally of an
// unfinished game that still counts, and unreadable stored tables.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../rules/RulesFixture.h"
#include "engine/core/SettingsStore.h"
#include "game/stats/ModeStats.h"

// Drives the statistics both in memory, through ModeStats and its add, and through the stats
// functions that keep one table and one unfinished tally per mode in the settings store. A
// finished game enters its mode's table with recordGame and is read back by load, while an
// unfinished one waits under saveRun until recordUnfinishedRun moves it into that table. The
// expected counts hold only if the mode's table is empty when a test starts.
class ModeStatsTest : public RulesFixture {};

TEST_F(ModeStatsTest, NumbersAfterAKnownListOfGames) {
  // Each tally lists moves, lines, best move and score, so the lines add up to 3 + 8 + 0 + 2 = 13
  // and the average is 760 / 4 = 190.
  const RunTally games[] = {{10, 3, 30, 120}, {25, 8, 60, 400}, {4, 0, 9, 40}, {12, 2, 20, 200}};
  for (const RunTally& game : games) stats::recordGame("classic", game);
  const ModeStats s = stats::load("classic");
  EXPECT_EQ(s.played, 4);
  EXPECT_EQ(s.best(), 400);
  EXPECT_DOUBLE_EQ(s.average(), 190.0);
  EXPECT_DOUBLE_EQ(s.median(), 160.0) << "the mean of the two middle scores 120 and 200";
  EXPECT_EQ(s.lines, 13);
  EXPECT_EQ(s.bestMove, 60);
  EXPECT_EQ(s.longest, 25);
  EXPECT_EQ(s.chartScores(), (std::vector<int>{120, 400, 40, 200}));
  EXPECT_EQ(s.chartRunningBest(), (std::vector<int>{120, 400, 400, 400}));
  EXPECT_EQ(stats::load("survival").played, 0) << "each mode has its own table";
  stats::recordGame("survival", {3, 1, 5, 77});
  EXPECT_DOUBLE_EQ(stats::load("survival").median(), 77.0);
  stats::recordGame("survival", {3, 1, 5, 80});
  EXPECT_DOUBLE_EQ(stats::load("survival").median(), 78.5) << "an odd sum of the middle pair keeps its half";
}

TEST_F(ModeStatsTest, TheChartShowsTheLastHundredWithTheBestFromBeforeThem) {
  ModeStats s;
  s.add({1, 0, 1, 5000});
  // With the 5000 that makes 121 scores; the window of 100 drops it and 0 to 19, so it starts at
  // 20.
  for (int i = 0; i < 120; ++i) s.add({1, 0, 1, i});
  ASSERT_EQ(s.chartScores().size(), 100u);
  EXPECT_EQ(s.chartScores().front(), 20);
  EXPECT_EQ(s.chartRunningBest().front(), 5000) << "the best of a game no longer shown still counts";
  EXPECT_EQ(ModeStats::fromText(s.toText()).scores, s.scores);
}

TEST_F(ModeStatsTest, AnInterruptedGameCountsWithItsTallyWhenANewOneStarts) {
  stats::saveRun("bomb", {7, 2, 40, 95});
  EXPECT_EQ(stats::loadRun("bomb"), (RunTally{7, 2, 40, 95}));
  stats::recordUnfinishedRun("bomb");
  const ModeStats s = stats::load("bomb");
  EXPECT_EQ(s.played, 1);
  EXPECT_EQ(s.best(), 95);
  EXPECT_EQ(stats::loadRun("bomb").moves, 0) << "the tally is gone once counted";
  stats::recordUnfinishedRun("bomb");
  EXPECT_EQ(stats::load("bomb").played, 1) << "no tally, nothing counted";
}

// The tally is written without a JSON document; what is stored must stay the text one would dump.
TEST_F(ModeStatsTest, ARunTallyIsStoredAsItsJsonText) {
  // The largest 32-bit int and zero test both ends of the number writing.
  const RunTally run{12, 3, 2147483647, 0};
  stats::saveRun("survival", run);
  // This JSON type sorts its keys, so the stored text must run bestMove, lines, moves, score,
  // whatever order is listed here.
  const nlohmann::json expected = {
      {"moves", run.moves}, {"lines", run.lines}, {"bestMove", run.bestMove}, {"score", run.score}};
  EXPECT_EQ(eng::SettingsStore::shared().getString("statsRun_survival", ""), expected.dump());
  EXPECT_EQ(stats::loadRun("survival"), run);
}

TEST_F(ModeStatsTest, UnreadableStoredTablesStartEmpty) {
  // In turn: cut-off JSON, an array instead of an object, no scores, and scores that are not a
  // list.
  for (const char* text : {"{", "[1,2]", "{\"played\":3}", "{\"scores\":\"many\"}"}) {
    SCOPED_TRACE(text);
    eng::SettingsStore::shared().setString("stats_classic", text);
    EXPECT_TRUE(stats::load("classic").scores.empty());
  }
  eng::SettingsStore::shared().setString("stats_classic", "{\"scores\":[5,\"x\",-3,9],\"played\":1}");
  const ModeStats s = stats::load("classic");
  EXPECT_EQ(s.scores, (std::vector<int>{5, 0, 9})) << "foreign entries skipped, negative ones read as 0";
  EXPECT_EQ(s.played, 3) << "never fewer games than scores";
}
