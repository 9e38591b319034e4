// The day's puzzle: classic rules, pieces dealt from a seed that depends on the date alone, so everyone
// plays the same game on the same date whatever the machine. The first attempt of a day counts; the history
// of counted scores and the streak of days played are kept in the settings store. Main thread only.
//
// Seed: the 32-bit FNV-1a hash (offset basis 2166136261, prime 16777619) of the date's ASCII text
// "YYYY-MM-DD" (zero-padded, e.g. "2026-12-24"); the shared MT19937 engine is seeded with it when the game
// starts, and every piece and colour of the game is drawn from that engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/state/GameData.h"

namespace daily {

struct Entry {
  std::string date;  // "YYYY-MM-DD"
  int score = 0;
};

std::string dateText(const LocalDate& date);
uint32_t seedFor(const LocalDate& date);

// Counted scores, oldest first.
std::vector<Entry> history();
// The day's attempt has been started (it may still be running) or finished.
bool attempted(const LocalDate& date);
void markAttempted(const LocalDate& date);
// Enters the day's counted score (once: a second call for the same date is ignored).
void recordScore(const LocalDate& date, int score);
// The highest counted score; 0 before the first.
int best();
// Days in a row with a counted score, ending today, or yesterday when today is not played yet.
int streak(const LocalDate& today);

}  // namespace daily
