// The desktop's game service: a local leaderboard per identifier (the best 20 scores with their dates), kept as
// one JSON file in the data folder. A file that cannot be read as such (not a regular file, over the size cap,
// unreadable, not leaderboard JSON) is moved aside (the newest three such copies are kept) and a fresh board
// is started. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace host::toolkit {

struct LeaderboardEntry {
  int score = 0;
  std::string date;  // local date of the submission, YYYY-MM-DD
  std::string game;  // which game submitted it; one game keeps one row, its best ("" for no game named)
};

class LocalLeaderboard {
 public:
  static constexpr size_t kKeptScores = 20;
  static constexpr const char* kFileName = "leaderboards.json";
  // Three boards of 20 scores take a few kilobytes; anything far bigger is not ours.
  static constexpr size_t kMaxFileBytes = 1u << 20;

  // `today` gives the date stored with a score; the local calendar date when empty.
  explicit LocalLeaderboard(std::filesystem::path file, std::function<std::string()> today = {});

  // Records a score and writes the file, merged with the rows the file holds by then (another copy of the
  // game may have added some): the union of both, best kept. False (and one log line) for an empty identifier, a negative
  // score, or a file that could not be written (the score is still kept for this run).
  // A score from a game that has a row already (a game continued after its video) replaces that row when higher.
  bool submit(const std::string& leaderboard, int score, const std::string& game = "");
  // Best first; equal scores keep the order they were made in.
  const std::vector<LeaderboardEntry>& top(const std::string& leaderboard) const;
  // The best score as text, or empty when the board has none.
  std::string topScoreText(const std::string& leaderboard) const;
  std::vector<std::string> leaderboards() const;

  const std::filesystem::path& file() const { return file_; }
  static std::string localDate();

 private:
  void load();
  void moveAside(const char* why);
  void mergeWithFile();
  bool save();

  std::filesystem::path file_;
  std::function<std::string()> today_;
  std::map<std::string, std::vector<LeaderboardEntry>> boards_;
};

}  // namespace host::toolkit
