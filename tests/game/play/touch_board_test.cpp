// The tray's node: slot layout per mode, the first set in its slots, a new set sliding in and settling,
// emptying slots, the tutorial tray, and the data the board reads and writes for stars and the video button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TrayFixture.h"

// Checks the tray as a node: where its three slots lie in each mode, how a set of pieces arrives,
// and what the tray keeps for the board. A screen is built for a mode, which fills the slots at
// once; a later set starts off to the right, and the tray is busy until it settles and the board
// has tested it. Slot numbers, home positions and piece tags all use the same index, 0 to 2.
// Switches and stored stars in GameData have to be set before the screen is built, because the
// tray reads them then.
class TouchBoardTest : public TrayFixture {};

TEST_F(TouchBoardTest, SlotsAreLaidOutPerMode) {
  // Each touch range ends halfway to the next home. In classic the homes are 223.92 apart, so slot
  // 0 ends at 136.08 + 111.96 = 248.04; in survival they are 183.92 apart and it ends at 226.08 +
  // 91.96 = 318.04. Survival's slots are narrower and begin further right, clear of the rotation
  // control at x = 54.72.
  struct Case {
    GAMEMODE mode;
    float scale;
    std::vector<float> homeX;
    std::vector<float> touchRight;
  } cases[] = {
      {GAMEMODE_CLASSIC, 0.5f, {136.08f, 360.0f, 583.92f}, {248.04f, 471.96f, 695.88f}},
      {GAMEMODE_BOMB, 0.5f, {136.08f, 360.0f, 583.92f}, {248.04f, 471.96f, 695.88f}},
      {GAMEMODE_SURVIVAL, 0.43f, {226.08f, 410.0f, 593.92f}, {318.04f, 501.96f, 685.88f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    buildScreenFor(c.mode, 0);
    ASSERT_EQ(tray->getPosInfoMap().size(), 3u);
    const std::vector<eng::Vec2> homes = tray->getNextCellsVecPos();
    for (int slot = 0; slot < 3; ++slot) {
      const TouchBoard::PosInfo& info = tray->getPosInfoMap().at(slot);
      EXPECT_NEAR(info.pos.x, c.homeX[slot], 1e-3) << "slot " << slot;
      EXPECT_NEAR(info.pos.y, 145.6f, 1e-3);
      EXPECT_NEAR(info.touchRight, c.touchRight[slot], 1e-3);
      EXPECT_EQ(homes[slot], info.pos);

      const Cell* piece = tray->getNextCellsVec()[slot];
      ASSERT_NE(piece, nullptr);
      EXPECT_EQ(piece->getParent(), tray);
      EXPECT_EQ(piece->getPosition(), info.pos) << "the first set does not slide";
      EXPECT_FLOAT_EQ(piece->getScale(), c.scale);
      EXPECT_EQ(piece->getTag(), slot);
    }
    EXPECT_FLOAT_EQ(tray->getCellScale(), c.scale);
    EXPECT_NEAR(tray->getRotatePos().x, 54.72f, 1e-3);
    EXPECT_NEAR(tray->getRotatePos().y, 141.12f, 1e-3);
    EXPECT_FALSE(tray->getIsBusy());
  }
}

TEST_F(TouchBoardTest, ANewSetSlidesInFromTheRightAndTheBoardTestsItOnceSettled) {
  buildScreenFor(GAMEMODE_CLASSIC, 0);
  // The slots are emptied first, so that the set read below is the newly made one.
  emptyTray();
  tray->createNextCells(false);
  const std::vector<Cell*> set = tray->getNextCellsVec();
  const std::vector<eng::Vec2> homes = tray->getNextCellsVecPos();
  for (int slot = 0; slot < 3; ++slot) {
    ASSERT_NE(set[slot], nullptr);
    EXPECT_EQ(set[slot]->getPosition(), homes[slot] + eng::Vec2(720, 0));
    EXPECT_FLOAT_EQ(set[slot]->getScale(), 0.5f);
    EXPECT_EQ(set[slot]->getTag(), slot);
  }
  EXPECT_TRUE(tray->getIsBusy());

  // Only single squares fit from now on; the greying waits for the set to settle.
  prepareBoard(Room::OneSquare);
  // At 0.3 the pieces have reached their slots but are not tested yet. The tray is still busy at
  // 0.39 and free at 0.41, and only then does the grey appear.
  step(0.3);
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_NEAR(set[slot]->getPositionX(), homes[slot].x, 1e-3);
    EXPECT_FALSE(set[slot]->isGray());
  }
  step(0.09);
  EXPECT_TRUE(tray->getIsBusy());
  step(0.02);
  EXPECT_FALSE(tray->getIsBusy());
  for (const Cell* piece : set) EXPECT_EQ(piece->isGray(), piece->getGirdCount() > 1) << "kind " << piece->getType();
}

TEST_F(TouchBoardTest, EmptyingASlotRemovesItsPiece) {
  buildScreenFor(GAMEMODE_CLASSIC, 0);
  Cell* placed = tray->getNextCellsVec()[1];
  // Holds the piece beyond its removal, so that its parent can still be read; the release below
  // balances this.
  placed->retain();
  EXPECT_TRUE(tray->removeCellFromSlot(1));
  EXPECT_EQ(placed->getParent(), nullptr);
  placed->release();
  EXPECT_EQ(tray->getNextCellsVec()[1], nullptr);
  EXPECT_EQ(cellChildren(), 2);
  // Emptying an empty slot succeeds, while a number outside 0 to 2 is refused. Neither changes the
  // pieces left.
  EXPECT_TRUE(tray->removeCellFromSlot(1)) << "an empty slot stays empty";
  EXPECT_FALSE(tray->removeCellFromSlot(-1));
  EXPECT_FALSE(tray->removeCellFromSlot(3));
  EXPECT_EQ(cellChildren(), 2);
}

TEST_F(TouchBoardTest, ATutorialTrayHasItsSlotsAndTheStepsPieceInTheMiddle) {
  GameData::getInstance()->setNeedShowGuide(true);
  buildScreenFor(GAMEMODE_CLASSIC, 0);
  EXPECT_EQ(tray->getNextCellsVecPos().size(), 3u);
  EXPECT_EQ(cellChildren(), 3);
  ASSERT_NE(tray->getNextCellsVec()[1], nullptr);
  EXPECT_EQ(tray->getNextCellsVec()[1]->getType(), 9);
}

TEST_F(TouchBoardTest, ASurvivalTrayTakesOverTheStoredStars) {
  // Survival moves the stored stars into the tray and leaves 0 behind. The tray holds at most 54,
  // nine uses of six, so 60 stored become 54 and the other six are gone. Classic neither takes nor
  // clears them.
  struct Case {
    GAMEMODE mode;
    int stored;
    int held;
    int storedAfter;
  } cases[] = {{GAMEMODE_SURVIVAL, 8, 8, 0}, {GAMEMODE_SURVIVAL, 60, 54, 0}, {GAMEMODE_CLASSIC, 8, 0, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.mode)) + " " + std::to_string(c.stored));
    GameData::getInstance()->setSurvivalStarCount(c.stored);
    buildScreenFor(c.mode, 0);
    EXPECT_EQ(tray->getStarCount(), c.held);
    EXPECT_EQ(GameData::getInstance()->getSurvivalStarCount(), c.storedAfter);
  }
}

