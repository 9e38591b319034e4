// The tray below the board that holds the pieces on offer; the pieces are its children.
//
// The members are implemented across several files, one per concern:
//   TouchBoard.cpp            building, the slot table, accessors
//   TouchBoardGeneration.cpp  the first set and every later set: kinds, limits, markers, playability
//   TouchBoardRotation.cpp    survival's star gauge and rotation power, the video button and video pieces,
//                             the refill of single squares after a continue
//   TouchBoardTouch.cpp       picking a piece up, dragging it over the board, dropping or sending it back
// Main thread only.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Node.h"
#include "game/model/GameState.h"

namespace eng {
class Event;
class Label;
class ProgressTimer;
class Sprite;
class Touch;
}  // namespace eng

class Cell;
class GameBoard;
struct Pos;
class GameLayer;
class MySprite;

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
  static constexpr int kStarsPerRotation = 6;
  static constexpr int kSingleSquareKind = 0;
  static constexpr int kVideoPieceKind = 18;   // the 3 x 3 square, the only piece a video can change
  static constexpr float kControlsStripWidth = 90;  // survival: left of this the rotation controls take touches
  static constexpr float kDragThreshold = 15;  // finger travel before a touch counts as a drag
  // A finger that has travelled this far from where it touched down is still inside the threshold: its
  // moves are ignored.
  static bool withinDragThreshold(const eng::Vec2& travel) {
    return std::fabs(travel.x) <= kDragThreshold && std::fabs(travel.y) <= kDragThreshold;
  }
  static constexpr float kLiftSeconds = 0.1f;  // lifting a piece and sending it home
  static constexpr float kLiftAboveFinger = 123;  // scaled by the screen's height scale
  static constexpr int kSelectedZ = 2;            // a held piece is drawn above the others
  static constexpr float kHeldGridScale = 0.9f;   // its squares, slightly apart

  // A tray of the given size; null when the node cannot be set up.
  static TouchBoard* create(const eng::Size& size);
  using eng::Node::init;
  bool init(const eng::Size& size);
  void initData(const eng::Size& size);
  // Lays the slots out and draws the first set.
  void initView();
  // The tutorial tray: the slot layout of a game, the step's fixed piece in slot 1 and first-set pieces
  // in the other slots.
  void initGuide();

  // --- the game it shows ------------------------------------------------------------------------------
  // The rules' state: the board's once the tray is on a game screen with one (taking over the pieces and
  // stars the tray was built with), else the tray's own.
  model::GameState& model();
  const model::GameState& model() const;
  // The slot holding this piece, or -1.
  int slotOfPiece(const Cell* piece) const { return slotOf(piece); }
  // The slot's piece could be picked up and played now: there is one, it is not greyed, and a tutorial
  // allows it.
  bool mayPlaySlot(int slot) const;
  // What the screen shows of the slot's piece: greyed (it cannot be played now), turning a quarter turn.
  bool slotShowsGrey(int slot) const;
  bool slotIsTurning(int slot) const;
  // The board would take the slot's piece with its head square on (row, col) (the tutorials' limits too).
  bool canDropAt(int slot, int row, int col) const;
  // Where a finger picks the slot's piece up, in world coordinates.
  eng::Vec2 slotWorldPoint(int slot) const;
  // How far a finger must carry the slot's lifted piece for its head square to land on (row, col): the held
  // piece follows the finger one for one in tray units.
  eng::Vec2 travelToHead(int slot, int row, int col) const;
  // A piece its caller made (a test, a tool) becomes the slot's, in the game and on screen; it must already
  // be a child of the tray.
  void setSlotPiece(int slot, Cell* piece);
  // Puts the piece of the model's slot on screen in its home (null for an empty slot), replacing what the
  // slot showed; `slideIn` brings it in from the right as a new set does.
  Cell* showSlot(int slot, bool slideIn = false);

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
  std::vector<int> getLastSetKinds() const;
  void setLastSetKinds(const std::vector<int>& kinds);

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

  // --- rotation power (survival) ---------------------------------------------------------------------
  // Runs the gauge, the counter badge and the rotate button's look every frame.
  void update(float delta) override;
  // Builds the spinning circle under each slot; they show which pieces can be turned.
  void createCircle();
  // One collected star has arrived at the gauge (the rules counted it when its square went).
  void updateStar();
  // Stars that have arrived: what the gauge shows and the power may spend.
  int getStarCount() const { return model().landedStars(); }
  // All stars arrived, `count` of them, capped at kMaxStars.
  void setStarCount(int count);
  // Whole uses of the power the stars pay for; setting it sets the star count to that many uses.
  int getRotateUses() const { return getStarCount() / kStarsPerRotation; }
  void setRotateUses(int uses);
  bool canRotate() const { return getStarCount() >= kStarsPerRotation; }
  // Where collected stars fly to, in tray coordinates: the gauge at the left of the tray.
  eng::Vec2 getRotatePos() const;
  // Switches the rotate button and its glow on or off when canRotate() changes.
  void setCanRotate();
  void rotate_callBack(eng::Node* sender);
  void beginRotate();
  // Pays for the power once a piece has been placed, however many turns were made.
  void endRotate();
  // Switches the power off unpaid and shows the gauge at the stars held: the position was put back.
  void cancelRotate();
  // Shows the circles under the occupied slots, or hides them all.
  void setCircleVisible(bool visible);
  // Called by a piece when its quarter turn has finished.
  void pieceTurned(const Cell* piece);
  void checkAfterRotate();
  // The power's quarter turn of the slot's piece in the game (the screen's piece spins after it).
  void turnInModel(int slot);
  virtual bool getIsRotating() const { return model().rotationActive; }
  virtual void setIsRotating(bool rotating) { model().rotationActive = rotating; }
  virtual bool getIsInRotateGuide() const { return isInRotateGuide; }
  virtual void setIsInRotateGuide(bool inGuide) { isInRotateGuide = inGuide; }
  // The gauge as it is drawn, 0..100 (a full gauge is one banked use).
  float getGaugePercentage() const;
  // The survival controls; null in the other modes, or when their art is missing.
  eng::ProgressTimer* getPowerGauge() const { return powerGauge; }
  MySprite* getRotateBtn() const { return rotateBtn; }
  eng::Node* getPowerGlow() const { return powerGlow; }
  eng::Node* getCountBadge() const { return countBadge; }
  eng::Label* getCountLabel() const { return countLabel; }
  const std::vector<eng::Sprite*>& getCircles() const { return circles; }

  // --- video button and video pieces -----------------------------------------------------------------
  // The offer to turn the unplaceable 3 x 3 piece into a video piece, shown over that piece.
  void showVideoBtn(const eng::Vec2& position);
  void hideVideoBtn();
  void video_callBack(eng::Node* sender);
  // Whether the offer is up; it holds even when the button's art is missing.
  bool isVideoBtnVisible() const { return videoBtnVisible; }
  eng::Vec2 getVideoBtnPos() const { return videoBtnPos; }
  MySprite* getVideoBtn() const { return videoBtn; }
  // The video was watched: every 3 x 3 piece becomes a video piece, everything else is greyed until one
  // of them has been dropped.
  // False, changing nothing, when the tray holds no 3 x 3 piece (nothing could be played).
  bool continueWithBomb();
  // After a continue at game over: a tray of single squares flies in while the tray takes no touches.
  void createNextCellsAfterVideo();
  void flyFinish(eng::Node* node);

  // --- touch -------------------------------------------------------------------------------------------
  void initListener();
  // Selects the piece whose touch band holds the point (tray coordinates) and lifts it above the finger.
  void setSelectCell(const eng::Vec2& point);
  void selMoveEnd_callBack(eng::Node* node);
  // Releases the selected piece: the board takes it, or it flies back to its slot.
  void placeCell(const eng::Vec2& point);
  Cell* getSelectCell() const { return selectCell; }
  bool getIsSelSellMoving() const { return isSelSellMoving; }
  void setIsSelSellMoving(bool moving) { isSelSellMoving = moving; }
  const eng::Vec2& getDragOffset() const { return dragOffset; }
  // The slot whose touch band holds the tray x, or -1.
  int slotAt(const eng::Vec2& point) const;
  // True while the game screen's pause menu is open: every way of playing the tray ignores play then.
  bool isPlayPausedByMenu() const;

  // --- keyboard and controller (TouchBoardKeys.cpp) -------------------------------------------------
  // Lifts the slot's piece as a touch would (same gates: busy, tutorial, grey); false when it cannot be had.
  bool selectSlotForKeys(int slot);
  // Puts the selected piece so that its head square lies on `head` and shows the preview there.
  void moveSelectedTo(const Pos& head);
  // The release of a drag, where the piece is now: the board takes it, or it flies back to its slot.
  void releaseSelected();
  // Back to the slot, nothing placed.
  void cancelSelected();
  // The rotation power on the selected piece (survival): presses the power first when it is not active.
  bool turnSelectedForKeys();
  // The slot of the selected piece, or -1.
  int getSelectedSlot() const { return slotOf(selectCell); }

 private:
  void initSlotTable();
  void createFirstCells();
  void createGuideCells();
  void placeInSlot(Cell* piece, int slot);
  void slideIntoSlot(Cell* piece, int slot);
  void removeAllCells();
  GameLayer* getGameLayer() const;
  GameBoard* getGameBoard() const;
  // rotation and video
  void initPowerView();
  void initGaugeAndButton();
  void initGlowAndBadge();
  void updateGauge();
  void updateRotateBadge();
  bool rotateRefused() const;
  bool beginRotateSelection(const eng::Vec2& point);
  void turnSelectedCell();
  bool greyedInRotateGuide(const Cell* piece) const;
  void runVideoBtnBob();
  void showVideoCellGuide();
  void flyInSingleSquare(int slot);
  // touch
  bool onTouchBegan(eng::Touch* touch, eng::Event* event);
  void onTouchMoved(eng::Touch* touch, eng::Event* event);
  void onTouchEnded(eng::Touch* touch, eng::Event* event);
  void onTouchCancelled(eng::Touch* touch, eng::Event* event);
  bool inTrayRect(const eng::Vec2& point) const;
  bool tutorialGateAllows(const Cell* piece) const;
  eng::Vec2 liftedPoint(const eng::Vec2& point) const;
  void sendSelectedHome();
  bool sentHomeForMenu();
  int slotOf(const Cell* piece) const;
  // The slot's piece, or null for an empty slot or one the tray does not have.
  Cell* pieceIn(int slot) const;

  int nextCellsNum = 0;
  std::vector<Cell*> nextCellsVec;  // children of the tray, not owned
  std::map<int, PosInfo> posInfoMap;
  bool isBusy = false;

  mutable model::GameState ownState;        // while no board holds the game
  mutable const GameBoard* attachedTo = nullptr;
  mutable bool ownStateUsed = false;  // the tray dealt or counted into ownState while it had no board

  // rotation power
  int displayedPercent = 0;  // how far the gauge animation has got; 100 per banked use
  bool powerOnShown = false;  // the circles and the power's look are on for the active power
  bool rotatePending = false;  // the touch picked a piece to turn and has not moved yet
  bool isInRotateGuide = false;
  bool powerShown = false;
  std::vector<Cell*> turningCells;  // turned on release, waiting for checkAfterRotate; not owned
  eng::ProgressTimer* powerGauge = nullptr;  // children of the tray, not owned
  MySprite* rotateBtn = nullptr;
  eng::Node* powerGlow = nullptr;
  eng::Node* countBadge = nullptr;
  eng::Label* countLabel = nullptr;
  std::vector<eng::Sprite*> circles;

  // video button and the refill after a continue
  bool videoBtnVisible = false;
  eng::Vec2 videoBtnPos;
  MySprite* videoBtn = nullptr;  // a child once made, kept for later offers
  int refillsInFlight = 0;

  // touch
  Cell* selectCell = nullptr;  // a child of the tray while selected, not owned
  Cell* movingCell = nullptr;  // the piece whose lift or return runs; not owned
  bool isSelSellMoving = false;
  eng::Vec2 dragOffset;
};
