// The game screen's layer: builds the screen (board, tray, head-up display, backgrounds, frame decorations),
// resumes a saved game and runs what happens around the rules: score, shake, the game-over sequence with its
// continue offer, rating prompt and full-screen ad, the new-best celebration, leaving and the back key.
//
// The members are implemented across several files, one per concern:
//   GameLayer.cpp          building the screen, accessors, saving and leaving, the back key, the shake
//   GameLayerGameOver.cpp  the game-over sequence, the rating and ad pacing, continuing, the dialogs
//   GameLayerRecord.cpp    the new-best celebration: particles, the armature and the flying crown
//   GameLayerGuide.cpp     the tutorials: the dimmed layer with its spotlights and the animated hand
//   GameLayerAutosave.cpp  saving after every settled move
// Main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/shell/BasicLayer.h"

namespace eng {
class Armature;
class Event;
class Scale9Sprite;
class Sprite;
enum class KeyCode;
enum class MovementEventType;
}  // namespace eng

namespace model {
struct BoardPosition;
struct GameState;
}

class GameBoard;
class ItemLayer;
class OverLayer;
class TouchBoard;

class GameLayer : public BasicLayer {
 public:
  static constexpr float kShakeSeconds = 0.2f;
  static constexpr float kShakeStrengthPerWidth = 0.02f;
  static constexpr int kShakeActionTag = 0x5a4b;
  static constexpr float kTurnGraySeconds = 1.0f;
  static constexpr float kShowVideoAdsSeconds = 3.0f;
  static constexpr float kSlideDelay = 0.4f;
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr int kRefillsOwedAfterVideo = 5;
  static constexpr int kOverLayerZ = 200;
  static constexpr int kRateDialogZ = 300;
  static constexpr int kVideoDialogZ = 400;
  static constexpr int kDecorationZ = 201;
  static constexpr int kCelebrationZ = 199;
  static constexpr int kCrownZ = 200;
  static constexpr const char* kOverLayerName = "overLayer";
  static constexpr const char* kRateDialogName = "rate_dialog";
  static constexpr const char* kVideoDialogName = "video_ads_dialog";

  // The whole screen, built from the game state of the current mode.
  static GameLayer* create();
  // The layer alone: no stored state is read and no child is built, so a caller (tests, tools) can assemble
  // the screen piece by piece with the setters below.
  static GameLayer* createBare();
  // Names the game on the running screen for the local leaderboard, so that a game continued after its
  // video keeps one row; unique across runs. Empty without a game screen.
  static std::string runningGameKey();
  const std::string& getGameKey() const { return gameKey; }
  bool init() override;
  bool init(bool buildScreen);
  ~GameLayer() override;

  // The children the screen is built from; null until set. The layer does not own them beyond being their
  // parent, so each getter checks the node is still a child.
  virtual GameBoard* getGameBoard() const;
  virtual void setGameBoard(GameBoard* board) { gameBoard = board; }
  virtual ItemLayer* getItemLayer() const;
  virtual void setItemLayer(ItemLayer* layer) { itemLayer = layer; }
  virtual TouchBoard* getTouchBoard() const;
  virtual void setTouchBoard(TouchBoard* tray) { touchBoard = tray; }
  // The game on this screen (its board's model); null while the screen has no board.
  model::GameState* getModel() const;
  // The board's position as plain values, and that position put back exactly (practice undo, a replay's
  // start); empty / false without a board.
  std::optional<model::BoardPosition> capturePosition() const;
  bool resumePosition(const model::BoardPosition& position);
  // The end of the game is decided but waits for the last clearing to be seen.
  bool isGameOverPending() const;
  // The tray holds video pieces only until one has been dropped. Kept in the board's game (GameBoard::getModel).
  virtual bool getIsContinueWithBomb() const;
  virtual void setIsContinueWithBomb(bool value);
  // True while the video-piece tutorial is on screen.
  virtual bool getInVideoCellGuide() const { return inVideoCellGuide; }
  virtual void setInVideoCellGuide(bool inGuide) { inVideoCellGuide = inGuide; }

  // Reads the mode's best from the store; the continue state waits for loadGameInfo.
  void initData();
  void initView();

