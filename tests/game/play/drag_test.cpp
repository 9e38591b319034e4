// Playing the tray with a finger: picking a piece up, dragging it with the board's preview, dropping it on
// the board or sending it home, the slot bands, the busy and moving gates, the hint and the tutorial gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "TrayTouchFixture.h"
#include "game/play/ItemLayer.h"

// Plays the tray through injected touches and reads the outcome from the tray's selection and
// moving flag, the piece's position and scale, and the squares on the board. A touch down selects
// a piece and starts its lift, moves drag it and update the board's preview, and the release
// either hands its squares to the board or flies it home. The moving flag covers both the lift and
// the flight home, so the tests step time past these animations before the next touch. Most of
// them compute the finger with fingerOver while the piece is held, since it uses the tray's drag
// offset.
class DragTest : public TrayTouchFixture {};

TEST_F(DragTest, PickingUpLiftsThePieceAboveTheFingerAtFullSize) {
  buildWithTray(GAMEMODE_CLASSIC, {9, 9, 9});
  Cell* piece = slotPiece(1);
  // Grabbing the piece off its centre shows that the lift is measured from the finger: the
  // expected x is home minus 20, so the grab offset is not kept.
  const eng::Vec2 finger = home(1) + eng::Vec2(-20, -30);
  down(world(finger));
  ASSERT_EQ(tray->getSelectCell(), piece);
  EXPECT_TRUE(tray->getIsSelSellMoving());
  EXPECT_EQ(piece->getLocalZOrder(), 2);
  step(kFrame);
  EXPECT_FLOAT_EQ(piece->getGirds()[0].girdSprite->getScale(), 0.9f) << "the held squares shrink at once";

  step(0.1);
  // The rise has two parts, 0.35 * 280 = 98 units in the tray and the scaled lift height on top.
  const eng::Vec2 lifted = finger + eng::Vec2(0, 0.35f * 280) + eng::Vec2(0, liftHeight());
  EXPECT_NEAR(piece->getPositionX(), lifted.x, 1e-3);
  EXPECT_NEAR(piece->getPositionY(), lifted.y, 1e-3);
  EXPECT_FLOAT_EQ(piece->getScale(), 1.0f);
  EXPECT_FALSE(tray->getIsSelSellMoving());
}

