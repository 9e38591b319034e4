// The question before Ctrl+N ends a game in progress: "yes" starts the new game, "no" (and the back key)
// closes the question and the game goes on. Main thread only.
#pragma once

#include <functional>

#include "game/shell/ClosableDialog.h"

class NewGameDialog : public ClosableDialog {
 public:
  static constexpr const char* kName = "new_game_dialog";
  static constexpr int kZOrder = 940;

  static NewGameDialog* create(std::function<void()> startNew);
  bool init(std::function<void()> startNew);

  void yes_callBack();

 private:
  std::function<void()> startNew;
};
