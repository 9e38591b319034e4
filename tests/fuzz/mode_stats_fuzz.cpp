// libFuzzer target for a statistics table as stored in the settings store (the JSON text under
// "stats_<table>"): no input may crash. Whatever is read holds no negative number, counts at least the games
// it has scores for, gives figures that agree with each other, and survives being written and read again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/stats/ModeStats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogOnce();
  const ModeStats stats = ModeStats::fromText(std::string(fuzz::asText(data, size)));
  if (stats.played < 0 || stats.lines < 0 || stats.bestMove < 0 || stats.longest < 0) fuzz::fail("a negative count");
  if (stats.played < static_cast<int>(stats.scores.size())) fuzz::fail("fewer games than scores");
  for (int score : stats.scores)
    if (score < 0) fuzz::fail("a negative score");
  if (stats.average() > stats.best() || stats.median() > stats.best() || stats.average() < 0)
    fuzz::fail("average or median above the best");
  const std::vector<int> chart = stats.chartScores(), running = stats.chartRunningBest();
  if (chart.size() > ModeStats::kChartGames || running.size() != chart.size()) fuzz::fail("a chart of the wrong size");
  for (size_t i = 1; i < running.size(); ++i)
    if (running[i] < running[i - 1]) fuzz::fail("the running best goes down");
  if (!running.empty() && running.back() != stats.best()) fuzz::fail("the running best ends below the best");
  const ModeStats again = ModeStats::fromText(stats.toText());
  if (again.played != stats.played || again.lines != stats.lines || again.bestMove != stats.bestMove ||
      again.longest != stats.longest || again.scores != stats.scores)
    fuzz::fail("a table changed when written and read again");
  return 0;
}
