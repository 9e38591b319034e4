// What follows a committed piece: full lines and their awards, the outward removal wave, rows before
// columns, and what comes next (refill, game over at once or a moment later, the tutorial steps).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"

namespace {

using Board = std::vector<std::string>;

// Rows are listed from the top, so the first string is row 7 and the last is row 0; (row, column)
// counts from the bottom left.
const Board kEmpty(8, "........");

// The third classic tutorial board: rows 3 and 4 and columns 3 and 4 wait for one 2 x 2 square.
const Board kCross = {"...XX...", "...XX...", "...XX...", "XXX..XXX",
                      "XXX..XXX", "...XX...", "...XX...", "...XX..."};

// After the bottom row and the right column are cleared no 3 x 3 area is free.
const Board kCornerThenStuck = {"XXXXXX.X", "XXXXX.XX", "XXXX.XXX", "XXX.XXXX",
                                "XX.XXXXX", "X.XXXXXX", ".XXXXXXX", "XXXXXXX."};

// Dropping a single square on (0, 0) completes nothing, and leaves only (0, 1) and (7, 0) free.
const Board kStuckWithoutLines = {".XXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX",
                                  "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "..XXXXXX"};

}  // namespace

class ClearingTest : public BoardFixture {};

// Line points grow as 5 * n * (n + 1): 10, 30, 60 and 100 for one to four lines. The award adds
// one point for each square of the piece, so a 2 x 2 square that completes four lines earns 4 +
// 100.
TEST_F(ClearingTest, LinePointsArePaidWithThePiecesSquaresInOneAward) {
  struct Case {
    const char* what;
    Board board;
    // Row and column name the piece's top left square, and the piece extends downward from there:
    // kind 9 at (4, 3) fills rows 4 and 3, kind 7 at (2, 0) fills rows 2, 1 and 0.
    int kind, row, col;
    std::vector<int> awards;
    Board after;
  } cases[] = {
      {"nothing completed", kEmpty, 9, 4, 3, {4}, {"........", "........", "........", "...XX...",
                                                    "...XX...", "........", "........", "........"}},
      {"one row", {"........", "........", "........", "........", "........", "........", "........", "XXXXXXX."},
       0, 0, 7, {1 + 10}, kEmpty},
      {"a row and a column", {".......X", ".......X", ".......X", ".......X", ".......X", ".......X", ".......X",
                              "XXXXXXX."},
       0, 0, 7, {1 + 30}, kEmpty},
      {"three rows", {"........", "........", "........", "........", "........", ".XXXXXXX", ".XXXXXXX",
                      ".XXXXXXX"},
       7, 2, 0, {3 + 60}, kEmpty},
      {"two rows and two columns", kCross, 9, 4, 3, {4 + 100}, kEmpty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    buildBoard();
    drawBoard(c.board);
    setTray({0});
    dropAndClear(c.kind, c.row, c.col);
    // Half a second outlasts the longest wave: from column 7 to column 0 takes seven steps of 0.06
    // s, or 0.42 s.
    step(0.5);
    EXPECT_EQ(screen->awards, c.awards);
    EXPECT_EQ(score(), c.awards.back());
    EXPECT_EQ(boardText(), c.after);
    // The points for the placed squares must be used up by the award, with none left to be paid
    // again later.
    EXPECT_EQ(board->getPendingPlaceScore(), 0);
    screen->removeFromParent();
    // The score lives in the single GameData instance, not in the screen just removed. It goes
    // back to zero so that the next case can compare its one award with the whole score.
    GameData::getInstance()->setCurScoreNum(0);
  }
}

// Each side of the piece's span goes one square per 0.06 s step outward; rows go before columns, so a
// column only walks what the rows left.
TEST_F(ClearingTest, SquaresLeaveInAWaveFromThePieceOutward) {
  using Expected = std::vector<std::pair<std::pair<int, int>, double>>;
  // In the third case the piece fills (1, 0) to (1, 2) and (0, 2). Column 0 alone would take (0,
  // 0) after one step, 0.06 s, but row 0 is handled first and counts two steps from (0, 2), hence
  // 0.12 s.
  struct Case {
    const char* what;
    Board board;
    int kind, row, col;
    // Each entry pairs a square with the seconds until it leaves. The first two cases list the
    // whole line; the last two list a sample, 8 of 15 and 18 of 28 cleared squares.
    Expected delays;
  } cases[] = {
      {"a row from a bar over columns 2 to 5", {"........", "........", "........", "........", "XX....XX",
                                                 "........", "........", "........"},
       11, 3, 2,
       {{{3, 0}, 0.12}, {{3, 1}, 0.06}, {{3, 2}, 0}, {{3, 3}, 0}, {{3, 4}, 0}, {{3, 5}, 0}, {{3, 6}, 0.06},
        {{3, 7}, 0.12}}},
      {"a column from a bar over rows 3 to 5", {"....X...", "....X...", "........", "........", "........",
                                                 "....X...", "....X...", "....X..."},
       7, 5, 4,
       {{{0, 4}, 0.18}, {{1, 4}, 0.12}, {{2, 4}, 0.06}, {{3, 4}, 0}, {{4, 4}, 0}, {{5, 4}, 0}, {{6, 4}, 0.06},
        {{7, 4}, 0.12}}},
      {"a square shared with a column goes with its row", {"X.......", "X.......", "X.......", "X.......",
                                                               "X.......", "X.......", "........", "XX.XXXXX"},
       23, 1, 0,
       {{{0, 0}, 0.12}, {{0, 1}, 0.06}, {{0, 2}, 0}, {{0, 3}, 0.06}, {{0, 7}, 0.30}, {{1, 0}, 0}, {{2, 0}, 0.06},
        {{7, 0}, 0.36}}},
      {"two rows, then two columns", kCross, 9, 4, 3,
       {{{3, 0}, 0.18}, {{3, 1}, 0.12}, {{3, 2}, 0.06}, {{3, 3}, 0}, {{3, 4}, 0}, {{3, 5}, 0.06}, {{3, 6}, 0.12},
        {{3, 7}, 0.18}, {{4, 0}, 0.18}, {{4, 7}, 0.18}, {{0, 3}, 0.18}, {{1, 3}, 0.12}, {{2, 3}, 0.06},
        {{5, 3}, 0.06}, {{6, 3}, 0.12}, {{7, 3}, 0.18}, {{0, 4}, 0.18}, {{7, 4}, 0.18}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Departures left;
    // A fatal assertion inside a helper returns only from that helper, so the macro is needed to
    // stop the test here. The 0.4 exceeds the longest listed delay, 0.36 for (7, 0), six steps
    // above row 1.
    ASSERT_NO_FATAL_FAILURE(departuresAfterDropOn(c.board, c.kind, c.row, c.col, 0.4, left));
    ASSERT_NO_FATAL_FAILURE(expectDepartures(left, c.delays));
    screen->removeFromParent();
  }
}

// Without cleared lines a stuck tray ends the game at once; with cleared lines the end waits half
// a second. An emptied tray is refilled instead.
TEST_F(ClearingTest, AStuckTrayEndsTheGameAtOnceOrAfterTheClearingIsSeen) {
  struct Case {
    const char* what;
    Board board;
    int row, col;
    // The tray left beside the dropped square, with -1 for an empty slot. Kind 18 needs a free 3 x
    // 3 area, while kind 0 still fits a single hole.
    std::vector<int> kinds;
    int overAtOnce, overAfterHalfASecond;
    bool refilled;
  } cases[] = {
      {"nothing cleared, nothing fits", kStuckWithoutLines, 0, 0, {18, -1, -1}, 1, 1, false},
      {"lines cleared, nothing fits", kCornerThenStuck, 0, 7, {18, -1, -1}, 0, 1, false},
      {"a piece left that fits", kStuckWithoutLines, 0, 0, {18, 0, -1}, 0, 0, false},
      {"the tray emptied by the move", {"........", "........", "........", "........", "........", "........",
                                        "........", "XXXXXXX."},
       0, 7, {-1, -1, -1}, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    buildBoard();
    drawBoard(c.board);
    // The pointers are kept because a refill would put other pieces in the slots, which comparing
    // kinds could miss.
    const std::vector<Cell*> before = setTray(c.kinds);
    dropAndClear(0, c.row, c.col);
    EXPECT_EQ(screen->getGameOverCount(), c.overAtOnce);
    // This step and the next bracket the half second: 0.45 s is still too early, 0.55 s is past
    // it.
    step(0.45);
    EXPECT_EQ(screen->getGameOverCount(), c.overAtOnce) << "not before the half second";
    step(0.1);
    EXPECT_EQ(screen->getGameOverCount(), c.overAfterHalfASecond);
    EXPECT_EQ(screen->getIsGameOver(), c.overAfterHalfASecond > 0);
    const std::vector<Cell*>& now = tray->getNextCellsVec();
    if (c.refilled) {
      for (const Cell* piece : now) EXPECT_NE(piece, nullptr);
    } else {
      EXPECT_EQ(now, before) << "a tray with pieces left is not refilled";
    }
    screen->removeFromParent();
  }
}

// The step number can stay put (classic 4, survival 5, bomb 0) while the screen is still rebuilt,
// so the advance and the rebuild are checked separately.
TEST_F(ClearingTest, ATutorialMoveAdvancesItsStepAndRebuildsTheScreen) {
  struct Case {
    const char* what;
    GAMEMODE mode;
    int step, nextStep;
    // The wait depends on the step as well as the mode: survival takes 2.5 s, but 1.0 s at step 3.
    double delay;
    bool tutorialOver;
  } cases[] = {
      {"classic 1", GAMEMODE_CLASSIC, 1, 2, 1.0, false},    {"classic 3", GAMEMODE_CLASSIC, 3, 4, 1.0, true},
      {"classic 4", GAMEMODE_CLASSIC, 4, 4, 1.0, true},     {"survival 1", GAMEMODE_SURVIVAL, 1, 2, 2.5, false},
      {"survival 2", GAMEMODE_SURVIVAL, 2, 3, 2.5, false},  {"survival 3", GAMEMODE_SURVIVAL, 3, 4, 1.0, true},
      {"survival 5", GAMEMODE_SURVIVAL, 5, 5, 2.5, true},   {"bomb 1", GAMEMODE_BOMB, 1, 2, 1.5, true},
      {"bomb 0", GAMEMODE_BOMB, 0, 0, 1.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setMode(c.mode);
    const eng::Scene* sceneBefore = director().getRunningScene();
    buildBoard();
    GameData* data = GameData::getInstance();
    // Reads the flag of the case's own mode, so one set of checks serves all three tutorials.
    auto pending = [&] {
      switch (c.mode) {
        case GAMEMODE_CLASSIC: return data->getNeedShowGuide();
        case GAMEMODE_SURVIVAL: return data->getNeedShowSurvivalGuide();
        case GAMEMODE_BOMB: return data->getNeedShowBombGuide();
      }
      return false;
    };
    auto stepNow = [&] {
      switch (c.mode) {
        case GAMEMODE_CLASSIC: return data->getGuideStep();
        case GAMEMODE_SURVIVAL: return data->getSurvivalGuideStep();
        case GAMEMODE_BOMB: return data->getBombGuideStep();
      }
      // No case reaches this, and -1 matches no expected step, so a mode without a branch would
      // fail the check.
      return -1;
    };
    // Only the tutorial under test is pending and the other steps are zero, because GameData
    // carries its values from one case to the next.
    data->setNeedShowGuide(c.mode == GAMEMODE_CLASSIC);
    data->setNeedShowSurvivalGuide(c.mode == GAMEMODE_SURVIVAL);
    data->setNeedShowBombGuide(c.mode == GAMEMODE_BOMB);
    data->setGuideStep(c.mode == GAMEMODE_CLASSIC ? c.step : 0);
    data->setSurvivalGuideStep(c.mode == GAMEMODE_SURVIVAL ? c.step : 0);
    data->setBombGuideStep(c.mode == GAMEMODE_BOMB ? c.step : 0);
    // Cleared first, so that finding it true after the delay shows that the move set it.
    data->setIsStartNewGame(false);
    eng::Node* guide = eng::Node::create();
    eng::Node* border = eng::Node::create();
    border->setName("border1");
    // This action never ends by itself, so a count of zero later can only mean that it was
    // stopped. The hand's movement below works the same way.
    border->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 90)));
    guide->addChild(border);
    screen->addChild(guide);
    screen->setGuideLayer(guide);
    eng::Sprite* hand = eng::Sprite::create();
    hand->runAction(eng::RepeatForever::create(eng::MoveBy::create(1, {10, 0})));
    screen->addChild(hand);
    screen->setGuideHand(hand);

    board->afterAddCell(0);
    EXPECT_EQ(stepNow(), c.nextStep);
    EXPECT_FALSE(guide->isVisible());
    EXPECT_EQ(border->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);

    // Checks 0.05 s on either side of the delay; for 2.5 s that is 2.45 s and 2.55 s.
    step(c.delay - 0.05);
    EXPECT_TRUE(pending()) << "the step is seen before the screen is rebuilt";
    EXPECT_FALSE(data->getIsStartNewGame());
    step(0.1);
    // An unfinished tutorial keeps its flag, so its next step is still pending after the rebuild.
    EXPECT_EQ(pending(), !c.tutorialOver);
    EXPECT_TRUE(data->getIsStartNewGame());
    // One more frame lets the director finish changing scenes before the running one is read.
    step(kFrame);
    eng::Scene* running = director().getRunningScene();
    ASSERT_NE(running, sceneBefore) << "the game screen is rebuilt";
    EXPECT_NE(running->getChildByName("GameLayer"), nullptr);
  }
}
