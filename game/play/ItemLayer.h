// The head-up display at the top of the game screen: the running score with its quick count-up, the mode's
// best score and the new-best crown. The pause menu's buttons come with the screen's buttons.
#pragma once

#include "game/shell/BasicLayer.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class ItemLayer : public BasicLayer {
 public:
  static constexpr float kCountUpSeconds = 0.5f;

  static ItemLayer* create();
  bool init() override;
  ~ItemLayer() override;

  virtual int getOldScoreNum() const { return oldScoreNum; }
  virtual void setOldScoreNum(int value) { oldScoreNum = value; }
  virtual int getCurScoreNum() const { return curScoreNum; }
  virtual void setCurScoreNum(int value) { curScoreNum = value; }
  virtual float getScoreUpInterval() const { return scoreUpInterval; }
  virtual void setScoreUpInterval(float value) { scoreUpInterval = value; }
  virtual int getBestScoreNum() const { return bestScoreNum; }
  virtual void setBestScoreNum(int value) { bestScoreNum = value; }
  virtual bool getCanResetGameBoard() const { return canResetGameBoard; }
  virtual void setCanResetGameBoard(bool value) { canResetGameBoard = value; }
  // Null when the score font could not be loaded; the score is still kept.
  virtual eng::Label* getCurScoreLabel() const { return curScoreLabel; }
  virtual void setCurScoreLabel(eng::Label* label) { curScoreLabel = label; }

  // The score grew by `delta` (> 0): counts the label up one point at a time over about half a second.
  void updateScore(int delta);
  // Sets the score at once (a restored game); the count-up position is left where it is.
  void resetInfoLabel(int score);

  bool getIsNewRecord() const { return isNewRecord; }
  void showRecord();
  void hideRecord();
  eng::Vec2 getCrownWorldPos() const;
  eng::Sprite* getCrown() const { return crown; }

  void setPauseEnable(bool enabled) { pauseEnabled = enabled; }
  bool isPauseEnabled() const { return pauseEnabled; }
  bool isOnPuaseOn() const { return onPauseOn; }

 private:
  void buildScorePanels();
  void countUpStep();
  void showScore(int score);
  static bool anyGuidePending();

  int oldScoreNum = 0;
  int curScoreNum = 0;
  float scoreUpInterval = 0.1f;
  int bestScoreNum = 0;
  bool canResetGameBoard = false;
  eng::Label* curScoreLabel = nullptr;   // child of scoreBg, or null
  eng::Label* bestScoreLabel = nullptr;  // child of bestScoreBg, or null
  eng::Sprite* topBg = nullptr;
  eng::Sprite* bestScoreBg = nullptr;
  eng::Sprite* scoreBg = nullptr;
  eng::Sprite* crown = nullptr;
  bool isNewRecord = false;
  bool pauseEnabled = true;
  bool onPauseOn = false;
};
