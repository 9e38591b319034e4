// Whether tray pieces fit: the longest empty runs and the size filter, the scans with and without turning,
// greying, the video-piece offer, the all-placeable test and the placement hint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"

namespace {

using Board = std::vector<std::string>;

// Boards are drawn as seen on the screen: the first string is row 7, the last is row 0, and a dot
// marks a free square.
const Board kEmpty(8, "........");
const Board kFull(8, "XXXXXXXX");

// The pairs are (row, col) with row 0 at the bottom, hence the flip: (2, 5) frees character 5 of
// string 7 - 2 = 5.
Board fullExcept(std::initializer_list<std::pair<int, int>> free) {
  Board rows = kFull;
  for (auto [row, col] : free) rows[7 - row][col] = '.';
  return rows;
}

// No 3 x 3 area is free, but single squares fit.
const Board kNoRoomForTheSquare = {"XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX",
                                   "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "........"};

}  // namespace

// Turns the visible hint sprites back into squares by their positions. The order of the sprites is
// kept, so tests that compare the list also fix the order in which a hint is laid out, left to
// right for a flat bar.
class PlayabilityTest : public BoardFixture {
 protected:
  std::vector<std::pair<int, int>> visibleHintSquares() const {
    std::vector<std::pair<int, int>> squares;
    for (const eng::Sprite* hint : board->getHintSprites()) {
      if (!hint->isVisible()) continue;
      const Pos at = board->getRowColByPosition(hint->getPosition());
      squares.emplace_back(at.row, at.col);
    }
    return squares;
  }
};

TEST_F(PlayabilityTest, LongestEmptyRunsPerRowAndColumn) {
  // The longest unbroken run counts, not the number of free squares. In the last board column 3 is
  // free in rows 7 to 4 and again in rows 2 and 1, six squares in all, but row 3 splits them and
  // the answer is 4.
  struct Case {
    const char* what;
    Board board;
    int rowRun, colRun;
  } cases[] = {
      {"empty", kEmpty, 8, 8},
      {"full", kFull, 0, 0},
      {"five in the top row", fullExcept({{7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}}), 5, 1},
      {"three down one column", fullExcept({{0, 6}, {1, 6}, {2, 6}, {7, 0}}), 1, 3},
      {"checkerboard", {"X.X.X.X.", ".X.X.X.X", "X.X.X.X.", ".X.X.X.X", "X.X.X.X.", ".X.X.X.X", "X.X.X.X.", ".X.X.X.X"}, 1, 1},
      {"runs broken in the middle", {"XXX.XXXX", "........", "XXX.XXXX", "XXX.XXXX", "XXXXXXXX", "XXX.XXXX",
                                     "XXX.XXXX", "...X...."}, 8, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    buildBoard();
    drawBoard(c.board);
    EXPECT_EQ(board->getMaxRow_continuousBlank(), c.rowRun);
    EXPECT_EQ(board->getMaxCol_continuousBlank(), c.colRun);
    screen->removeFromParent();
  }
}

TEST_F(PlayabilityTest, AnEmptyBoardAcceptsEveryKind) {
  buildBoard();
  for (int kind = 0; kind < 48; ++kind) {
    Cell* piece = Cell::create(kind, 2, false, false);
    // The two eights are the longest runs of an empty board, passed by hand so that the size
    // filter cannot refuse a kind.
    EXPECT_TRUE(board->testCanPlayCell(piece, 8, 8)) << "kind " << kind;
  }
  EXPECT_FALSE(board->testCanPlayCell(nullptr, 8, 8));
}

// The size filter belongs to the rule: the pair would fit its two free squares, but no run is two long.
TEST_F(PlayabilityTest, TheDiagonalPairIsRefusedByTheSizeFilter) {
  buildBoard();
  // The two free squares touch only at a corner, so the longest run is 1 in both directions while
  // the pair spans two rows and two columns.
  drawBoard(fullExcept({{3, 3}, {2, 4}}));
  Cell* pair = setTray({45})[0];
  ASSERT_EQ(board->getMaxRow_continuousBlank(), 1);
  ASSERT_EQ(board->getMaxCol_continuousBlank(), 1);
  // This scan works on the shape alone and skips the size filter, which testCanPlayCell applies
  // first from the run lengths it is given.
  EXPECT_TRUE(board->testCanPlay_erraticCell(pair, pair->getColGirdsNum())) << "the shape itself fits";
  EXPECT_FALSE(board->testCanPlayCell(pair, 1, 1));
  EXPECT_FALSE(board->testHasLoactionToPlayCells());
  EXPECT_TRUE(pair->isGray());
}

TEST_F(PlayabilityTest, TheTrayIsPlayableWhenAnyPieceFitsAndGreysTheRest) {
  struct Case {
    const char* what;
    Board board;
    std::vector<int> kinds;
    bool videoFirst;  // the first piece is a video piece
    bool playable;
    // Empty slots are left out here, so in the third case the second entry belongs to the piece in
    // the third slot.
    std::vector<bool> grey;  // per slot holding a piece
  } cases[] = {
      {"an empty tray is due a refill", kFull, {-1, -1, -1}, false, true, {}},
      {"nothing fits a full board", kFull, {0, 1}, false, false, {true, true}},
      {"the single square fits, the 3 x 3 does not", kNoRoomForTheSquare, {18, -1, 0}, false, true, {true, false}},
      {"a video piece always counts", kFull, {18}, true, true, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    buildBoard();
    drawBoard(c.board);
    std::vector<Cell*> slots = setTray(c.kinds);
    if (c.videoFirst) slots[0]->setVideoCell(true);
    std::vector<Cell*> pieces;
    for (Cell* piece : slots) {
      if (piece) pieces.push_back(piece);
    }
    // The silent test must run first: the other one greys pieces, and the check in between expects
    // them all still normal.
    EXPECT_EQ(board->testHasLoactionToPlayCellsBefore(), c.playable);
    for (Cell* piece : pieces) EXPECT_FALSE(piece->isGray()) << "the silent test changes no look";
    EXPECT_EQ(board->testHasLoactionToPlayCells(), c.playable);
    ASSERT_EQ(pieces.size(), c.grey.size());
    for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(pieces[i]->isGray(), c.grey[i]) << "piece " << i;
    screen->removeFromParent();
  }
}

// Only the top row has room: five squares side by side, which the upright bar reaches only turned.
TEST_F(PlayabilityTest, TheUprightBarOfFiveIsFoundByTurningInSurvival) {
  const Board topRowOfFive = fullExcept({{7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}});
  // Turning is considered in survival when a use is banked or the tray is already in its turning
  // state; either one is enough. Classic ignores the banked use.
  struct Case {
    const char* what;
    GAMEMODE mode;
    int rotateUses;
    bool rotating;
    bool playable;
  } cases[] = {
      {"classic never turns", GAMEMODE_CLASSIC, 1, false, false},
      {"survival without the power", GAMEMODE_SURVIVAL, 0, false, false},
      {"survival with a banked use", GAMEMODE_SURVIVAL, 1, false, true},
      {"survival while turning", GAMEMODE_SURVIVAL, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setMode(c.mode);
    buildBoard();
    drawBoard(topRowOfFive);
    setTray({12});
    tray->setRotateUses(c.rotateUses);
    tray->setIsRotating(c.rotating);
    // The button starts out visible so that hiding it can be seen: a stuck survival board hides
    // it, a stuck classic board leaves it alone.
    tray->showVideoBtn({10, 10});

    EXPECT_EQ(board->testHasLoactionToPlayCellsBefore(), c.playable);
    EXPECT_TRUE(visibleHintSquares().empty()) << "the silent test shows no hint";
    EXPECT_EQ(board->testHasLoactionToPlayCells(), c.playable);
    if (c.playable) {
      // The hint shows the turned bar lying in row 7, although the piece in the tray stands
      // upright.
      EXPECT_EQ(visibleHintSquares(), (std::vector<std::pair<int, int>>{{7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}}));
      step(0.35);
      EXPECT_LT(board->getHintSprites()[0]->getOpacity(), 255) << "the hint blinks";
    } else {
      EXPECT_TRUE(visibleHintSquares().empty());
      EXPECT_EQ(tray->isVideoBtnVisible(), c.mode != GAMEMODE_SURVIVAL) << "survival hides the offer when stuck";
    }
    screen->removeFromParent();
  }
}

TEST_F(PlayabilityTest, TheVideoButtonIsOfferedOnAnUnplaceableSquareOnlyWhileAVideoCanBeWatched) {
  // Each refusing case spoils one condition of the first. Where the button must go away it starts
  // out visible, so the test sees it being hidden and not merely left hidden.
  struct Case {
    const char* what;
    GAMEMODE mode;
    Board board;
    bool videoUsed, adLoaded, videoPiece, startVisible;
    bool visible;
  } cases[] = {
      {"offered", GAMEMODE_SURVIVAL, kNoRoomForTheSquare, false, true, false, false, true},
      {"the game's video is used", GAMEMODE_SURVIVAL, kNoRoomForTheSquare, true, true, false, false, false},
      {"no video loaded", GAMEMODE_SURVIVAL, kNoRoomForTheSquare, false, false, false, false, false},
      {"already a video piece", GAMEMODE_SURVIVAL, kNoRoomForTheSquare, false, true, true, true, false},
      {"it fits again", GAMEMODE_SURVIVAL, kEmpty, false, true, false, true, false},
      {"not in classic", GAMEMODE_CLASSIC, kNoRoomForTheSquare, false, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setMode(c.mode);
    buildBoard();
    drawBoard(c.board);
    setRewardedAdLoaded(c.adLoaded);
    screen->setRewardVideoUsed(c.videoUsed);
    // The single square in the third slot keeps the tray playable, so the result depends on the 3
    // x 3 piece and not on a stuck board.
    Cell* square = setTray({18, -1, 0})[0];
    if (c.videoPiece) square->setVideoCell(true);
    if (c.startVisible) tray->showVideoBtn({1, 1});
    EXPECT_TRUE(board->testHasLoactionToPlayCells()) << "the single square still fits";
    EXPECT_EQ(tray->isVideoBtnVisible(), c.visible);
    if (c.visible) {
      // The offer sits on the very piece that does not fit.
      EXPECT_EQ(tray->getVideoBtnPos(), square->getPosition());
    }
    screen->removeFromParent();
  }
}

TEST_F(PlayabilityTest, AllCellsPlacedNeedsEveryPieceToFitUnturned) {
  // With no pieces there is nothing that fails to fit, so the answer is yes. The last case differs
  // from the playable test above, where a video piece counts even on a full board.
  struct Case {
    const char* what;
    std::vector<int> kinds;
    bool videoFirst;
    bool all;
  } cases[] = {
      {"no pieces", {-1, -1, -1}, false, true},
      {"single squares", {0, -1, 0}, false, true},
      {"one 3 x 3 too many", {0, 18, 0}, false, false},
      {"video pieces get no exemption", {18, 0}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    buildBoard();
    drawBoard(kNoRoomForTheSquare);
    std::vector<Cell*> slots = setTray(c.kinds);
    if (c.videoFirst) slots[0]->setVideoCell(true);
    EXPECT_EQ(board->testCanAllCellsPlaced(), c.all);
    screen->removeFromParent();
  }
}

TEST_F(PlayabilityTest, TheHintBlinksOnlyOnAUniqueSpot) {
  // A hint needs exactly one possible placement. The lone hole at (6, 6) does not spoil the bar's
  // single spot, since three squares in a row are needed; in the last case the longest run is 2
  // and there is no spot at all.
  struct Case {
    const char* what;
    Board board;
    int kind;
    std::vector<std::pair<int, int>> hinted;
  } cases[] = {
      {"one free square", fullExcept({{2, 5}}), 0, {{2, 5}}},
      {"two free squares", fullExcept({{2, 5}, {6, 1}}), 0, {}},
      {"the only spot for a bar of three", fullExcept({{4, 0}, {4, 1}, {4, 2}, {6, 6}}), 8, {{4, 0}, {4, 1}, {4, 2}}},
      {"too wide for every run", fullExcept({{4, 0}, {4, 1}, {6, 6}}), 8, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    buildBoard();
    drawBoard(c.board);
    Cell* piece = setTray({c.kind})[0];
    board->showHint(piece);
    EXPECT_EQ(visibleHintSquares(), c.hinted);
    if (!c.hinted.empty()) {
      EXPECT_EQ(board->getHintSprites()[0]->getOpacity(), 255);
      step(0.35);
      EXPECT_LT(board->getHintSprites()[0]->getOpacity(), 255);
      // Hiding must also stop the blinking, or the action would go on running on a sprite nobody
      // sees.
      board->hideHint();
      EXPECT_TRUE(visibleHintSquares().empty());
      EXPECT_EQ(board->getHintSprites()[0]->getNumberOfRunningActions(), 0u);
    }
    screen->removeFromParent();
  }
}
