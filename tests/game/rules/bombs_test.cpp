// Markers at work: bomb blasts and chains met by the removal wave, stars flown to the tray (counted on
// arrival), the video piece's blast and the densest area the video-piece tutorial points at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"

namespace {

using Board = std::vector<std::string>;
using Square = std::pair<int, int>;

const Board kEmpty(8, "........");
const Board kFull(8, "XXXXXXXX");

// Searches by the name that addMarker gives a star. The result can be null, so the test asserts on
// it before use.
eng::Node* flyingStar(const TouchBoard* tray) { return tray->getChildByName("star"); }

}  // namespace

class BombsTest : public BoardFixture {};

// In the second case the wave reaches the bomb at (0,3) after four steps, at 0.24. That bomb sets
// off its neighbour at (0,2), and together they take six squares, paid as 4 and 2. The walk passes
// over the emptied columns 2 and 1 without spending time on them, so (0,0) leaves one step later,
// at 0.30, and not at 0.42.
TEST_F(BombsTest, BombsInAClearedLineBlastTheirNeighboursAndChain) {
  struct Case {
    const char* what;
    Board board;
    int kind, row, col;
    // Blasted squares pay one point each. The last award joins the piece's own squares with ten
    // for the line: 1 + 10 for a single square, 5 + 10 for the five squares of kind 42.
    std::vector<int> awards;  // in the order they arrive: chained blasts pay before the blast that set them off
    Board after;
    // Seconds from the start of the clearing. The wave spends 0.06 on each square outward from the
    // piece, so with the piece in column 7 a bomb in column 0 goes off after seven steps, at 0.42,
    // and its neighbours leave at that same moment.
    std::vector<std::pair<Square, double>> departures;
  } cases[] = {
      {"a corner bomb takes at most three neighbours",
       {"........", "........", "........", "........", "........", "........", "XXX.....", "BXXXXXX."},
       0, 0, 7, {2, 1 + 10},
       {"........", "........", "........", "........", "........", "........", "..X.....", "........"},
       {{{0, 0}, 0.42}, {{1, 0}, 0.42}, {{1, 1}, 0.42}}},
      {"two bombs side by side score apart and the walk skips what they took",
       {"........", "........", "........", "........", "........", "........", "XXXXXX..", "XXBBXXX."},
       0, 0, 7, {4, 2, 1 + 10},
       {"........", "........", "........", "........", "........", "........", "X....X..", "........"},
       {{{0, 3}, 0.24}, {{0, 2}, 0.24}, {{0, 1}, 0.24}, {{1, 1}, 0.24}, {{1, 4}, 0.24}, {{0, 0}, 0.30}}},
      {"a bomb left of the piece empties part of the middle first",
       {"........", "........", "........", "........", "........", "........", "XX......", "XB.X.XXX"},
       42, 1, 2, {5, 5 + 10},
       {"........", "........", "........", "........", "........", "........", "...XX...", "........"},
       {{{0, 1}, 0.06}, {{0, 0}, 0.06}, {{0, 2}, 0.06}, {{1, 2}, 0.06}, {{0, 3}, 0}, {{0, 4}, 0}, {{0, 7}, 0.18}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Departures left;
    // A fatal assertion inside a helper ends just that helper, so the wrapper is needed to stop
    // the test as well. Half a second covers the latest expected departure, 0.42.
    ASSERT_NO_FATAL_FAILURE(departuresAfterDropOn(c.board, c.kind, c.row, c.col, 0.5, left));
    EXPECT_EQ(screen->awards, c.awards);
    EXPECT_EQ(boardText(), c.after);
    ASSERT_NO_FATAL_FAILURE(expectDepartures(left, c.departures));
    // The next case builds another screen in the same running scene, so this one has to be taken
    // out first. The awards are read before this point because the scene's hold on the screen ends
    // here.
    screen->removeFromParent();
  }
}

// A star leaves 1.4 times its square's delay later and is counted only when it reaches the rotate button.
TEST_F(BombsTest, StarsFlyToTheRotateButtonAndCountOnArrival) {
  struct Case {
    const char* what;
    Board board;
    // In the first case the star is five columns from the piece, 5 x 0.06 = 0.30. In the second it
    // leaves with the bomb at the far end of the line, 7 x 0.06 = 0.42.
    double squareDelay;
  } cases[] = {
      {"cleared by the line", {"........", "........", "........", "........", "........", "........", "........",
                               "XXSXXXX."},
       0.30},
      {"destroyed by a blast", {"........", "........", "........", "........", "........", "........", "S.......",
                                "BXXXXXX."},
       0.42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setMode(GAMEMODE_SURVIVAL);
    buildBoard();
    drawBoard(c.board);
    setTray({0});
    dropAndClear(0, 0, 7);

    eng::Node* star = flyingStar(tray);
    ASSERT_NE(star, nullptr) << "the star moves to the tray at once";
    // The star loses its parent on arrival, and its parent and position are still read after that,
    // so the test needs its own reference to keep it alive.
    eng::RefPtr<eng::Node> held(star);
    const eng::Vec2 start = star->getPosition();
    const double distance = start.distance(tray->getRotatePos());
    // Flight time grows with distance but is clamped: below 440 units it stays at 1.1 seconds, and
    // from 600 units on at 1.5.
    const double flight = std::clamp(0.0025 * distance, 1.1, 1.5);
    const double leaves = 1.4 * c.squareDelay;

    // The steps bracket both events. This one ends 0.02 before take-off and the next 0.02 after
    // it; the third ends 0.03 before arrival and the last 0.02 after it. A changed step shifts the
    // later checks as well.
    step(leaves - 0.02);
    EXPECT_EQ(star->getPosition(), start) << "it waits for its square";
    step(0.04);
    EXPECT_NE(star->getPosition(), start);
    step(flight - 0.05);
    EXPECT_EQ(tray->getStarCount(), 0) << "not counted while in flight";
    EXPECT_EQ(star->getParent(), tray);
    step(0.05);
    EXPECT_EQ(tray->getStarCount(), 1);
    EXPECT_EQ(star->getParent(), nullptr);
    EXPECT_NEAR(star->getPosition().x, tray->getRotatePos().x, 0.5);
    EXPECT_NEAR(star->getPosition().y, tray->getRotatePos().y, 0.5);
    screen->removeFromParent();
  }
}

// The head is the top left square of a 3 x 3 area, so head (5,2) covers rows 5 to 3 and columns 2
// to 4. In the bomb case the area holds four squares, and the bomb at (3,2) reaches two more
// outside it, (4,3) and (2,3).
TEST_F(BombsTest, TheVideoPieceBlastsTheAreaItIsDroppedOn) {
  struct Case {
    const char* what;
    Board board;
    int headRow, headCol;
    std::vector<int> tray;
    std::vector<int> awards;
    Board after;
    // True where the 3 x 3 hole is the sole free space and the tray holds kind 12, a bar of five
    // that cannot fit into it.
    bool gameOverLater;
  } cases[] = {
      {"an empty area scores nothing", kEmpty, 5, 2, {0}, {}, kEmpty, false},
      {"a full area scores nine",
       {"........", "........", "..XXX...", "..XXX...", "..XXX...", "........", "........", "........"},
       5, 2, {0}, {9}, kEmpty, false},
      {"a caught bomb chains beyond the area",
       {"........", "........", "........", "...X....", "..B.X...", "XXXXX...", "........", "........"},
       3, 0, {0}, {2, 4},
       {"........", "........", "........", "........", "....X...", "....X...", "........", "........"}, false},
      {"nothing fits afterwards", kFull, 7, 0, {12}, {9}, {"...XXXXX", "...XXXXX", "...XXXXX", "XXXXXXXX",
                                                          "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setMode(GAMEMODE_SURVIVAL);
    buildBoard();
    drawBoard(c.board);
    setTray(c.tray);
    screen->setIsContinueWithBomb(true);
    Cell* piece = pieceInTray(18);
    piece->setVideoCell(true);
    holdOver(piece, c.headRow, c.headCol, {0, 0});
    // The drop must succeed even on occupied squares, unlike that of an ordinary piece; one of the
    // boards is completely full.
    ASSERT_TRUE(board->addCell(piece));
    // Lets the clearing that addCell scheduled run by itself, where the line tests call it
    // directly.
    step(0.15);
    EXPECT_EQ(screen->awards, c.awards);
    EXPECT_EQ(boardText(), c.after);
    EXPECT_EQ(sounds().back(), "audio/bomb.mp3");
    EXPECT_EQ(screen->getIsContinueWithBomb(), c.gameOverLater) << "the video state ends once play goes on";
    // The end of the game comes with a delay: it is not yet counted after 0.15 seconds but is by
    // 0.65.
    EXPECT_EQ(screen->getGameOverCount(), 0);
    step(0.5);
    EXPECT_EQ(screen->getGameOverCount(), c.gameOverLater ? 1 : 0);
    screen->removeFromParent();
  }
}

TEST_F(BombsTest, DroppingTheVideoPieceEndsItsTutorial) {
  setMode(GAMEMODE_SURVIVAL);
  buildBoard();
  drawBoard({"........", "........", "........", "........", "....XX..", "....XX..", "........", "........"});
  setTray({0});
  GameData* data = GameData::getInstance();
  data->setNeedShowVideoCellGuide(true);
  screen->setInVideoCellGuide(true);
  eng::Node* guide = eng::Node::create();
  screen->addChild(guide);
  screen->setGuideLayer(guide);
  eng::Sprite* hand = eng::Sprite::create();
  screen->addChild(hand);
  screen->setGuideHand(hand);

  // The search has to run first, because the row and column read next are its stored result. The
  // area around (2,4) takes in the whole cluster, and a piece with its head at (3,3) covers
  // exactly that area.
  board->getMostVec();
  ASSERT_EQ(std::make_pair(board->getMostRow(), board->getMostCol()), std::make_pair(2, 4));
  Cell* piece = pieceInTray(18);
  piece->setVideoCell(true);
  holdOver(piece, 3, 3, {0, 0});
  ASSERT_TRUE(board->addCell(piece));
  step(0.15);
  EXPECT_FALSE(data->getNeedShowVideoCellGuide());
  EXPECT_FALSE(screen->getInVideoCellGuide());
  EXPECT_FALSE(guide->isVisible());
  EXPECT_FALSE(hand->isVisible());
  EXPECT_EQ(screen->awards, std::vector<int>{4});
}

// Centres are pulled into rows and columns 1 to 6 so that the whole 3 x 3 area lies on the board.
// In the tie, the first centre that touches the square at (0,3), counting rows from the bottom, is
// (0,2), which is pulled up to (1,2).
TEST_F(BombsTest, TheDensestAreaIsTheFirstBestCentrePulledOntoTheBoard) {
  struct Case {
    const char* what;
    Board board;
    int row, col;
  } cases[] = {
      {"empty board", kEmpty, 1, 1},
      {"a lone corner square", {".......X", "........", "........", "........", "........", "........", "........",
                                "........"},
       6, 6},
      {"a cluster", {"........", "........", "........", "......X.", ".....X..", "....XX..", "........", "........"},
       3, 5},
      {"ties keep the earliest", {"........", "........", ".....X..", "........", "........", "........", "........",
                                  "...X...."},
       1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    buildBoard();
    drawBoard(c.board);
    const eng::Vec2 world = board->getMostVec();
    EXPECT_EQ(std::make_pair(board->getMostRow(), board->getMostCol()), std::make_pair(c.row, c.col));
    // The returned point is in world space, while getPositionByRowCol works in the board's own
    // space, so the expected value has to be converted before the two can be compared.
    const eng::Vec2 expected = board->convertToWorldSpace(board->getPositionByRowCol(c.row, c.col));
    EXPECT_NEAR(world.x, expected.x, 1e-3);
    EXPECT_NEAR(world.y, expected.y, 1e-3);
    screen->removeFromParent();
  }
}
