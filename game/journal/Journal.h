// A game as its start and its intents: the journal that every ordinary game keeps, that the best game of each
// mode is stored as, and that a replay plays back. A stable text of lines; the first names the format.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/model/Intent.h"
#include "game/practice/GameSnapshot.h"
#include "game/state/GameMode.h"

struct Journal {
  static constexpr int kFormat = 1;

  std::string gameVersion;  // the game that recorded it; a replay needs the same rules
  GAMEMODE mode = GAMEMODE_CLASSIC;
  int score = 0;            // the score when it was written
  GameSnapshot start;       // the position the intents start from, with the dealer's random state
  // The player's intents, and before each survival refill how many stars had reached the gauge then (the
  // rotation power, and so the dealer's playability test, counts only those): an entry with landed >= 0.
  struct Entry {
    model::Intent intent;
    int landed = -1;
  };
  std::vector<Entry> entries;
};

// The version of this game, as --version names it.
std::string journalGameVersion();

std::string journalToText(const Journal& journal);
// Null with a reason in `error` for text that is not a whole journal this game can play back.
std::optional<Journal> journalFromText(const std::string& text, std::string* error);

// Where the best ordinary game of a mode is kept: <data folder>/replays/best-<mode>.journal.
std::string bestJournalPath(GAMEMODE mode);
// A journal file read and checked: a regular file of at most a few MiB that is a whole journal this game can
// play back. Null with a reason in `error` otherwise.
std::optional<Journal> readJournalFile(const std::string& path, std::string* error);
