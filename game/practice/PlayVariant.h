// What kind of game the game screen runs over the mode's rules: an ordinary game, a practice game or the
// counted attempt at the day's puzzle. Only an ordinary game keeps the mode's records (best score,
// leaderboard, rating prompt, the mode's saved game); the others keep saved games of their own.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/state/GameData.h"

enum class PLAYKIND { NORMAL, PRACTICE, DAILY, REPLAY };

class PlayVariant {
 public:
  static PlayVariant& shared();

  PLAYKIND getKind() const { return kind; }
  bool keepsRecords() const { return kind == PLAYKIND::NORMAL; }
  bool isPractice() const { return kind == PLAYKIND::PRACTICE; }
  bool isDaily() const { return kind == PLAYKIND::DAILY; }
  // A recorded game played back: it keeps nothing (no saved game, no statistics, no records).
  bool isReplay() const { return kind == PLAYKIND::REPLAY; }
  // A practice replay of the day's puzzle keeps its date and seed; other practice games have none.
  bool hasDailySeed() const { return dailySeeded; }
  const LocalDate& getDailyDate() const { return dailyDate; }
  uint32_t getDailySeed() const { return dailySeed; }
  // The best this game is measured against: the best counted day for the day's puzzle, else the mode's.
  int bestScore() const;
  // Where this game's own saved game is kept ("" for an ordinary game).
  std::string savedGameKey() const;

  void startNormal();
  void startPractice();
  void startDaily(const LocalDate& date, uint32_t seed, bool counted);
  void startReplay();

  // The mode as the automation interface names it: "classic", "practice-survival", "daily", ...
  std::string automationName() const;

 private:
  PLAYKIND kind = PLAYKIND::NORMAL;
  bool dailySeeded = false;
  LocalDate dailyDate;
  uint32_t dailySeed = 0;
};