// Bands are cut by x alone, with y fixed at 100. In classic the first edge falls between 248 and
// 249 and the last band ends between 695 and 700; in survival 89 still belongs to the control
// strip, while 95 already picks slot 0.
TEST_F(DragTest, ATouchPicksThePieceOfItsSlotBand) {
  struct Case {
    const char* what;
    GAMEMODE mode;
    float x;
    bool middleEmpty;
    int slot;  // -1: nothing is picked and the touch is not taken
  } cases[] = {
      {"far left belongs to slot 0", GAMEMODE_CLASSIC, 10, false, 0},
      {"just left of slot 0's edge", GAMEMODE_CLASSIC, 248, false, 0},
      {"just right of slot 0's edge", GAMEMODE_CLASSIC, 249, false, 1},
      {"last band", GAMEMODE_CLASSIC, 695, false, 2},
      {"the gap right of the last band", GAMEMODE_CLASSIC, 700, false, -1},
      {"an emptied slot", GAMEMODE_CLASSIC, 300, true, -1},
      {"survival's control strip", GAMEMODE_SURVIVAL, 89, false, -1},
      {"survival right of the strip", GAMEMODE_SURVIVAL, 95, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    buildWithTray(c.mode, {0, c.middleEmpty ? -1 : 0, 0});
    down(world(eng::Vec2(c.x, 100)));
    EXPECT_EQ(tray->getSelectCell(), c.slot < 0 ? nullptr : slotPiece(c.slot));
    // The moving flag must stay false for a touch that was not taken, otherwise it would block the
    // next pick-up.
    EXPECT_EQ(tray->getIsSelSellMoving(), c.slot >= 0);
    up(world(eng::Vec2(c.x, 100)));
    step(0.3);
  }
}

TEST_F(DragTest, DraggingOverTheBoardShowsThePreviewUnderThePiece) {
  buildWithTray(GAMEMODE_CLASSIC, {9, 0, 0});
  Cell* piece = slotPiece(0);
  down(world(home(0)));
  step(0.15);
  // Kind 9 is a 2 x 2 piece whose head is its corner with the higher row and lower column, so a
  // head at (3, 2) also covers (3, 3), (2, 2) and (2, 3).
  const eng::Vec2 finger = fingerOver(piece, 3, 2);
  moveTo(finger);
  step(kFrame);

  std::vector<std::pair<int, int>> previewed;
  for (const eng::Sprite* preview : board->getPreviewSprites()) {
    // The board's list also holds sprites that are not showing, so hidden ones are left out before
    // positions are turned back into squares.
    if (!preview->isVisible()) continue;
    const Pos at = board->getRowColByPosition(preview->getPosition());
    previewed.emplace_back(at.row, at.col);
  }
  // Sorting makes the comparison independent of the order in which the board lays out its preview
  // sprites.
  std::sort(previewed.begin(), previewed.end());
  EXPECT_EQ(previewed, (std::vector<std::pair<int, int>>{{2, 2}, {2, 3}, {3, 2}, {3, 3}}));

  // The piece follows the finger's own motion from there on.
  const eng::Vec2 before = piece->getPosition();
  moveTo(finger + eng::Vec2(5, 7));
  EXPECT_NEAR(piece->getPositionX(), before.x + 5, 1e-3);
  EXPECT_NEAR(piece->getPositionY(), before.y + 7, 1e-3);

  // Off the board the preview goes away.
  moveTo(world(home(2)));
  for (const eng::Sprite* preview : board->getPreviewSprites()) EXPECT_FALSE(preview->isVisible());
  up(world(home(2)));
}

TEST_F(DragTest, ALegalDropCommitsAndTheLastOneRefillsTheTray) {
  buildWithTray(GAMEMODE_CLASSIC, {0, 0, 0});
  Cell* first = slotPiece(0);
  // Fetched before the drop, because the piece leaves the tray with it. The board must then hold
  // this very sprite, not a new one of the same look.
  eng::Sprite* square = first->getGirds()[0].girdSprite;
  dragToSquare(0, 5, 5);
  EXPECT_EQ(board->getGirdAt(5, 5), square);
  EXPECT_EQ(slotPiece(0), nullptr);
  EXPECT_EQ(cellChildren(), 2) << "the emptied piece leaves the tray";
  EXPECT_EQ(tray->getSelectCell(), nullptr);
  EXPECT_FALSE(tray->getIsSelSellMoving());
  EXPECT_EQ(countPlayed("audio/put2.mp3"), 1);
  // The held scale of 0.9 is still there 0.1 s after the drop and has returned to 1 by 0.25 s.
  step(0.1);
  EXPECT_NEAR(square->getScale(), 0.9f, 1e-6) << "the squares keep the held size a moment";
  step(0.15);
  EXPECT_FLOAT_EQ(square->getScale(), 1.0f);
  EXPECT_EQ(slotPiece(1), tray->getNextCellsVec()[1]) << "no refill while pieces are left";
  EXPECT_FALSE(tray->getIsBusy());

  dragToSquare(1, 0, 0);
  step(0.2);
  dragToSquare(2, 7, 7);
  // The refill starts only after the last piece has settled, so the busy flag is read after this
  // wait and not right after the drop.
  step(0.2);
  EXPECT_TRUE(tray->getIsBusy()) << "the emptied tray draws a new set";
  EXPECT_EQ(cellChildren(), 3);
  for (int slot = 0; slot < 3; ++slot) EXPECT_NE(slotPiece(slot), nullptr);
}

TEST_F(DragTest, ARefusedDropFliesBackToItsSlot) {
  struct Case {
    const char* what;
    bool overBoard;
  } cases[] = {{"over taken squares", true}, {"outside the board", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    buildWithTray(GAMEMODE_CLASSIC, {9, 9, 9});
    // One taken square is enough to refuse the whole 2 x 2 piece. With its head over (4, 4) it
    // would also cover (4, 5), which is checked below to prove that no part of it was placed.
    fill(4, 4);
    Cell* piece = slotPiece(2);
    down(world(home(2)));
    step(0.15);
    const eng::Vec2 finger = c.overBoard ? fingerOver(piece, 4, 4) : world(eng::Vec2(710, 20));
    moveTo(finger);
    step(kFrame);
    // Counted just before the release, so that only a sound played by the drop itself makes the
    // difference of one.
    const int put1Before = countPlayed("audio/put1.mp3");
    up(finger);

    EXPECT_EQ(tray->getSelectCell(), nullptr);
    // The selection is cleared at once, but the moving flag stays up until the piece has landed,
    // which keeps other touches out during the flight.
    EXPECT_TRUE(tray->getIsSelSellMoving());
    EXPECT_EQ(piece->getLocalZOrder(), 0);
    EXPECT_EQ(countPlayed("audio/put1.mp3"), put1Before + 1);
    EXPECT_EQ(board->getGirdAt(4, 5), nullptr);
    step(0.05);
    EXPECT_NE(piece->getPosition(), home(2)) << "still on its way";
    // At 0.05 s the piece is still flying and at 0.11 s it is home, back at the tray's half scale
    // with its squares at full size inside it.
    step(0.06);
    EXPECT_NEAR(piece->getPositionX(), home(2).x, 1e-3);
    EXPECT_NEAR(piece->getPositionY(), home(2).y, 1e-3);
    EXPECT_FLOAT_EQ(piece->getScale(), 0.5f);
    EXPECT_FALSE(tray->getIsSelSellMoving());
    EXPECT_EQ(slotPiece(2), piece);
    EXPECT_FLOAT_EQ(piece->getGirds()[0].girdSprite->getScale(), 1.0f);
  }
}

TEST_F(DragTest, AFingerThatBarelyMovesDropsThePieceWhereItWasLifted) {
  buildWithTray(GAMEMODE_CLASSIC, {0, 0, 0});
  // High in the tray, the lifted single square hangs over the board's bottom row.
  const eng::Vec2 finger = world(eng::Vec2(home(1).x, 270));
  down(finger);
  step(0.15);
  moveTo(finger + eng::Vec2(10, -12));
  EXPECT_FLOAT_EQ(slotPiece(1)->getScale(), 1.0f);
  const eng::Vec2 lifted = slotPiece(1)->getPosition();
  up(finger + eng::Vec2(10, -12));
  // The square is worked out from the piece's position, not the finger's, going from tray to world
  // to board coordinates. The position was saved before the release because the slot is empty
  // afterwards.
  const Pos at = board->getRowColByPosition(board->convertToNodeSpace(tray->convertToWorldSpace(lifted)));
  EXPECT_NE(board->getGirdAt(at.row, at.col), nullptr) << "placed at the lifted point";
  EXPECT_EQ(slotPiece(1), nullptr);
}

TEST_F(DragTest, TouchesWaitWhileASetSlidesInOrAPieceIsMoving) {
  buildWithTray(GAMEMODE_CLASSIC, {9, 9, 9});
  // A second finger cannot take another piece while one is held.
  down(world(home(0)), 0);
  // The second touch has its own id, so it reaches the tray as a separate finger and not as a
  // repeat of the first.
  down(world(home(2)), 1);
  EXPECT_EQ(tray->getSelectCell(), slotPiece(0));
  up(world(home(0)), 0);
  up(world(home(2)), 1);
  // While it flies home nothing is taken.
  down(world(home(1)));
  EXPECT_EQ(tray->getSelectCell(), nullptr);
  up(world(home(1)));
  // Lets the first piece get home, so that the next refusal can come only from the new set sliding
  // in.
  step(0.15);

  emptyTray();
  tray->createNextCells(false);
  down(world(home(1)));
  EXPECT_EQ(tray->getSelectCell(), nullptr) << "the new set is still sliding in";
  up(world(home(1)));
  // The slide is over within 0.41 s; the same touch that was refused above is now taken.
  step(0.41);
  EXPECT_FALSE(tray->getIsBusy());
  down(world(home(1)));
  EXPECT_EQ(tray->getSelectCell(), slotPiece(1));
  up(world(home(1)));
}

TEST_F(DragTest, GreyedPiecesStayInTheirSlot) {
  buildWithTray(GAMEMODE_CLASSIC, {9, 9, 9});
  // Only the middle piece is greyed, which shows that the refusal depends on the touched piece and
  // not on the tray as a whole.
  slotPiece(1)->setGridsGray(true);
  down(world(home(1)));
  EXPECT_EQ(tray->getSelectCell(), nullptr);
  EXPECT_EQ(slotPiece(1)->getPosition(), home(1));
  up(world(home(1)));
}

TEST_F(DragTest, PickingUpBlinksTheHintOnlyWhenThePieceHasOneSpot) {
  struct Case {
    Room room;
    bool hint;
  } cases[] = {{Room::OneSquare, true}, {Room::Everything, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(roomName(c.room));
    buildWithTray(GAMEMODE_CLASSIC, {0, 0, 0});
    // Room::OneSquare leaves a single free square at (4, 4), the only spot for a kind 0 piece;
    // Room::Everything leaves many, so no hint is due.
    prepareBoard(c.room);
    down(world(home(0)));
    int shown = 0;
    for (const eng::Sprite* hint : board->getHintSprites()) shown += hint->isVisible();
    EXPECT_EQ(shown, c.hint ? 1 : 0);
    if (c.hint) {
      const Pos at = board->getRowColByPosition(board->getHintSprites()[0]->getPosition());
      EXPECT_EQ(std::make_pair(at.row, at.col), std::make_pair(4, 4));
    }
    up(world(home(0)));
    for (const eng::Sprite* hint : board->getHintSprites()) EXPECT_FALSE(hint->isVisible()) << "gone on release";
    step(0.2);
  }
}

TEST_F(DragTest, DuringATutorialOnlyTheMiddlePieceMoves) {
  // The tutorial flag is set before the screen is built, and the hand is handed to the layer by
  // the test itself.
  GameData::getInstance()->setNeedShowGuide(true);
  buildWithTray(GAMEMODE_CLASSIC, {9, 9, 9});
  eng::Sprite* hand = eng::Sprite::create();
  layer->addChild(hand);
  layer->setGuideHand(hand);
  for (int slot : {0, 2}) {
    down(world(home(slot)));
    EXPECT_EQ(tray->getSelectCell(), nullptr) << "slot " << slot;
    up(world(home(slot)));
  }
  down(world(home(1)));
  EXPECT_EQ(tray->getSelectCell(), slotPiece(1));
  EXPECT_FALSE(hand->isVisible()) << "the hand steps aside while the piece is held";
  up(world(home(1)));
}

// A cancelled touch counts as a release where the finger was.
TEST_F(DragTest, ACancelledTouchReleasesThePiece) {
  struct Case {
    const char* what;
    bool legalSpot;
  } cases[] = {{"over a free spot", true}, {"over taken squares", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    buildWithTray(GAMEMODE_CLASSIC, {9, 9, 9});
    if (!c.legalSpot) fill(3, 3);
    Cell* piece = slotPiece(0);
    down(world(home(0)));
    step(0.15);
    const eng::Vec2 finger = fingerOver(piece, 3, 3);
    moveTo(finger);
    input().touchCancelled(0, finger);
    // Long enough for either outcome: a legal drop settling or a refused piece flying home.
    step(0.15);
    EXPECT_EQ(slotPiece(0) == nullptr, c.legalSpot);
    if (!c.legalSpot) {
      EXPECT_EQ(piece->getPosition(), home(0));
    }
    // Checks (3, 4), the head's neighbour, because (3, 3) is filled by the test itself in the
    // refused case and would prove nothing.
    EXPECT_EQ(board->getGirdAt(3, 4) != nullptr, c.legalSpot);
  }
}

namespace {

int visiblePreviews(const GameBoard* board) {
  int count = 0;
  for (const eng::Sprite* preview : board->getPreviewSprites()) count += preview->isVisible();
  return count;
}

}  // namespace

// The pause menu pauses play: a piece can be neither picked up nor dropped while it is open.
TEST_F(DragTest, WhileThePauseMenuIsOpenTheTrayTakesNoPlay) {
  buildWithTray(GAMEMODE_CLASSIC, {0, 0, 0});
  ItemLayer* display = ItemLayer::create();
  layer->addChild(display);
  layer->setItemLayer(display);

  // The same callback opens and closes the menu, so each call flips the paused state; the
  // assertions after the calls pin down which state the test is in.
  display->pause_callBack();
  ASSERT_TRUE(tray->isPlayPausedByMenu());
  down(world(home(0)));
  EXPECT_EQ(tray->getSelectCell(), nullptr) << "nothing is picked up under the menu";
  up(world(home(0)));
  step(0.3);

  // A piece already held when the menu opens goes home on release instead of onto the board.
  display->pause_callBack();
  ASSERT_FALSE(tray->isPlayPausedByMenu());
  Cell* piece = slotPiece(1);
  down(world(home(1)));
  step(0.15);
  const eng::Vec2 finger = fingerOver(piece, 3, 3);
  moveTo(finger);
  step(0.1);  // the menu's closing has finished
  // Without a preview showing here, the later check that it is gone would pass for the wrong
  // reason.
  ASSERT_GT(visiblePreviews(board), 0);
  display->pause_callBack();
  ASSERT_TRUE(tray->isPlayPausedByMenu());
  // The finger is over a free spot where this piece would otherwise be placed, so the open menu is
  // the only reason for it to go home.
  up(finger);
  step(0.15);
  EXPECT_EQ(visiblePreviews(board), 0) << "the preview goes with the piece";
  EXPECT_EQ(slotPiece(1), piece);
  EXPECT_EQ(piece->getPosition(), home(1));
  EXPECT_EQ(board->getGirdAt(3, 3), nullptr);
  EXPECT_EQ(score(), 0);
}
