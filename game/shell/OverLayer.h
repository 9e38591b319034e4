// The game-over panel the game screen puts over the board: a new best is first celebrated with a pop-up of
// flying stars, then the panel slides in and counts the final score up with a sound; its buttons replay, go
// home, open the leaderboard or the rating dialog. The game screen builds it hidden ahead of time, so the
// result appears at the end of a game without a frame spent building it. Main thread only.
#pragma once

#include <array>

#include "engine/core/Ref.h"
#include "game/shell/BasicLayer.h"

namespace eng {
class Action;
class Label;
class Scale9Sprite;
class Sprite;
class SpriteFrame;
}  // namespace eng

class BackgroundLayer;
class MySprite;

class OverLayer : public BasicLayer {
 public:
  static constexpr int kStarCount = 6;
  static constexpr int kRecordPartTag = 0;
  static constexpr int kRecordCaptionTag = 1;
  static constexpr float kPanelSeconds = 0.3f;
  // The count-up takes about this many frames for a large score.
  static constexpr int kCountFrames = 40;

  // Built and presented at once. `bestBefore`: the mode's best as it stood when the game screen was built;
  // `score`: the final score.
  static OverLayer* create(int bestBefore, int score);
  // Built hidden and still: nothing plays, nothing claims a touch, until present().
  static OverLayer* createReady();
  bool init() override;
  ~OverLayer() override;

  // Fills in the numbers and shows the layer with its celebration and slide-in, as a freshly built one
  // would. A layer is presented once; a second call only shows it again.
  void present(int bestBefore, int score);
  bool isPresented() const { return presented; }
  // The language switches (LanguageSetting::switchCount) the layer's pictures were taken under.
  unsigned getLanguageSwitches() const { return languageSwitches; }

  // Per frame while counting: the score label climbs to the final score.
  void update(float dt) override;

  void play_callBack();
  void close_callBack();
  void rank_callBack();
  void rate_callBack();

  bool getIsNewBest() const { return isNewBest; }
  int getTargetScore() const { return targetScore; }
  int getCountNum() const { return countNum; }
  eng::Sprite* getPanel() const { return panel; }
  // The panel has slid in and its buttons can be pressed.
  bool hasArrived() const;
  eng::Node* getRecordNode() const { return recordNode; }
  eng::Sprite* getHalo() const { return halo; }
  eng::Label* getScoreLabel() const { return scoreLabel; }
  eng::Label* getBestLabel() const { return bestLabel; }
  const std::array<eng::Sprite*, kStarCount>& getStars() const { return stars; }
  // Null when the button's frame is missing.
  MySprite* getPlayBtn() const { return playBtn; }
  MySprite* getCloseBtn() const { return closeBtn; }
  MySprite* getRankBtn() const { return rankBtn; }
  MySprite* getRateBtn() const { return rateBtn; }

 private:
  void buildPanel();
  void prepareActions();
  void addButtons();
  void addPlayShine();
  void buildRecordNode();
  eng::Label* addLabel(const char* font, const char* text, float px, float py);
  eng::Sprite* addToPanel(const char* frame, float px, float py);
  MySprite* addButton(const char* frame, const char* icon, float px, float py, void (OverLayer::*action)());
  void playNewBestAnimation();
  void flyStars();
  void playPanelAnimation();
  void startShine();
  void stopCelebration();

  bool presented = false;
  unsigned languageSwitches = 0;
  eng::Label* bestLabel = nullptr;  // children, not owned; labels null without their font
  eng::Label* scoreLabel = nullptr;
  int targetScore = 0;
  int countNum = 0;
  bool isNewBest = false;
  eng::Node* recordNode = nullptr;
  eng::Sprite* swingLeft = nullptr;
  eng::Sprite* swingRight = nullptr;
  eng::Sprite* scoreTitle = nullptr;
  eng::Sprite* newRecordText = nullptr;
  std::array<eng::Sprite*, kStarCount> stars{};
  eng::Scale9Sprite* glow = nullptr;
  BackgroundLayer* bgLayer = nullptr;
  eng::Sprite* panel = nullptr;
  eng::Sprite* halo = nullptr;
  eng::Sprite* newBestBadge = nullptr;
  eng::RefPtr<eng::SpriteFrame> newBestHaloFrame;
  // Made with the layer and run again when it appears, so appearing builds no action.
  eng::RefPtr<eng::Action> haloTurn, panelSlide, shineSweep;
  MySprite* playBtn = nullptr;
  MySprite* closeBtn = nullptr;
  MySprite* rankBtn = nullptr;
  MySprite* rateBtn = nullptr;
};
