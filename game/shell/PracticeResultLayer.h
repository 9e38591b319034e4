// The result of a practice game or of the day's puzzle: the score, and for the day's puzzle its date, seed
// and the streak, so two players can compare the same game. Practice offers undo; both offer a new game and
// the way home. Main thread only.
#pragma once

#include "game/shell/ExtrasPanel.h"

class PracticeResultLayer : public ExtrasPanel {
 public:
  static PracticeResultLayer* create(int score);
  bool init(int score);

 private:
  void addDailyLines();
  void undo_callBack();
  void again_callBack();
  void home_callBack();
};