TEST_F(TouchBoardTest, StarsRotationAndVideoButtonKeepWhatTheBoardTellsThem) {
  buildScreenFor(GAMEMODE_SURVIVAL, 0);
  EXPECT_FALSE(tray->canRotate());
  tray->setRotateUses(1);
  EXPECT_TRUE(tray->canRotate());
  EXPECT_FALSE(tray->getIsRotating());
  // More calls than the limit, so the count must stop at 54 whatever setRotateUses left in it.
  for (int i = 0; i < 60; ++i) tray->updateStar();
  EXPECT_EQ(tray->getStarCount(), 54);

  EXPECT_FALSE(tray->isVideoBtnVisible());
  tray->showVideoBtn(eng::Vec2(410, 145));
  EXPECT_TRUE(tray->isVideoBtnVisible());
  EXPECT_EQ(tray->getVideoBtnPos(), eng::Vec2(410, 145));
  tray->hideVideoBtn();
  EXPECT_FALSE(tray->isVideoBtnVisible());
}

TEST_F(TouchBoardTest, ATrayOutsideAGameScreenDrawsWithoutTheGuarantees) {
  TouchBoard* alone = TouchBoard::create(eng::Size(720, 280));
  ASSERT_NE(alone, nullptr);
  // Leaves three empty slots, so the pieces checked next come from createNextCells.
  for (int slot = 0; slot < 3; ++slot) alone->removeCellFromSlot(slot);
  alone->createNextCells(true);
  EXPECT_EQ(alone->getNextCellsVec()[0]->getType(), 0);
  EXPECT_EQ(alone->getChildrenCount(), 3u);
  // No time has been stepped, so the set has not settled and the tray is still busy.
  EXPECT_TRUE(alone->getIsBusy());
}