  // The game's single rewarded-video continue has been offered.
  bool getRewardVideoUsed() const;
  void setRewardVideoUsed(bool used);
  // Refills still owed the guarantee that every piece of the set fits.
  int getRewardCounter() const;
  void setRewardCounter(int count);
  // The game-over sequence has started and no continue has followed.
  bool getIsGameOver() const { return isGameOver; }
  // A tutorial step is on screen (its mode's tutorial is pending).
  bool inTutorial() const { return anyGuidePending(); }
  // How often the sequence was asked for on this screen (a second call while over counts too).
  int getGameOverCount() const { return gameOverCount; }
  // The mode's best score when the screen was built.
  int getBestScoreAtStart() const { return bestScoreAtStart; }
  eng::Sprite* getBottomBg() const { return bottomBg; }
  eng::Scale9Sprite* getCenterBg() const { return centerBg; }
  // The flying crown of the celebration; null before it starts.
  eng::Sprite* getCrown() const { return crown; }

  // Tutorial nodes built by the guide code; held here so the board can hide them after a step.
  eng::Node* getGuideLayer() const { return guideLayer.get(); }
  void setGuideLayer(eng::Node* node) { guideLayer.reset(node); }
  eng::Node* getGuideHand() const { return guideHand.get(); }
  void setGuideHand(eng::Node* node) { guideHand.reset(node); }
  // The two spotlit points of a tutorial step (the tray piece and its target); (0, 0) until set.
  const eng::Vec2& getGuidePoint1() const { return guidePoint1; }
  const eng::Vec2& getGuidePoint2() const { return guidePoint2; }
  void setGuidePoints(const eng::Vec2& piece, const eng::Vec2& target) {
    guidePoint1 = piece;
    guidePoint2 = target;
  }
  static constexpr int kGuideLayerZ = 300;
  // The tutorial's one line of words, a child of the guide layer.
  static constexpr const char* kGuideCaptionName = "guideCaption";
  // In the bomb tutorial the hand grips the one-square piece this far right and down of its centre, so the
  // hand lies beside the bomb instead of over it.
  static constexpr float kBombGrip = 30;
  static constexpr int kGuideHandZ = 301;
  // The step's spotlights: the tray piece (or the rotate button) and its target. Built once per screen;
  // later calls only show it again.
  void showGuideLayer();
  // Starts the hand's tap or drag for what the tutorial waits for now; nothing outside a tutorial.
  void showHand();
  void hideGuideLayer();
  void hideHand();
  // The rotate button was pressed in the rotation step: the lower spotlight moves to the piece to turn.
  void completeRotateGuide();
  // The video-piece tutorial: spotlights on the video piece (`from`) and its target (`to`), both in world
  // coordinates; the points are kept for the hand.
  void showVideoCellGuide(const eng::Vec2& from, const eng::Vec2& to);

  // Resumes the mode's saved game unless `skip` (a new game or a tutorial step). Only a resumed game takes
  // over the stored continue state (video used, refills owed, video pieces); either way the store is cleared.
  void loadGameInfo(bool skip);
  // Keeps the game in progress for later; a finished game is not kept.
  void saveGame();
  // The board calls this once a move has settled (lines and blasts done, the tray refilled): the game is
  // saved at once, so a crash loses at most the move in flight. Not during tutorials (GameLayerAutosave.cpp).
  void moveSettled();
  // Saves a game in progress and goes to the home screen.
  void returnHomePage();
  // The head-up display's replay button calls this before it restarts the scene. Only the day's puzzle has
  // something to do: a counted attempt ends there, and the new game is the same puzzle again, as practice.
  void replay();
  // The back key: closes the rating dialog, leaves the game-over screen for home, else nothing.
  void onKeyReleased(eng::KeyCode key, eng::Event* event);

  // Adds points to the running score (through the head-up display when there is one).
  virtual void updateScore(int score);
  // A short jolt of the whole screen.
  void shake();
  // The jolt's largest offset along each axis.
  float shakeStrength() const;

