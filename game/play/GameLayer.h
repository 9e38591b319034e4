// The game screen's layer: parent of the board, the tray and the head-up display; runs what happens around
// the rules (score, shake, game over, tutorial hooks). The dialogs and the celebration come with the screens.
#pragma once

#include "engine/core/Ref.h"
#include "game/shell/BasicLayer.h"

class GameBoard;
class ItemLayer;
class TouchBoard;

class GameLayer : public BasicLayer {
 public:
  static constexpr float kShakeSeconds = 0.2f;
  static constexpr float kShakeStrengthPerWidth = 0.02f;
  static constexpr float kTurnGraySeconds = 1.0f;

  static GameLayer* create();
  bool init() override;
  ~GameLayer() override;

  // The children the screen is built from; null until set. The layer does not own them beyond being their
  // parent, so each getter checks the node is still a child.
  virtual GameBoard* getGameBoard() const;
  virtual void setGameBoard(GameBoard* board) { gameBoard = board; }
  virtual ItemLayer* getItemLayer() const;
  virtual void setItemLayer(ItemLayer* layer) { itemLayer = layer; }
  virtual TouchBoard* getTouchBoard() const;
  virtual void setTouchBoard(TouchBoard* tray) { touchBoard = tray; }
  // The tray holds video pieces only until one has been dropped.
  virtual bool getIsContinueWithBomb() const { return isContinueWithBomb; }
  virtual void setIsContinueWithBomb(bool value) { isContinueWithBomb = value; }
  // True while the video-piece tutorial is on screen.
  virtual bool getInVideoCellGuide() const { return inVideoCellGuide; }
  virtual void setInVideoCellGuide(bool inGuide) { inVideoCellGuide = inGuide; }

  // The game's single rewarded-video continue has been offered.
  bool getRewardVideoUsed() const { return rewardVideoUsed; }
  void setRewardVideoUsed(bool used) { rewardVideoUsed = used; }
  // Refills still owed the guarantee that every piece of the set fits.
  int getRewardCounter() const { return rewardCounter; }
  void setRewardCounter(int count) { rewardCounter = count; }
  // The game-over sequence has started and no continue has followed.
  bool getIsGameOver() const { return isGameOver; }
  // How often the sequence was started on this screen (a second call while over counts too).
  int getGameOverCount() const { return gameOverCount; }

  // Tutorial nodes built by the guide code; held here so the board can hide them after a step.
  eng::Node* getGuideLayer() const { return guideLayer.get(); }
  void setGuideLayer(eng::Node* node) { guideLayer.reset(node); }
  eng::Node* getGuideHand() const { return guideHand.get(); }
  void setGuideHand(eng::Node* node) { guideHand.reset(node); }
  void hideGuideLayer();
  void hideHand();

  // Resumes the mode's saved game unless `skip` (a new game or a tutorial step).
  void loadGameInfo(bool skip);
  // Keeps the game in progress for later; a finished game is not kept.
  void saveGame();

  // Adds points to the running score (through the head-up display when there is one).
  virtual void updateScore(int score);
  // A short jolt of the whole screen.
  void shake();
  // Nothing in the tray can be played: ends the game, stores a new best, greys the board a moment later.
  void gameOver();
  void turnGray(float delta);
  // The new-best celebration; its particles and crown come with the screen.
  void showRecordAni();

 private:
  void clearSavedGameFlag();
  void storeBestScore(int score);
  void storeRewardState();

  GameBoard* gameBoard = nullptr;    // a child, not owned
  ItemLayer* itemLayer = nullptr;    // a child, not owned
  TouchBoard* touchBoard = nullptr;  // a child, not owned
  bool isContinueWithBomb = false;
  bool inVideoCellGuide = false;
  bool rewardVideoUsed = false;
  int rewardCounter = 0;
  bool isGameOver = false;
  int gameOverCount = 0;
  eng::RefPtr<eng::Node> guideLayer;
  eng::RefPtr<eng::Node> guideHand;
};
