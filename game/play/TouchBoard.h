// The tray below the board that holds the pieces on offer; the pieces are its children.
//
// The members are implemented across several files, one per concern:
//   TouchBoard.cpp            building, the slot table, accessors, stand-ins for the rotation power and the
//                             video button (their data only, so the board and tests can drive them)
//   TouchBoardGeneration.cpp  the first set and every later set: kinds, limits, markers, playability
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Node.h"

class Cell;
class GameBoard;
class GameLayer;

class TouchBoard : public eng::Node {
 public:
  // One slot of the tray: its home and the right edge of the band of tray x that picks its piece.
  struct PosInfo {
    float touchRight = 0;
    eng::Vec2 pos;
  };

  static constexpr float kCellScale = 0.5f;
  static constexpr float kSurvivalCellScale = 0.43f;
  static constexpr float kSlideInSeconds = 0.3f;
  static constexpr float kSlideInEaseRate = 0.3f;
  static constexpr float kSettleSeconds = 0.4f;  // from a new set to the playability test
  static constexpr int kMaxStars = 54;
  static constexpr int kSingleSquareKind = 0;

  // A tray of the given size; null when the node cannot be set up.
  static TouchBoard* create(const eng::Size& size);
  using eng::Node::init;
  bool init(const eng::Size& size);
  void initData(const eng::Size& size);
  // Lays the slots out and draws the first set.
  void initView();
  // The tutorial tray: lays the slots out; the tutorial's fixed pieces are added by the guide code.
  void initGuide();

  // --- slots -------------------------------------------------------------------------------------------
  // One entry per slot, null once its piece has been placed. The pieces are children of the tray, which
  // owns them; the entries only point at them.
  std::vector<Cell*>& getNextCellsVec() { return nextCellsVec; }
  // The home of each slot in tray coordinates, in slot order.
  std::vector<eng::Vec2> getNextCellsVecPos() const;
  const std::map<int, PosInfo>& getPosInfoMap() const { return posInfoMap; }
  int getNextCellsNum() const { return nextCellsNum; }
  // The scale of a piece resting in its slot.
  float getCellScale() const;
  // Removes the slot's piece from the tray (a placed piece) and empties the slot; false for a bad slot.
  bool removeCellFromSlot(int slot);
  // The kinds of the last drawn set in slot order; they limit the large pieces of the next set.
  const std::vector<int>& getLastSetKinds() const { return lastSetKinds; }

  // --- generation --------------------------------------------------------------------------------------
  // A kind below the current ceiling, from one draw of the shared random engine.
  int getNextCellKind();
  // The kind a draw gives under a ceiling: trunc(ceiling x draw / 2^32) in single precision, at most
  // ceiling - 1 (the largest draws round up to exactly 1 in single precision).
  static int kindFromDraw(int ceiling, uint32_t draw);
  // One draw as a fraction in [0, 1], in single precision.
  static float unitFromDraw(uint32_t draw);
  // Whether a freshly drawn kind may join the set being drawn.
  bool canCreateThisCell(int kind);
  // Large pieces counted against the limit: in the last drawn set plus those in the tray now.
  int getLShapeNums();
  // Draws a new set when every slot is empty, else does nothing; `firstIsSingle` puts a single square in
  // slot 0. In play it redraws until some piece fits, and while refills are owed, until every piece fits.
  void createNextCells(bool firstIsSingle);
  // The new set has settled: the board greys what cannot be placed, and touches are taken again.
  void moveEnd_callBack(float delta);
  // True while a new set slides in.
  bool getIsBusy() const { return isBusy; }
  void setIsBusy(bool busy) { isBusy = busy; }

  // --- rotation power and video button (data only for now) ---------------------------------------------
  virtual bool getIsRotating() const { return isRotating; }
  virtual void setIsRotating(bool rotating) { isRotating = rotating; }
  // Banked uses of the rotation power.
  int getRotateUses() const { return rotateUses; }
  void setRotateUses(int uses) { rotateUses = uses; }
  bool canRotate() const { return rotateUses > 0; }
  // Where collected stars fly to, in tray coordinates: the rotation gauge at the left of the tray.
  eng::Vec2 getRotatePos() const;
  // One collected star has arrived; the count is capped at kMaxStars.
  void updateStar();
  int getStarCount() const { return starCount; }
  void setStarCount(int count) { starCount = count; }
  // Called by a piece when its quarter turn has finished.
  void checkAfterRotate();
  // The offer to turn the unplaceable 3 x 3 piece into a video piece, shown over that piece.
  void showVideoBtn(const eng::Vec2& position);
  void hideVideoBtn();
  bool isVideoBtnVisible() const { return videoBtnVisible; }
  eng::Vec2 getVideoBtnPos() const { return videoBtnPos; }

 private:
  void initSlotTable();
  void createFirstCells();
  // One attempt at a whole set; false when the playability guarantees want it redrawn.
  bool drawSet(bool firstIsSingle);
  Cell* drawCellForSlot(int slot, bool firstIsSingle);
  void slideIntoSlot(Cell* piece, int slot);
  bool setMeetsGuarantees();
  bool boardHasEmptySquare() const;
  void removeAllCells();
  void recordSetKinds();
  bool inTray(int kind) const;
  GameLayer* getGameLayer() const;
  GameBoard* getGameBoard() const;

  int nextCellsNum = 0;
  std::vector<Cell*> nextCellsVec;  // children of the tray, not owned
  std::vector<int> lastSetKinds;
  std::map<int, PosInfo> posInfoMap;
  bool isBusy = false;

  bool isRotating = false;
  int rotateUses = 0;
  int starCount = 0;
  bool videoBtnVisible = false;
  eng::Vec2 videoBtnPos;
};
