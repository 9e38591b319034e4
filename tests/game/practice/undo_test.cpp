// Practice undo: back to before each move, as many moves as were made, with the random draws, so a move
// undone and played again gives the same board, score and next pieces.
#include <gtest/gtest.h>

#include "PracticeFixture.h"

namespace {

// Undo is checked by comparing whole snapshots, which include the state of the random draws as
// well as the board, tray and score. A snapshot is taken before a move, the move is played and
// settled, and after undo the game must equal that snapshot again. Tests that change the board or
// tray by hand then swap in a new watcher, so that undo leads back to the altered position. The
// last test covers the two refusals: a game that is not practice, and a move that has not settled.
struct UndoCase {
  const char* name;
  GAMEMODE mode;
  uint32_t seed;
  int moves;  // more than three: the tray is refilled at least once
};

// With three tray slots, 7 moves empty the tray after the third and the sixth, so undo has to
// cross two refills.
const UndoCase kCases[] = {
    {"classic", GAMEMODE_CLASSIC, 11, 7},
    {"survival", GAMEMODE_SURVIVAL, 12, 7},
    {"bomb", GAMEMODE_BOMB, 13, 7},
};

}  // namespace

class UndoTest : public PracticeFixture {};

TEST_F(UndoTest, UndoAllTheWayBackAndReplayGivesTheSameGame) {
  for (const UndoCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(startGame(c.mode, PLAYKIND::PRACTICE, c.seed));
    // seen[k] is the position after k moves, so 7 moves give 8 entries and seen[0] is the opening.
    std::vector<GameSnapshot> seen = {now()};
    for (int move = 0; move < c.moves; ++move) {
      ASSERT_TRUE(playOneMove()) << "move " << move;
      seen.push_back(now());
    }
    ASSERT_NE(seen.front().position.kinds, seen.back().position.kinds) << "a refill dealt new pieces";
    // Runs from 6 down to 0: the first undo takes back the seventh move and must give seen[6], the
    // last must give the opening.
    for (int back = c.moves - 1; back >= 0; --back) {
      ASSERT_TRUE(watcher->undo()) << "undo to before move " << back;
      settle();
      EXPECT_EQ(now(), seen[size_t(back)]) << "exactly the position before move " << back;
    }
    EXPECT_FALSE(watcher->undo()) << "nothing before the first move";
    EXPECT_EQ(watcher->undoRefusal(), "nothing to undo");
    // playOneMove takes the first piece that fits, so equal positions lead to equal moves, and the
    // restored random state must then deal the same refills.
    for (int move = 0; move < c.moves; ++move) {
      ASSERT_TRUE(playOneMove());
      EXPECT_EQ(now(), seen[size_t(move + 1)]) << "the same move again gives the same game after move " << move;
    }
    // The next case builds its own screen, so this one goes first.
    layer->removeFromParent();
  }
}

TEST_F(UndoTest, UndoAfterABombChainPutsBackEveryBlastedSquare) {
  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_BOMB, PLAYKIND::PRACTICE, 21));
  // Row 0 lacks one square; its bomb at (0, 3) blasts the bomb at (1, 4), which blasts on.
  for (int col = 1; col < 8; ++col) fill(0, col, 2);
  for (int col = 0; col < 6; ++col) fill(1, col, 3);
  fill(2, 5, 4);
  for (auto [row, col] : {std::pair{0, 3}, {1, 4}}) board->addMarkerAt(row, col, model::Mark::Bomb);
  // The tray's slot 0 holds a single square, which can only complete row 0 at (0, 0) first.
  tray->removeCellFromSlot(0);
  Cell* single = Cell::create(TouchBoard::kSingleSquareKind, 5, false, false);
  single->setScale(tray->getCellScale());
  single->setPosition(tray->getNextCellsVecPos()[0]);
  tray->addChild(single);
  tray->setSlotPiece(static_cast<int>(0), single);
  layer->removeChildByName(PlayWatcher::kName);
  watcher = PlayWatcher::attachTo(layer, false);
  const GameSnapshot before = now();

  ASSERT_TRUE(PlayIntents::shared().selectSlot(0));
  ASSERT_TRUE(placeHeldWhereItFits());
  ASSERT_EQ(board->getGirdAt(2, 5), nullptr) << "the second bomb's blast reached (2, 5): a chain";
  ASSERT_TRUE(watcher->undo());
  settle();
  EXPECT_EQ(now(), before);
  ASSERT_NE(board->getGirdAt(1, 4), nullptr);
  EXPECT_NE(board->getGirdAt(1, 4)->getChildByName("bomb"), nullptr) << "the bomb is back on its square";
}

