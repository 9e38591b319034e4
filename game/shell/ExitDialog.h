// The dialog that asks whether to leave the game: stay closes it, quit ends the application.
#pragma once

#include "game/shell/BasicLayer.h"

namespace eng {
class Sprite;
}

class MySprite;

class ExitDialog : public BasicLayer {
 public:
  static ExitDialog* create();
  bool init() override;
  ~ExitDialog() override;
  void onEnter() override;

  eng::Sprite* getPanel() const { return panel; }
  // Null when their frames are missing.
  MySprite* getStayButton() const { return stayBtn; }
  MySprite* getQuitButton() const { return quitBtn; }

 private:
  MySprite* addButton(const char* frame, const char* icon, float x, void (ExitDialog::*action)());
  void stay_callBack();
  void quit_callBack();

  eng::Sprite* panel = nullptr;  // children, not owned
  MySprite* stayBtn = nullptr;
  MySprite* quitBtn = nullptr;
};
