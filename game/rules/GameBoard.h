// The 8 x 8 board on screen: the view of the game's rules model (game/model/), which it owns for the screen
// (getModel). A drop is played on the model at once; the board then shows its outcome: the squares sliding
// in, the lines leaving in their wave, blasts, stars flying, points. Row 0 is the bottom row and column 0 the
// left one; the centre of square (r, c) is (82 c + 40, 82 r + 40) in the board's own space (origin at its
// lower-left corner). Main thread only.
//
// The members are implemented across several files, one per concern:
//   GameBoard.cpp             grid, preview and commit of a dropped piece
//   GameBoardView.cpp         background tiles, opening wave, tutorial boards, hint sprites
//   GameBoardClear.cpp        showing a drop's lines and points, and what comes after a move
//   GameBoardPlayability.cpp  fit tests (the model's), greying, the video-piece offer, the placement hint
//   GameBoardBombs.cpp        stars, bombs, the video piece's blast, the densest area
//   GameBoardSnapshot.cpp     saving the model to and restoring it from the game state
//   GameBoardEffects.cpp      removal bursts, score texts, praise pop-ups, grey-out and return to colour
#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Sprite.h"
#include "game/model/GameState.h"
#include "game/model/Play.h"
#include "game/model/BoardPosition.h"
#include "game/rules/Pos.h"

namespace eng {
struct BezierConfig;
}

class Cell;
class GameLayer;
class TouchBoard;

class GameBoard : public eng::Sprite {
 public:
  static constexpr int kRows = 8;
  static constexpr int kCols = 8;
  static constexpr float kBoardSize = 654.0f;
  static constexpr int kHintSpriteCount = 9;

  // --- building ------------------------------------------------------------------------------------
  // The image name is not used: the board draws only its tiles and squares.
  static GameBoard* create(const std::string& imageName);
  // Reads the particle descriptions of the board's bursts and star trails ahead of the first move, so the
  // busiest frames read no file.
  static void preloadEffects();
  using eng::Sprite::init;
  bool init(const std::string& imageName);
  ~GameBoard() override;
  // Empties the grid and resets every field of every concern.
  void initData();
  // Tiles (with the opening wave of a new game), the tutorial's preset squares, the hint sprites.
  void initView();

  // --- the game it shows --------------------------------------------------------------------------
  // The rules' state of the game on this screen; the sprites only follow it. The tray, the head-up display
  // and the game screen read and change the game through it.
  model::GameState& getModel() { return model_; }
  const model::GameState& getModel() const { return model_; }
  // The drop being shown: set on commit, animated by afterAddCell / afterAddVideoCell.
  const model::Outcome& getLastOutcome() const { return lastOutcome; }

  // --- accessors of the board's own fields ---------------------------------------------------------
  virtual bool getIsPopingFlash() const { return isPopingFlash; }
  virtual void setIsPopingFlash(bool value) { isPopingFlash = value; }
  virtual int getMostRow() const { return mostRow; }
  virtual void setMostRow(int value) { mostRow = value; }
  virtual int getMostCol() const { return mostCol; }
  virtual void setMostCol(int value) { mostCol = value; }

  // --- grid ----------------------------------------------------------------------------------------
  eng::Vec2 getPositionByRowCol(int row, int col) const;
  // The square a board point lies in, truncating toward zero; only row and col are set.
  Pos getRowColByPosition(const eng::Vec2& point) const;
  // Occupied, or covered by a preview sprite (visible or not).
  bool canClearGird(int row, int col) const;
  bool canClearRow(int row) const;
  bool canClearCol(int col) const;
  // True when the list is not empty and every square is on the board and empty.
  bool isBoardEmptyFor(const std::vector<Pos>& squares) const;
  bool isBoardEmpty() const;
  // The block sprite on a square, or null for an empty square or one off the board.
  eng::Sprite* getGirdAt(int row, int col) const;
  // Puts a new block of `fileNum` on an empty square (restores, tutorials); null if it cannot.
  eng::Sprite* addGirdAt(int row, int col, int fileNum);
  // Gives the block on a square the mode's marker (its sprite and the rules' square); false for an empty square.
  bool addMarkerAt(int row, int col, model::Mark mark);

  // --- placing a dragged piece ---------------------------------------------------------------------
  // Shows where the piece would land and recolours the lines it would complete.
  void preAddCell(Cell* piece);
  // Commits the piece if every square is legal; false sends it back to the tray.
  bool addCell(Cell* piece);
  // Hides the preview and gives the highlighted lines their colours back (a drag that ends elsewhere).
  void hidePreview();
  // Whether the piece with its head on `head` would be committed (the tutorials' limits included).
  bool canPlaceAt(Cell* piece, const Pos& head) const;

