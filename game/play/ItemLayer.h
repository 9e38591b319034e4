// The head-up display at the top of the game screen: the running score with its quick count-up, the mode's
// best score, the new-best crown, and the pause button that slides open a menu of four round buttons
// (sound, replay, home, vibration).
//
//   ItemLayer.cpp      the score panels, the count-up and the new-best check
//   ItemLayerMenu.cpp  the pause menu, its animation and its buttons
// Main thread only.
#pragma once

#include "game/shell/BasicLayer.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class GameLayer;
class MySprite;

class ItemLayer : public BasicLayer {
 public:
  static constexpr float kCountUpSeconds = 0.5f;
  static constexpr float kMenuSeconds = 0.2f;
  static constexpr int kSoundOnTag = 1;
  static constexpr const char* kCaptionName = "caption";  // each score panel's word picture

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
  eng::Label* getBestScoreLabel() const { return bestScoreLabel; }
  eng::Sprite* getScoreBg() const { return scoreBg; }
  eng::Sprite* getBestScoreBg() const { return bestScoreBg; }
  // The lowest point of the display's strip and its captions, in its parent's space: pop-ups stay below.
  float getLowestEdge() const;

  // Disabled while the game is over, enabled again when play continues.
  void setPauseEnable(bool enabled);
  bool isPauseEnabled() const;
  // The menu is open; the game ignores play meanwhile.
  bool isOnPuaseOn() const { return onPauseOn; }
  // A menu animation is running; the pause button waits for it.
  bool isPauseActing() const { return pauseActing; }

  // The buttons' actions (each is also what a touch on the button runs).
  void pause_callBack();
  void sound_callBack();
  void replay_callBack();
  void home_callBack();
  void shake_callBack();
  void settings_callBack();
  // Null when the button's frame is missing.
  MySprite* getPauseBtn() const { return pauseBtn; }
  MySprite* getSoundBtn() const { return soundBtn; }
  MySprite* getReplayBtn() const { return replayBtn; }
  MySprite* getHomeBtn() const { return homeBtn; }
  MySprite* getShakeBtn() const { return shakeBtn; }
  MySprite* getSettingsBtn() const { return settingsBtn; }

 private:
  void buildScorePanels();
  void addDailyName();
  void buildMenu();
  MySprite* addMenuButton(const char* icon, float barX, void (ItemLayer::*action)());
  eng::Vec2 onBar(float px, float py) const;
  void openMenu();
  void closeMenu();
  void showSoundState(bool on);
  void refreshMenuIcons();
  void countUpStep();
  void showScore(int score);
  GameLayer* gameScreen() const;
  static bool anyGuidePending();

  int oldScoreNum = 0;
  int curScoreNum = 0;
  float scoreUpInterval = 0.1f;
  int bestScoreNum = 0;
  bool canResetGameBoard = false;
  eng::Label* curScoreLabel = nullptr;   // child of scoreBg, or null
  eng::Label* bestScoreLabel = nullptr;  // child of bestScoreBg, or null
  bool isNewRecord = false;
  eng::Sprite* topBg = nullptr;  // children, not owned
  eng::Sprite* bestScoreBg = nullptr;
  eng::Sprite* scoreBg = nullptr;
  MySprite* soundBtn = nullptr;
  MySprite* replayBtn = nullptr;
  MySprite* shakeBtn = nullptr;
  MySprite* settingsBtn = nullptr;
  MySprite* homeBtn = nullptr;
  eng::Sprite* crown = nullptr;
  MySprite* pauseBtn = nullptr;
  bool onPauseOn = false;
  bool pauseActing = false;
  bool pauseEnabled = true;  // kept also without a pause button, so the state can be asked
};