  // --- game over and continuing ----------------------------------------------------------------------
  // Nothing in the tray can be played: ends the game, stores a new best, greys the board a moment later and
  // then offers the video continue.
  void gameOver();
  void turnGray(float delta);
  void showVideoAds(float delta);
  // After the offer (or without one): the rating prompt, a full-screen ad or straight to the result.
  virtual void playOverAni(bool allowInterstitial);
  void onFullAdClosed(bool showRate);
  virtual void createOverLayer(float delta);
  // The result built hidden with the screen, waiting for the game's end; null once shown or without one.
  OverLayer* getReadyResult() const;
  void hideOverLayer();
  virtual void showOverLayer();
  virtual void showFeedback(bool isAuto);
  virtual void showFeedbackFinish(bool isAuto);
  // The rewarded video of the offer was watched: the game goes on with a tray of single squares.
  virtual void continueGame();
  // The tray's video piece was granted, or its video failed.
  virtual void continueWithBomb();
  virtual void cancelWithBomb();
  // The tray's video button: the video runs at once, without the offer panel.
  void showVideoDialog();

  // --- practice and the day's puzzle (GameLayerPractice.cpp) --------------------------------------------
  // Their end of a game: no record, no video offer, no rating prompt; the board greys, then their result.
  void practiceGameOver();
  void showPracticeResult(float delta);
  // Takes a game over back (practice undo): the sequence stops, its result goes, play goes on.
  void cancelGameOver();

  // --- new best --------------------------------------------------------------------------------------
  void showRecordAni();
  void showCrown();
  void crownMoveEnd(eng::Node* node);
  void movement_callback(eng::Armature* armature, eng::MovementEventType type, const std::string& name);

 private:
  void listenToBackKey();
  void leaveTutorial();
  void readModeState();
  void takeOverRewardState(bool resumed);
  void clearStoredRewardState();
  void readPracticeState();
  void seedDailyDeal();
  bool anyGuidePending() const;
  // The continue state: the game's field once there is a board, else the layer's own `kept` copy.
  template <class T>
  T continueState(T model::GameState::*field, const T& kept) const;
  template <class T>
  void setContinueState(T model::GameState::*field, T& kept, T value);
  void addHeadUpDisplay(bool slideIn);
  void addBoard();
  void addCenterPanel();
  void addBottomPanel(bool slideIn);
  void addDecorations();
  void addTray(bool slideIn);
  void addReadyResult();
  // The ready result when it can stand for a freshly built one, else null (and a stale one is gone).
  OverLayer* takeReadyResult();
  void clearSavedGameFlag();
  void storeBestScore(int score);
  void storeRewardState();
  bool shouldPromptRating();
  eng::Vec2 celebrationPoint(float heightFraction) const;
  // tutorials
  struct Spotlight;
  void buildGuideLayer(const Spotlight& lower, const Spotlight& upper, float upperFrame);
  void addGuideCaption(eng::Node* layer);
  std::string guideCaptionKey() const;
  eng::Node* createDimmedArea(const Spotlight& spot, const char* holeName) const;
  eng::Vec2 bottomPanelPoint(float dx, float dy) const;
  eng::Vec2 centerPanelPoint(float dx, float dy) const;
  eng::Vec2 lowerSpotlightPoint() const;
  eng::Vec2 guideDragStart() const;
  eng::Vec2 guideDragEnd() const;
  bool handTapsRotatedPiece() const;
  void runHandTap(const eng::Vec2& at);
  void runHandDrag(const eng::Vec2& from, const eng::Vec2& to);

  GameBoard* gameBoard = nullptr;    // a child, not owned
  ItemLayer* itemLayer = nullptr;    // a child, not owned
  TouchBoard* touchBoard = nullptr;  // a child, not owned
  bool isContinueWithBomb = false;
  bool inVideoCellGuide = false;
  eng::Sprite* bottomBg = nullptr;         // a child, not owned
  eng::Scale9Sprite* centerBg = nullptr;   // a child, not owned
  int bestScoreAtStart = 0;
  eng::RefPtr<eng::Node> guideLayer;
  eng::RefPtr<eng::Node> guideHand;
  bool rewardVideoUsed = false;
  int rewardCounter = 0;
  bool isGameOver = false;
  int gameOverCount = 0;
  eng::Vec2 guidePoint1;
  eng::Vec2 guidePoint2;
  eng::Sprite* crown = nullptr;  // a child, not owned
  OverLayer* readyResult = nullptr;  // a hidden child, not owned
  std::string gameKey;
};