  // --- clearing and scoring after a move -----------------------------------------------------------
  // One-shot timer 0.1 s after an ordinary commit: clears full lines, pays points, decides what's next.
  void afterAddCell(float delta);
  void startGameOver(float delta);
  // Ends a tutorial step by rebuilding the game screen.
  void nextGuide(float delta);
  static bool comparer_row(const Pos& p, const Pos& q);
  static bool comparer_col(const Pos& p, const Pos& q);

  // --- playability and the placement hint ----------------------------------------------------------
  int getMaxRow_continuousBlank() const;
  int getMaxCol_continuousBlank() const;
  bool testCanPlayCell(Cell* piece, int maxRowBlank, int maxColBlank);
  bool testCanPlay_erraticCell(Cell* piece, int height);
  bool testCanPlayCellByRotate(Cell* piece, int maxRowBlank, int maxColBlank, bool showHint);
  bool testCanPlay_erraticCellByRotate(Cell* piece, int height, bool showHint);
  // Greys unplaceable tray pieces and manages the video-piece offer on the way.
  bool testHasLoactionToPlayCells();
  // The same answer without any visible change.
  bool testHasLoactionToPlayCellsBefore();
  bool testCanAllCellsPlaced();
  void showHint(Cell* piece);
  void hideHint();
  // Blinks the hint sprites on the squares of one placement.
  void showHintSprites(const std::vector<Pos>& placement);

  // --- stars, bombs and the video piece ------------------------------------------------------------
  // `square` holds x = row, y = column.
  void clearBomb(float delay, const eng::Vec2& square);
  void clearGrid(float delay, int row, int col);
  void flyStar(const eng::Vec2& square, float delay);
  void star_callBack(eng::Node* node);
  // One-shot timer 0.1 s after a video piece was committed.
  void afterAddVideoCell(float delta);
  // Centre of the densest 3 x 3 area in world coordinates; also sets mostRow and mostCol.
  eng::Vec2 getMostVec();

  // --- snapshot and continue -----------------------------------------------------------------------
  void saveGameInfo();
  void copyGameInfoToPreState();
  bool resumePreState();
  // The position as plain values, and the position put back exactly, without the store (GameBoardPosition.cpp).
  model::BoardPosition captureBoardPosition() const;
  bool resumeBoardPosition(const model::BoardPosition& position);

  // --- looks ---------------------------------------------------------------------------------------
  void startBg();
  void showBlockBg(eng::Node* node);
  void initBgFinish();
  void playGrayAni();
  void playNormalAni();
  void normalFinish(eng::Node* node);
  void playScoreEffect(int lines, int points, int x, int y, bool delayed, bool unused = false);
  void playRewardEffect(int lines, float x, float y);
  // Removes a cleared square's sprite after `delay` with its burst; a blast bursts before removing.
  void playRemoveGirdEffect(eng::Sprite* gird, float delay, bool byBlast);
  void playBurstEffect(const eng::Vec2& centre, int fileNum, bool hadBomb);

  // --- read-only views for the tray, the game screen and tests -------------------------------------
  const std::vector<Pos>& getPlacedGirds() const { return placedGirds; }
  const std::vector<eng::Sprite*>& getPreviewSprites() const { return previewSprites; }
  // Squares recoloured by the line preview, keyed (row, col), with the colour each had before.
  const std::map<std::pair<int, int>, int>& getHighlightRecord() const { return highlightRecord; }
  int getPendingPlaceScore() const { return pendingPlaceScore; }
  int getVideoCellRow() const { return videoCellRow; }
  int getVideoCellCol() const { return videoCellCol; }
  const std::vector<eng::Sprite*>& getHintSprites() const { return hintSprites; }
  const std::vector<eng::Sprite*>& getBgTiles() const { return bgTiles; }
  int getMoveSteps() const { return moveSteps; }

 private:
  // Where a dropped piece would land, shared by the preview and the commit.
  struct Landing {
    bool onBoard = false;
    eng::Vec2 dropPoint;   // the piece's origin in board space
    eng::Vec2 snap;        // moves every square onto its square's centre
    Pos head;              // the square under the head square's centre
    std::vector<Pos> squares;
  };
  enum class Legality { Legal, Illegal, TutorialRefused };

