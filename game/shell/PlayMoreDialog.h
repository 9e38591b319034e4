// The home screen's extras: practice in each rule set, the day's puzzle (with its date and the streak) and
// the statistics page. Also the starts of those games, for the result screens' "play again". Main thread.
#pragma once

#include "game/shell/ExtrasPanel.h"
#include "game/state/GameMode.h"

class PlayMoreDialog : public ExtrasPanel {
 public:
  static constexpr const char* kName = "play_more_dialog";

  static PlayMoreDialog* create();
  bool init() override;

  // A practice game of the rules: its own saved game is resumed when there is one.
  static void startPractice(GAMEMODE mode);
  // Today's puzzle: the counted attempt (resumed when it is under way), or practice once it is used.
  static void startDaily();

 private:
  void stats_callBack();
};
