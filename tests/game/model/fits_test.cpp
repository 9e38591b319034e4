// The one fit rule and the tray-wide playability built on it.
#include <gtest/gtest.h>

#include "ModelBoards.h"
#include "game/model/Fits.h"

using namespace model;

namespace {

const std::vector<std::string> kOneHole = {
    "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXX.XXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX",
};
// Empty squares only on a diagonal: every empty run is one square long.
const std::vector<std::string> kDiagonal = {
    "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXX.XXXX", "XXXX.XXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX",
};

}  // namespace

TEST(ModelFits, AtAHeadSquare) {
  const Board board = boardFrom(kOneHole);
  struct Case {
    int kind, row, col;
    bool mayCover, fits;
  } cases[] = {
      {0, 4, 3, false, true},   // the single square in the hole
      {0, 4, 4, false, false},  // on a taken square
      {0, 8, 0, false, false},  // off the board
      {1, 0, 0, false, false},  // an upright bar of 2 would leave through the bottom
      {18, 4, 3, true, true},   // a video piece may cover
      {18, 7, 6, true, false},  // but not leave the board
      {48, 4, 3, false, false}, // no such kind
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fitsAt(board, c.kind, c.row, c.col, c.mayCover), c.fits) << c.kind << " at " << c.row << "," << c.col;
  }
}

TEST(ModelFits, TheSizeFilterIsPartOfTheRule) {
  const Board board = boardFrom(kDiagonal);
  // The diagonal pair 45 (H. / .X) fits the two holes exactly, yet it is two wide and two tall while no
  // empty run is longer than one: it counts as unplaceable.
  ASSERT_TRUE(fitsAt(board, 45, 4, 3));
  EXPECT_FALSE(fitsSomewhere(board, 45));
  EXPECT_TRUE(fitsSomewhere(board, 0));
  EXPECT_FALSE(fitsSomewhere(Board(), 48));
  EXPECT_TRUE(fitsSomewhere(Board(), 18));
}

TEST(ModelFits, TurningFindsAPlacementInScanOrder) {
  // One free row of three at the top: the upright bar of 3 fits only once turned.
  const Board board = boardFrom({"XXXXX...", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX",
                                 "XXXXXXXX", "XXXXXXXX"});
  EXPECT_FALSE(fitsSomewhere(board, 7));
  const Head head = fitsTurned(board, 7);
  ASSERT_TRUE(head.found());
  EXPECT_EQ(placementMask(7, head.row, head.col, head.angle) & board.occupied, 0u);
  // The 3 x 3 block does not turn and is too big both ways.
  EXPECT_FALSE(fitsTurned(board, 18).found());
}

TEST(ModelFits, HintOnlyForTheOnePlacement) {
  const Board oneHole = boardFrom(kOneHole);
  const Head head = singleFit(oneHole, 0);
  EXPECT_TRUE(head.found());
  EXPECT_EQ(head.row, 4);
  EXPECT_EQ(head.col, 3);
  EXPECT_FALSE(singleFit(Board(), 0).found());  // everywhere: nothing worth pointing at
}

TEST(ModelFits, TrayPlayability) {
  const Board board = boardFrom(kOneHole);
  Tray tray;
  EXPECT_TRUE(trayPlayability(board, tray, false).playable());  // an empty tray is never stuck
  tray[0] = Piece{9, 1, Mark::None, false};
  EXPECT_FALSE(trayPlayability(board, tray, true).playable());
  tray[1] = Piece{18, 1, Mark::None, true};  // a video piece is always playable
  EXPECT_TRUE(trayPlayability(board, tray, false).anyPlayable);
  EXPECT_FALSE(allFit(board, tray));
  tray = Tray{};
  tray[2] = Piece{0, 1, Mark::None, false};
  EXPECT_TRUE(allFit(board, tray));
}

TEST(ModelBoard, LongestEmptyRuns) {
  const Board board = boardFrom({"........", "XXXXXXXX", "XXX..XXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX",
                                 "XXXXXXXX", "XXXXXXXX"});
  EXPECT_EQ(board.longestEmptyRowRun(), 8);
  EXPECT_EQ(board.longestEmptyColRun(), 1);
  EXPECT_EQ(Board().longestEmptyColRun(), 8);
}