  Landing findLanding(Cell* piece) const;
  // The preview and the commit both ask this, so a drop the preview shows is one the release takes.
  Legality testSquare(const Pos& square, Cell* piece) const;
  Legality testPlacement(const std::vector<Pos>& squares, Cell* piece) const;
  bool tutorialAllows(const Pos& square) const;
  void showPreviewSprites(Cell* piece, const Landing& landing);
  // Returns true when it changed a square's colour.
  bool highlightLine(bool isRow, int line, int fileNum, std::vector<bool>& clearingLines);
  bool releaseHighlightsOutside(const std::vector<bool>& clearingRows, const std::vector<bool>& clearingCols);
  void restoreHighlights();
  void recolourGird(int row, int col, int fileNum);
  // Plays the drop on the model: the tray slot's piece when the piece is in the tray, else the piece itself.
  model::Outcome playOnModel(Cell* piece, const Pos& head);
  void commitVideoCell(Cell* piece, const Landing& landing);
  void commitCell(Cell* piece, const Landing& landing);
  // The removals of the outcome, with their bursts, stars and blast awards, as the rules ordered them.
  void showRemovals(const model::Outcome& outcome);
  void removeShownGird(const model::Removal& removal);
  // The sprites rebuilt from the model's board: squares it left empty go, squares it fills appear.
  void showModelBoard();
  GameLayer* getGameLayer() const;
  eng::Rect popUpArea() const;
  TouchBoard* getTouchBoard() const;
  bool mayOfferVideo() const;
  // The rules' fit tests on a piece's current kind; turned, its first placement is shown when `showHint`.
  bool fitsAsItIs(const Cell* piece);
  bool fitsTurned(Cell* piece, bool showHint);
  bool anyFitsOnceTurned(TouchBoard& tray, bool showHint);
  // clearing
  void payLines(int lines, const eng::Vec2& effectPoint);
  void decideWhatsNext(int lines);
  void carryOn();
  // looks
  void playStarTrails(eng::Node* tray, const eng::Vec2& start, const eng::BezierConfig& path, float seconds,
                      float degrees, float delay);
  void stopSubtreeActions(eng::Node* node);
  // A removal waiting for its delay. The delayed call names its slot rather than carrying the removal, so it
  // fits the call-back's own storage and a wave of removals allocates nothing.
  struct PendingRemoval {
    eng::RefPtr<eng::Action> waiting;  // the delay and call; the slot is free once nobody else holds it
    eng::RefPtr<eng::Sprite> gird;
    eng::Vec2 centre;
    int fileNum = 0;
    bool hadBomb = false;
    bool byBlast = false;
  };
  size_t freeRemovalSlot();
  void finishRemoval(size_t slot);
  void finishRemoval(eng::Sprite* gird, const eng::Vec2& centre, int fileNum, bool hadBomb, bool byBlast);

  // view helpers
  void addBackgroundTiles(bool openingWave);
  void addTutorialBoard();
  void addPresetGirds(const std::vector<std::pair<int, int>>& squares,
                      const std::vector<std::pair<int, int>>& stars);
  void addHintSprites();

  model::GameState model_;
  model::Outcome lastOutcome;

  // grid and placement
  std::array<std::array<eng::Sprite*, kCols>, kRows> boardGirds{};  // children of the board, not owned
  std::vector<Pos> placedGirds;
  std::vector<eng::Sprite*> previewSprites;  // children of the board
  std::map<std::pair<int, int>, int> highlightRecord;
  int pendingPlaceScore = 0;
  int videoCellRow = 0;
  int videoCellCol = 0;
  bool isPopingFlash = false;
  std::vector<PendingRemoval> pendingRemovals;

  // view
  std::vector<eng::Sprite*> bgTiles;      // children of the board, column by column from the top
  std::vector<eng::Sprite*> hintSprites;  // children of the board; empty during tutorials

  // stars and bombs
  int mostRow = -1;
  int mostCol = -1;

  // snapshot
  std::array<std::array<int, kCols>, kRows> preFileNums{};
  std::array<std::array<bool, kCols>, kRows> preStars{};
  std::array<std::array<bool, kCols>, kRows> preBombs{};
  int preScore = 0;
  int preMoveSteps = 0;
  std::vector<int> preCellKinds;
  std::vector<int> preCellFileNums;
  std::vector<bool> preCellHasStar;
  std::vector<bool> preCellIsBomb;
  int moveSteps = 0;
};