TEST_F(UndoTest, UndoAfterTheRotationPowerGivesBackTheStarsAndTheUnturnedPiece) {
  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_SURVIVAL, PLAYKIND::PRACTICE, 31));
  // Exactly the price of one turn, so paying for it leaves 0 and undo has to bring the full amount
  // back.
  tray->setStarCount(TouchBoard::kStarsPerRotation);
  layer->removeChildByName(PlayWatcher::kName);
  watcher = PlayWatcher::attachTo(layer, false);
  settle();
  const GameSnapshot before = now();
  int slot = 0;
  // A piece whose quarter turn is another kind (not a square or a single).
  for (; slot < 3; ++slot) {
    PlayIntents::shared().selectSlot(slot);
    const int kind = tray->getNextCellsVec()[size_t(slot)]->getType();
    ASSERT_TRUE(PlayIntents::shared().turn());
    settle();
    // Leaves the loop with the turned piece still held, ready to be placed. A piece that keeps its
    // kind is put back and the next slot tried, so slot reaches 3 when none changes.
    if (tray->getSelectCell() && tray->getSelectCell()->getType() != kind) break;
    PlayIntents::shared().cancel();
    settle();
  }
  ASSERT_LT(slot, 3) << "some tray piece turns into another kind";
  ASSERT_TRUE(placeHeldWhereItFits());
  ASSERT_EQ(tray->getStarCount(), 0) << "the power was paid for";
  ASSERT_TRUE(watcher->undo());
  settle();
  EXPECT_EQ(now(), before);
  EXPECT_EQ(tray->getStarCount(), TouchBoard::kStarsPerRotation);
}

TEST_F(UndoTest, UndoIsRefusedOutsidePracticeAndWhileAMoveRuns) {
  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_CLASSIC, PLAYKIND::NORMAL, 41));
  ASSERT_TRUE(playOneMove());
  EXPECT_FALSE(watcher->undo());
  EXPECT_EQ(watcher->undoRefusal(), "undo is only for practice games");
  layer->removeFromParent();

  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_CLASSIC, PLAYKIND::PRACTICE, 41));
  PlayIntents::shared().selectSlot(0);
  bool placed = false;
  // Placed directly and not through playOneMove, which would settle and leave no running move to
  // refuse.
  PlayIntents::shared().place(&placed);
  ASSERT_TRUE(placed);
  EXPECT_EQ(watcher->undoRefusal(), "a move is still running");
  settle();
  EXPECT_TRUE(watcher->undo());
}

// The power switched on and a piece turned, then the move before undone: the power is off again, and the
// stars of that earlier position cannot turn anything.
TEST_F(UndoTest, UndoWithThePowerOnButUnusedSwitchesItOff) {
  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_SURVIVAL, PLAYKIND::PRACTICE, 32));
  const GameSnapshot before = now();
  ASSERT_TRUE(playOneMove());
  tray->setStarCount(TouchBoard::kStarsPerRotation + 5);
  int slot = 0;
  while (slot < 3 && !PlayIntents::shared().selectSlot(slot)) ++slot;
  ASSERT_LT(slot, 3);
  ASSERT_TRUE(PlayIntents::shared().turn());
  settle();
  ASSERT_TRUE(board->getModel().rotationActive);
  PlayIntents::shared().cancel();
  settle();
  ASSERT_TRUE(watcher->undo());
  settle();
  EXPECT_EQ(now(), before);
  EXPECT_FALSE(board->getModel().rotationActive);
  EXPECT_FALSE(board->getModel().mayTurn());
  ASSERT_TRUE(PlayIntents::shared().selectSlot(0));
  const int kind = tray->getSelectCell()->getType();
  PlayIntents::shared().turn();
  settle();
  EXPECT_EQ(tray->getSelectCell()->getType(), kind) << "no power, no turn";
}

// The pause menu covers the undo button: a player cannot undo under it, and neither can anyone else.
TEST_F(UndoTest, UndoIsRefusedWhileThePauseMenuIsOpen) {
  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_CLASSIC, PLAYKIND::PRACTICE, 42));
  ASSERT_TRUE(playOneMove());
  const GameSnapshot played = now();
  display->pause_callBack();
  step(0.6f);
  ASSERT_TRUE(display->isOnPuaseOn());
  EXPECT_EQ(watcher->undoRefusal(), "the pause menu is open");
  EXPECT_FALSE(watcher->undo());
  EXPECT_EQ(now(), played);
  display->pause_callBack();
  step(0.6f);
  EXPECT_TRUE(watcher->undo()) << "once the menu is closed";
}


// Refills still owed the all-placeable guarantee are part of the position: a refill spends one, undo gives it
// back.
TEST_F(UndoTest, UndoGivesBackTheRefillsOwed) {
  ASSERT_NO_FATAL_FAILURE(startGame(GAMEMODE_CLASSIC, PLAYKIND::PRACTICE, 43));
  layer->setRewardCounter(4);
  layer->removeChildByName(PlayWatcher::kName);
  watcher = PlayWatcher::attachTo(layer, false);
  settle();
  int moves = 0;
  while (layer->getRewardCounter() == 4 && moves < 6 && playOneMove()) ++moves;
  ASSERT_EQ(layer->getRewardCounter(), 3) << "a refill spent one";
  for (int back = 0; back < moves; ++back) {
    ASSERT_TRUE(watcher->undo());
    settle();
  }
  EXPECT_EQ(layer->getRewardCounter(), 4);
}
