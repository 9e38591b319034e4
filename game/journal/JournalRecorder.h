// Keeps the journal of the ordinary game on the screen it is a child of: the position it started from, then
// every intent the game carried out. When the game ends with a score above the mode's best journal, the
// journal becomes the mode's best game (bestJournalPath). Main thread only.
#pragma once

#include "engine/core/Node.h"
#include "game/journal/Journal.h"

class GameLayer;

class JournalRecorder : public eng::Node {
 public:
  static constexpr const char* kName = "journalRecorder";

  // Null for a game that is not recorded (a tutorial, practice, the daily puzzle, a replay).
  static JournalRecorder* attachTo(GameLayer* screen);
  ~JournalRecorder() override;

  void update(float delta) override;
  const Journal& getJournal() const { return journal; }

 private:
  bool start(GameLayer* screen);
  void keepIfBest();

  Journal journal;
  bool overSeen = false;
};

// The score of the journal stored at `path`, or -1 when there is none this game can read.
int storedJournalScore(const std::string& path);
