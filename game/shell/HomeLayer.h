// The home screen: the logo with its glow and twinkling stars, the three mode buttons that start or resume a
// game, and the sound, rate and leaderboard buttons. The back key opens the exit dialog.
#pragma once

#include "engine/core/Ref.h"
#include "game/shell/BasicLayer.h"
#include "game/state/GameMode.h"

namespace eng {
class Event;
class Scale9Sprite;
class Sprite;
enum class KeyCode;
}  // namespace eng

class MySprite;

class HomeLayer : public BasicLayer {
 public:
  static constexpr int kRateDialogZ = 200;
  static constexpr int kExitDialogZ = 201;
  static constexpr int kSoundOnTag = 1;
  static constexpr int kMoreDialogZ = 202;

  static HomeLayer* create();
  bool init() override;
  ~HomeLayer() override;
  void onEnter() override;

  void initData();
  void initView();
  // Starts a fresh game when `startNew`, else resumes the mode's saved game.
  void resumeGame(bool startNew);
  // Ctrl+N: whether the mode has a game waiting to be resumed, and a new game of the mode over it.
  bool hasSavedGame(GAMEMODE mode) const;
  void startNewGame(GAMEMODE mode);
  void onKeyReleased(eng::KeyCode key, eng::Event* event);

  eng::Node* getGlowNode() const { return glowNode; }
  eng::Node* getStarNode() const { return starNode; }
  eng::Node* getBottomBar() const { return bottomBar; }
  eng::Scale9Sprite* getShine(GAMEMODE mode) const;
  // Null when its frame is missing.
  MySprite* getModeButton(GAMEMODE mode) const;
  MySprite* getSoundBtn() const { return soundBtn; }
  MySprite* getRateBtn() const { return rateBtn; }
  MySprite* getRankBtn() const { return rankBtn; }
  MySprite* getMoreBtn() const { return moreBtn; }

 private:
  void addLogoGlow();
  void addTwinklingStars();
  void addShootingStars();
  void addModeButtons();
  MySprite* addModeButton(GAMEMODE mode, float y, const char* icon, float iconY);
  eng::Scale9Sprite* addShine(MySprite* button);
  void addBottomBar();
  void makeShineSweeps();
  void startShines();

  void modeBtn_callBack(GAMEMODE mode);
  void openMode(GAMEMODE mode);
  void sound_callBack();
  void showSoundState(bool on);
  void rate_callBack();
  void rank_callBack();
  void addMoreButton();
  void more_callBack();
  void addSettingsButton();
  void settings_callBack();
  void refreshSoundButton();
  void refreshModeCaptions();

  eng::Node* glowNode = nullptr;                // children of the layer, not owned
  eng::Node* starNode = nullptr;
  eng::Scale9Sprite* classicGlow = nullptr;
  eng::Scale9Sprite* survivalGlow = nullptr;
  eng::Scale9Sprite* bombGlow = nullptr;
  // The three sweeps, made with the screen and started each time it enters, so entering builds no action.
  eng::RefPtr<eng::Action> shineSweeps[3];
  eng::Node* bottomBar = nullptr;
  MySprite* rankBtn = nullptr;
  MySprite* modeButtons[3] = {nullptr, nullptr, nullptr};
  MySprite* soundBtn = nullptr;
  MySprite* rateBtn = nullptr;
  MySprite* moreBtn = nullptr;
  MySprite* settingsBtn = nullptr;
};
