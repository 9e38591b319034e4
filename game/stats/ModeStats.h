// The numbers of the statistics page, one table per kind of counted game ("classic", "survival", "bomb",
// "daily"), kept in the settings store; and the tally of the game in progress, kept after every move so
// that an interrupted game still counts. Practice games are never counted. Main thread only.
#pragma once

#include <string>
#include <vector>

// The running tally of one game.
struct RunTally {
  int moves = 0;
  int lines = 0;
  int bestMove = 0;  // the most points one move earned
  int score = 0;
  bool operator==(const RunTally&) const = default;
};

struct ModeStats {
  static constexpr int kChartGames = 100;

  int played = 0;
  int lines = 0;
  int bestMove = 0;
  int longest = 0;          // the most moves one game took
  std::vector<int> scores;  // every finished game's score, oldest first

  int best() const;
  double average() const;  // 0 without games
  double median() const;   // the middle score, or the mean of the two middle ones; 0 without games
  // The last kChartGames scores (oldest first) and, beside each, the best score up to and including it.
  std::vector<int> chartScores() const;
  std::vector<int> chartRunningBest() const;

  // Adds one finished game.
  void add(const RunTally& game);

  std::string toText() const;
  // Empty statistics (and one log line) for text that is not a statistics table.
  static ModeStats fromText(const std::string& text);
};

namespace stats {

// Which table the game now on screen counts in; "" for a game that is not counted (practice).
std::string currentTable();

ModeStats load(const std::string& table);
// Adds the game to its table and forgets the tally, in one commit.
void recordGame(const std::string& table, const RunTally& game);

RunTally loadRun(const std::string& table);
void saveRun(const std::string& table, const RunTally& run);
void clearRun(const std::string& table);
// A game left unfinished with moves made (its screen replaced by a new game) still counts.
void recordUnfinishedRun(const std::string& table);

}  // namespace stats
