// The practice controls on the game screen, where the best score shows in other games (practice keeps no
// best): undo, and the hint switch; while hints are on, the piece the player picks up shows one placement
// where it fits. Main thread only.
#pragma once

#include "engine/core/Node.h"

class Cell;
class GameLayer;
class MySprite;

class PracticeBar : public eng::Node {
 public:
  static constexpr const char* kName = "practiceBar";

  // Builds the bar onto the screen's head-up display; null without one.
  static PracticeBar* attachTo(GameLayer* screen);
  bool init() override;
  void update(float delta) override;

  bool getHintsOn() const { return hintsOn; }
  void setHintsOn(bool on);
  MySprite* getUndoBtn() const { return undoBtn; }
  MySprite* getHintBtn() const { return hintBtn; }

 private:
  GameLayer* screen() const;
  MySprite* addButton(const char* icon, float side, const char* id, void (PracticeBar::*action)());
  void undo_callBack();
  void hint_callBack();

  MySprite* undoBtn = nullptr;  // children, not owned
  MySprite* hintBtn = nullptr;
  bool hintsOn = false;
  const Cell* hinted = nullptr;  // compared only, never used: the held piece whose hint shows
};
