// Watches the game screen it is a child of and keeps what lies beyond the rules: after every settled move it
// updates the statistics tally, and in practice and daily games keeps their own saved game; in practice it
// also holds the undo history. It only reads the screen, except when asked to undo. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "game/practice/GameSnapshot.h"
#include "game/stats/ModeStats.h"

class GameLayer;

class PlayWatcher : public eng::Node {
 public:
  static constexpr const char* kName = "playWatcher";

  // Builds the watcher onto a freshly built game screen: resumes the practice or daily game's own saved game
  // when `resume`, and takes up (or starts) the statistics tally. Null without a screen.
  static PlayWatcher* attachTo(GameLayer* screen, bool resume);
  // The watcher of the running game screen, or null.
  static PlayWatcher* ofRunningScreen();

  void update(float delta) override;
  ~PlayWatcher() override;

  // The game is over and its result about to show: it counts now (once; later calls do nothing).
  void finishGame();

  // Practice only: back to before the last move (the last finished move when the game is over). False when
  // there is nothing to undo, the game is not a practice game, or a move is still running.
  bool undo();
  // Why undo() would refuse now; "" when it would not.
  std::string undoRefusal();
  // Some move of this game could be taken back (perhaps once the running one has settled).
  bool hasMoveToUndo() const { return unsettledMoves > 0 || history.size() >= 2; }
  int historySize() const { return static_cast<int>(history.size()); }
  const RunTally& getTally() const { return tally; }

 private:
  bool start(GameLayer* screen, bool resume);
  GameLayer* screen() const;
  int gameScore() const;
  void keepSettledMove();
  void onMoveSettled();
  // Adds the moves played since the last count to the tally.
  void countPlayedMoves();
  void saveOwnGame();

  std::vector<GameSnapshot> history;  // settled positions, the newest last
  RunTally tally;
  std::string table;  // the statistics table; "" for practice
  int unsettledMoves = 0;  // played since the last settled position
  int settledScore = 0;
  int linesSinceSettled = 0;
  bool finished = false;
};
