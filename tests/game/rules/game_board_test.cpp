// The board's grid and the placement of pieces dragged from the tray: preview, line highlight, vibration,
// commit, points, the video piece and the tutorial limits.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "RulesFixture.h"

namespace {

using Squares = std::set<std::pair<int, int>>;

}  // namespace

// A typical test builds the screen, fills squares, holds a tray piece over the board, then calls
// preAddCell for the drag and addCell for the release. The helpers turn the board's state into
// sets of squares, so a comparison does not depend on order. Rows count along y and columns along
// x. The pieces used here are held by their head square, with the rest at the same or higher
// columns and the same or lower rows.
class GameBoardTest : public RulesFixture {
 protected:
  // Asks for each of the 64 squares, so a block that landed in the wrong place shows up in a
  // comparison as well as a missing one.
  Squares occupied() const {
    Squares squares;
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if (board->getGirdAt(row, col)) squares.emplace(row, col);
      }
    }
    return squares;
  }

  // Keeps the squares of the record and drops the colour stored with each; the tests read the
  // colour on show from the blocks' tags.
  Squares highlighted() const {
    Squares squares;
    for (const auto& [square, colour] : board->getHighlightRecord()) squares.insert(square);
    return squares;
  }

  // Squares whose colour (tag) is not `fileNum`.
  Squares colouredOtherThan(int fileNum) const {
    Squares squares;
    for (auto [row, col] : occupied()) {
      if (board->getGirdAt(row, col)->getTag() != fileNum) squares.emplace(row, col);
    }
    // An empty result is also what an empty board gives, so the tests that expect one fill squares
    // first.
    return squares;
  }

  static Squares rowSquares(int row, std::initializer_list<int> cols) {
    Squares squares;
    for (int col : cols) squares.emplace(row, col);
    return squares;
  }

  int visiblePreviews() const {
    int count = 0;
    // A hidden preview stays in the list and adds 0 here.
    for (const eng::Sprite* preview : board->getPreviewSprites()) count += preview->isVisible();
    return count;
  }
};

TEST_F(GameBoardTest, SquaresAndPointsConvertWithTruncationTowardZero) {
  buildScreen();
  // Squares lie 82 units apart and the first centre is at 40, so (7, 3) has x = 40 + 3 * 82 = 286
  // and y = 40 + 7 * 82 = 614.
  EXPECT_EQ(board->getContentSize(), eng::Size(654, 654));
  EXPECT_EQ(board->getPositionByRowCol(0, 0), eng::Vec2(40, 40));
  EXPECT_EQ(board->getPositionByRowCol(7, 3), eng::Vec2(286, 614));
  // Each coordinate is divided by 82 and the fraction dropped: 81.9 gives column 0 and 82 gives
  // column 1. Dropping it toward zero means that -30 and -81 still give 0, while -83 gives -1. The
  // result is not clamped, so y = 700 gives row 8 and the caller has to check the range.
  struct Case {
    eng::Vec2 point;
    int row, col;
  } cases[] = {{{40, 40}, 0, 0},   {{81.9f, 0}, 0, 0}, {{82, 0}, 0, 1},     {{-30, -81}, 0, 0},
               {{-83, 10}, 0, -1}, {{653, 653}, 7, 7}, {{10, 700}, 8, 0}};
  for (const Case& c : cases) {
    const Pos square = board->getRowColByPosition(c.point);
    EXPECT_EQ(std::make_pair(square.row, square.col), std::make_pair(c.row, c.col)) << c.point.x << "," << c.point.y;
    // The conversion fills in the row and column only; markers and sprites of the returned Pos
    // stay unset.
    EXPECT_FALSE(square.carriesStar || square.carriesBomb || square.girdSprite || square.shadowSprite);
  }
}

TEST_F(GameBoardTest, EmptinessTestsNeedSquaresOnTheBoardAndFree) {
  buildScreen();
  EXPECT_TRUE(board->isBoardEmpty());
  EXPECT_FALSE(board->isBoardEmptyFor({})) << "an empty placement never fits";
  fill(2, 2);
  auto at = [](int row, int col) {
    Pos p;
    p.row = row;
    p.col = col;
    return p;
  };
  // The squares of a list need not touch, as the opposite corners show. One square that is taken
  // or off the board is enough to refuse the whole list.
  EXPECT_TRUE(board->isBoardEmptyFor({at(0, 0), at(7, 7)}));
  EXPECT_FALSE(board->isBoardEmptyFor({at(0, 0), at(2, 2)}));
  EXPECT_FALSE(board->isBoardEmptyFor({at(0, 0), at(8, 0)}));
  EXPECT_FALSE(board->isBoardEmptyFor({at(0, -1)}));
  EXPECT_FALSE(board->isBoardEmpty());
  EXPECT_EQ(board->addGirdAt(2, 2, 3), nullptr) << "a taken square is not overwritten";
  // Row 8 is one past the last row; the answer is null, the same as for a taken square.
  EXPECT_EQ(board->addGirdAt(8, 0, 3), nullptr);
}

TEST_F(GameBoardTest, DropsLandWhereTheHeadSquaresCentreFalls) {
  // The origin has to lie on the board, edges included, and so does each square counted from the
  // head. The bar's head is two squares left of its origin, so x = 134 puts it at 134 - 164 = -30,
  // which truncates to column 0. In the next case the head is at 532 - 164 = 368, column 4, and
  // the fifth square would need column 8.
  struct Case {
    const char* what;
    int kind;
    eng::Vec2 origin;  // the piece's origin in board space
    bool placed;
    Squares squares;
  } cases[] = {
      // A flat bar of five: head centre 30 units left of the board, origin still on it.
      {"head left of the edge", 13, {134, 205}, true, rowSquares(2, {0, 1, 2, 3, 4})},
      {"bar reaching column 8", 13, {4 * 82 + 40 + 164, 205}, false, {}},
      {"origin left of the board", 0, {-1, 100}, false, {}},
      {"origin on the far corner", 0, {654, 654}, true, {{7, 7}}},
      {"origin right of the board", 0, {654.5f, 10}, false, {}},
      {"origin below the board", 9, {300, -0.5f}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    buildScreen();
    Cell* piece = pieceInTray(c.kind);
    holdAtBoardPoint(piece, c.origin);
    // Truncation alone would accept some of the refused origins: x = -1 gives column 0 and 654.5
    // gives column 7. The separate test of the origin against 0 to 654 turns them down.
    EXPECT_EQ(board->addCell(piece), c.placed);
    EXPECT_EQ(occupied(), c.squares);
    // The previews are gone after a refused drop as well as after an accepted one.
    EXPECT_TRUE(board->getPreviewSprites().empty());
    layer->removeFromParent();
  }
}

TEST_F(GameBoardTest, ACommittedPieceHandsItsBlocksToTheBoardAndSnapsThem) {
  buildScreen();
  Cell* piece = pieceInTray(23, 6, true, false);  // HXX / ..X, star on the corner square
  // The offset moves the head from the centre (204, 450) to (174, 475), still inside square (5,
  // 2), so the blocks arrive off centre and have a distance to snap.
  holdOver(piece, 5, 2, {-30, 25});
  ASSERT_TRUE(board->addCell(piece));
  EXPECT_EQ(occupied(), (Squares{{5, 2}, {5, 3}, {5, 4}, {4, 4}}));
  EXPECT_EQ(board->getPlacedGirds().size(), 4u);
  EXPECT_EQ(sounds(), std::vector<std::string>{"audio/put2.mp3"});
  // The snap takes time, so the positions are read only after it has run.
  step(0.1);
  for (auto [row, col] : occupied()) {
    eng::Sprite* gird = board->getGirdAt(row, col);
    EXPECT_EQ(gird->getParent(), board);
    EXPECT_EQ(gird->getTag(), 6);
    EXPECT_NEAR(gird->getPosition().x, board->getPositionByRowCol(row, col).x, 1e-3);
    EXPECT_NEAR(gird->getPosition().y, board->getPositionByRowCol(row, col).y, 1e-3);
  }
  EXPECT_NE(board->getGirdAt(5, 4)->getChildByName("star"), nullptr) << "the marker travels with its block";
  // The blocks now belong to the board; the children left under the piece are its shadows.
  for (eng::Node* child : piece->getChildren()) {
    EXPECT_EQ(static_cast<eng::Sprite*>(child)->getSpriteFrameName(), "game_block_shadow.png");
  }
}

// The tray's own pieces are placed by their world position; a piece held by any other node is shifted by
// that node's position as well.
TEST_F(GameBoardTest, APieceOutsideTheTrayIsShiftedByItsParentsPosition) {
  buildScreen();
  Cell* inTray = pieceInTray(0);
  holdOver(inTray, 3, 3, {0, 0});
  ASSERT_TRUE(board->addCell(inTray));
  EXPECT_NE(board->getGirdAt(3, 3), nullptr);

  eng::Node* holder = eng::Node::create();
  holder->setPosition(100, 50);
  layer->addChild(holder);
  Cell* held = Cell::create(0, 2, false, false);
  holder->addChild(held);
  holdOver(held, 1, 1, {0, 0});  // its world position is over (1, 1): centre (122, 122)
  // 222 / 82 truncates to column 2 and 172 / 82 to row 2.
  ASSERT_TRUE(board->addCell(held));
  EXPECT_EQ(occupied(), (Squares{{3, 3}, {2, 2}})) << "(122 + 100, 122 + 50) lies in square (2, 2)";
}

TEST_F(GameBoardTest, OnlyASurvivalVideoPieceMayCoverTakenSquares) {
  // One taken square in the middle is enough to refuse the plain piece, and the video piece in the
  // other two modes. The accepted case has all nine squares taken.
  struct Case {
    GAMEMODE mode;
    bool video;
    bool areaFull;  // the 3 x 3 area under the piece is occupied, else only its centre square
    bool placed;
  } cases[] = {{GAMEMODE_SURVIVAL, true, true, true},  {GAMEMODE_SURVIVAL, false, false, false},
               {GAMEMODE_CLASSIC, true, false, false}, {GAMEMODE_BOMB, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.video ? " video" : " plain"));
    setMode(c.mode);
    buildScreen();
    for (int row = 2; row <= 4; ++row) {
      for (int col = 3; col <= 5; ++col) {
        if (c.areaFull || (row == 3 && col == 4)) fill(row, col);
      }
    }
    // Read after the fill and before the drop, so one comparison serves both outcomes.
    const Squares before = occupied();
    Cell* piece = pieceInTray(18, 5);
    if (c.video) piece->setVideoCell(true);
    // The head goes on the top left of the area, so the 3 x 3 piece covers rows 2-4 and columns
    // 3-5 exactly.
    holdOver(piece, 4, 3);
    EXPECT_EQ(board->addCell(piece), c.placed);
    EXPECT_EQ(occupied(), before) << "a video piece leaves nothing behind; a refused one changes nothing";
    layer->removeFromParent();
  }
}

TEST_F(GameBoardTest, AVideoPieceSlidesIntoPlaceVanishesAndAwaitsItsBlast) {
  setMode(GAMEMODE_SURVIVAL);
  buildScreen();
  // The piece will cover rows 0-2, so a full row lies under it. An empty highlight record can then
  // not be put down to the lack of a full line.
  fillRow(0, {0, 1, 2, 3, 4, 5, 6, 7});
  Cell* piece = pieceInTray(18, 5);
  piece->setVideoCell(true);
  holdOver(piece, 2, 1);
  board->preAddCell(piece);
  EXPECT_EQ(visiblePreviews(), 9);
  EXPECT_EQ(board->getPreviewSprites()[0]->getSpriteFrameName(), "game_power_bg.png");
  EXPECT_TRUE(board->getHighlightRecord().empty()) << "a blast is not a line clear";
  EXPECT_EQ(shakes(), 0u);

  ASSERT_TRUE(board->addCell(piece));
  // The board remembers the head square, the top left of the 3 x 3 area, not its centre.
  EXPECT_EQ(board->getVideoCellRow(), 2);
  EXPECT_EQ(board->getVideoCellCol(), 1);
  EXPECT_TRUE(board->isScheduled("afterAddVideoCell"));
  EXPECT_FALSE(board->isScheduled("afterAddCell"));
  EXPECT_EQ(score(), 0);
  step(0.12);
  // The count still says nine although the blocks are gone, so it must not be taken for the number
  // of blocks the piece still holds.
  EXPECT_EQ(piece->getGirdCount(), 9);
  int blocksLeft = 0;
  for (eng::Node* child : piece->getChildren()) {
    blocksLeft += static_cast<eng::Sprite*>(child)->getSpriteFrameName() == "game_power_bg.png";
  }
  EXPECT_EQ(blocksLeft, 0) << "the blocks removed themselves after the slide";
  EXPECT_FALSE(board->isScheduled("afterAddVideoCell"));
}

TEST_F(GameBoardTest, PointsAreImmediateUnlessTheMoveClearsALine) {
  // A placement is worth one point per square: 4 for the 2 x 2 piece, 2 for the pair, 1 for the
  // single. Without a line the points go to the score at once; with a line they wait in the
  // pending score and the score stays 0.
  struct Case {
    const char* what;
    int kind, row, col;
    int score, pending;
  } cases[] = {{"no line", 9, 5, 5, 4, 0}, {"completes row 0", 2, 0, 0, 0, 2}, {"completes column 7", 0, 7, 7, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The score lives in GameData, which outlasts the screen, so building a new screen would not
    // bring it back to 0.
    GameData::getInstance()->setCurScoreNum(0);
    buildScreen();
    fillRow(0, {2, 3, 4, 5, 6, 7});
    // Starts at row 1 because (0, 7) is already filled by row 0 and counts for both lines. Row 0
    // then lacks only (0, 0) and (0, 1), and column 7 only (7, 7).
    fillCol(7, {1, 2, 3, 4, 5, 6});
    Cell* piece = pieceInTray(c.kind);
    holdOver(piece, c.row, c.col);
    ASSERT_TRUE(board->addCell(piece));
    EXPECT_EQ(score(), c.score);
    EXPECT_EQ(board->getPendingPlaceScore(), c.pending);
    EXPECT_TRUE(board->isScheduled("afterAddCell"));
    step(0.1);
    EXPECT_FALSE(board->isScheduled("afterAddCell")) << "fires once, 0.1 s after the commit";
    layer->removeFromParent();
  }
}

// A square with a preview sprite on it counts as filled for the line test, shown or not.
TEST_F(GameBoardTest, PreviewSpritesCountAsFilledUntilTheCommitRemovesThem) {
  buildScreen();
  fillRow(0, {2, 3, 4, 5, 6, 7});
  Cell* piece = pieceInTray(2, 3);
  holdOver(piece, 0, 0);
  board->preAddCell(piece);
  ASSERT_EQ(board->getPreviewSprites().size(), 2u);
  for (const eng::Sprite* preview : board->getPreviewSprites()) {
    EXPECT_EQ(preview->getOpacity(), 125);
    EXPECT_EQ(preview->getLocalZOrder(), 2);
    EXPECT_EQ(preview->getSpriteFrameName(), "game_block_3.png");
    EXPECT_EQ(preview->getParent(), board);
  }
  // The previews follow the order of the piece's squares, head first, so the second sits one
  // column right of (0, 0).
  EXPECT_EQ(board->getPreviewSprites()[1]->getPosition(), board->getPositionByRowCol(0, 1));
  EXPECT_TRUE(board->canClearRow(0));

  // Leaving the board hides the previews without removing them, so visibility is no guide to what
  // the line test sees.
  holdAtBoardPoint(piece, {-200, -200});
  board->preAddCell(piece);
  EXPECT_EQ(visiblePreviews(), 0);
  EXPECT_TRUE(board->canClearGird(0, 0)) << "hidden previews still count";

  holdOver(piece, 6, 3);  // back on the board: the same two sprites move there
  board->preAddCell(piece);
  EXPECT_EQ(board->getPreviewSprites().size(), 2u);
  EXPECT_EQ(visiblePreviews(), 2);

  // The pair needs (0, 1) and (0, 2), and the second is taken. The refusal still removes the
  // previews, so no leftover sprite can make a line look full later.
  holdOver(piece, 0, 1);  // onto a taken square: refused
  EXPECT_FALSE(board->addCell(piece));
  EXPECT_TRUE(board->getPreviewSprites().empty());
  EXPECT_FALSE(board->canClearRow(0));
  EXPECT_TRUE(sounds().empty());
}

// Row 3 lacks (3, 0); column 0 lacks (3, 0); row 5 lacks (5, 5). A single square dragged over (3, 0)
// completes row 3 and column 0, over (5, 5) only row 5.
TEST_F(GameBoardTest, TheLineHighlightFollowsTheDragAndVibratesWhenItsSetChanges) {
  buildScreen();
  fillRow(3, {1, 2, 3, 4, 5, 6, 7});
  fillCol(0, {0, 1, 2, 4, 5, 6, 7});
  // Column 0 has already filled (5, 0), so row 5 lacks only (5, 5). That shared square belongs to
  // both highlight sets below.
  fillRow(5, {1, 2, 3, 4, 6, 7});
  Cell* piece = pieceInTray(0, 4);
  const Squares rowAndColumn = {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7},
                                {0, 0}, {1, 0}, {2, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}};
  const Squares row5 = rowSquares(5, {0, 1, 2, 3, 4, 6, 7});

  holdOver(piece, 3, 0);
  board->preAddCell(piece);
  EXPECT_EQ(highlighted(), rowAndColumn);
  // Of the 20 filled squares 14 are highlighted. The six that keep colour 1 are row 5 without (5,
  // 0), which shows colour 4 as part of column 0.
  EXPECT_EQ(colouredOtherThan(4), Squares(rowSquares(5, {1, 2, 3, 4, 6, 7}))) << "both lines show colour 4";
  EXPECT_EQ(board->getGirdAt(3, 5)->getSpriteFrameName(), "game_block_4.png");
  EXPECT_EQ(shakes(), 1u);
  EXPECT_EQ(CPlatformDelegate::getInstance()->getShakeRequests().front(), 13);

  holdOver(piece, 3, 0, {-20, 30});  // moved, but still over the same square
  board->preAddCell(piece);
  EXPECT_EQ(shakes(), 1u);

  holdOver(piece, 5, 5);
  board->preAddCell(piece);
  EXPECT_EQ(highlighted(), row5);
  EXPECT_EQ(board->getGirdAt(3, 5)->getTag(), 1) << "row 3 left the set and got its colour back";
  EXPECT_EQ(board->getGirdAt(3, 5)->getSpriteFrameName(), "game_block_1.png");
  // (5, 0) is in the old set and in the new one, so giving column 0 its colours back must not
  // leave this square in colour 1.
  EXPECT_EQ(board->getGirdAt(5, 0)->getTag(), 4);
  EXPECT_EQ(shakes(), 2u);

  board->preAddCell(piece);  // held still
  EXPECT_EQ(shakes(), 2u);

  // x = 700 is past the edge at 654. The set becomes empty, which restores the colours but does
  // not vibrate: the count stays at 2.
  holdAtBoardPoint(piece, {700, 300});
  board->preAddCell(piece);
  EXPECT_TRUE(highlighted().empty());
  EXPECT_TRUE(colouredOtherThan(1).empty()) << "every square got its own colour back";
  EXPECT_EQ(visiblePreviews(), 0);
  EXPECT_EQ(shakes(), 2u);

  // The same lines as in the first step vibrate again, because the set is compared with the one
  // just before, which was empty.
  holdOver(piece, 3, 0);
  board->preAddCell(piece);
  EXPECT_EQ(shakes(), 3u);

  // The switch silences the vibration alone; the highlight goes on following the drag.
  GameData::getInstance()->shakeOff();
  holdOver(piece, 5, 5);
  board->preAddCell(piece);
  EXPECT_EQ(highlighted(), row5);
  EXPECT_EQ(shakes(), 3u) << "the vibration switch is off";

  holdOver(piece, 7, 3);  // completes nothing
  board->preAddCell(piece);
  EXPECT_TRUE(highlighted().empty());
}

TEST_F(GameBoardTest, ACommitClearsTheHighlightKeepingThePiecesColour) {
  buildScreen();
  fillRow(2, {0, 1, 2, 3, 4, 5, 6});
  Cell* piece = pieceInTray(0, 6);
  holdOver(piece, 2, 7);
  board->preAddCell(piece);
  // Checked before the commit, so that the empty record afterwards is known to be the commit's
  // work.
  ASSERT_EQ(highlighted().size(), 7u);
  ASSERT_TRUE(board->addCell(piece));
  EXPECT_TRUE(highlighted().empty());
  // Unlike a drag that moves away, the commit empties the record without giving the seven blocks
  // their colour 1 back, so all eight squares of row 2 are colour 6.
  EXPECT_TRUE(colouredOtherThan(6).empty()) << "the line about to clear keeps the piece's colour";
}

// The tutorials take a drop only on the spot their board was prepared for, and the preview agrees: it shows
// exactly the drops the release takes.
TEST_F(GameBoardTest, EachTutorialPreviewsAndAcceptsOnlyTheSpotItPrepared) {
  struct Case {
    const char* what;
    GAMEMODE mode;
    // The setter that turns on the tutorial of the case, so one table can cover both modes.
    void (GameData::*tutorial)(bool);
    int kind, row, col;
    bool accepted;
  } cases[] = {
      {"bomb: a corner", GAMEMODE_BOMB, &GameData::setNeedShowBombGuide, 0, 0, 0, false},
      {"bomb: the far corner", GAMEMODE_BOMB, &GameData::setNeedShowBombGuide, 0, 7, 7, false},
      {"bomb: its square", GAMEMODE_BOMB, &GameData::setNeedShowBombGuide, 0, 4, 3, true},
      {"classic: a corner", GAMEMODE_CLASSIC, &GameData::setNeedShowGuide, 0, 0, 0, false},
      {"classic: half off the centre", GAMEMODE_CLASSIC, &GameData::setNeedShowGuide, 9, 5, 3, false},
      {"classic: the centre", GAMEMODE_CLASSIC, &GameData::setNeedShowGuide, 9, 4, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameData* data = GameData::getInstance();
    // Both flags live in GameData and would carry over from the case before, so they go off before
    // one is turned on.
    data->setNeedShowGuide(false);
    data->setNeedShowBombGuide(false);
    setMode(c.mode);
    (data->*c.tutorial)(true);
    if (layer) layer->removeFromParent();
    buildScreen();
    Cell* piece = pieceInTray(c.kind);
    // With its head on (4, 3) the 2 x 2 piece covers rows 3-4 and columns 3-4. With the head on
    // (5, 3) it covers rows 4-5, so half of it still lies in the centre, which is not enough.
    holdOver(piece, c.row, c.col);
    board->preAddCell(piece);
    EXPECT_EQ(visiblePreviews() > 0, c.accepted) << "the preview";
    EXPECT_EQ(board->addCell(piece), c.accepted) << "the release";
  }
}

// During the video-piece tutorial only the 3 x 3 area around the densest spot takes squares; a drop outside
// it is neither previewed nor lights the line it would complete.
TEST_F(GameBoardTest, TheVideoPieceTutorialLimitsDropsToTheChosenArea) {
  setMode(GAMEMODE_SURVIVAL);
  GameData::getInstance()->setNeedShowVideoCellGuide(true);
  buildScreen();
  layer->setInVideoCellGuide(true);
  // Row 1 and column 1 are the middle of the area, which is therefore rows 0-2 and columns 0-2.
  board->setMostRow(1);
  board->setMostCol(1);
  fillRow(7, {1, 2, 3, 4, 5, 6, 7});

  // (7, 0) is free and would complete row 7, but it lies outside the area, so the drag changes
  // nothing and the drop is refused.
  Cell* single = pieceInTray(0, 5);
  holdOver(single, 7, 0);
  board->preAddCell(single);
  EXPECT_EQ(visiblePreviews(), 0);
  EXPECT_TRUE(highlighted().empty());
  EXPECT_FALSE(board->addCell(single));
  EXPECT_TRUE(colouredOtherThan(1).empty());

  Cell* video = pieceInTray(18, 2);
  video->setVideoCell(true);
  holdOver(video, 2, 1);  // rows 0-2, columns 1-3: one column outside
  board->preAddCell(video);
  EXPECT_EQ(visiblePreviews(), 0);
  EXPECT_FALSE(board->addCell(video));
  // From (2, 0) the piece covers the area exactly.
  holdOver(video, 2, 0);
  board->preAddCell(video);
  EXPECT_EQ(visiblePreviews(), 9);
  EXPECT_TRUE(board->addCell(video));

  // The flag in GameData is still on, so it is the screen's own state that lifts the limit. The
  // drop refused before now lights the seven blocks of row 7 and is taken.
  layer->setInVideoCellGuide(false);  // the screen has left the guide: anywhere goes
  holdOver(single, 7, 0);
  board->preAddCell(single);
  EXPECT_EQ(highlighted().size(), 7u);
  EXPECT_TRUE(board->addCell(single));
}

TEST_F(GameBoardTest, TutorialBoardsArePreparedPerModeAndStep) {
  struct Case {
    const char* what;
    GAMEMODE mode;
    int step;
    // The exact count catches extra blocks, while mustHave names a few squares as samples. Stars
    // are compared as a whole set, so an empty one demands that no block carries a star. Step 4 of
    // classic and step 2 of bomb open with an empty board.
    size_t squares;
    Squares mustHave;
    Squares stars;
  } cases[] = {
      {"classic 1", GAMEMODE_CLASSIC, 1, 12, {{3, 0}, {4, 7}}, {}},
      {"classic 2", GAMEMODE_CLASSIC, 2, 13, {{0, 3}, {3, 3}, {7, 4}}, {}},
      {"classic 3", GAMEMODE_CLASSIC, 3, 24, {{3, 0}, {0, 3}, {7, 4}}, {}},
      {"classic 4", GAMEMODE_CLASSIC, 4, 0, {}, {}},
      {"survival 1", GAMEMODE_SURVIVAL, 1, 12, {{3, 1}, {4, 5}}, {{3, 1}, {4, 5}}},
      {"survival 2", GAMEMODE_SURVIVAL, 2, 13, {{6, 3}, {1, 4}}, {{6, 3}, {1, 4}}},
      {"survival 3", GAMEMODE_SURVIVAL, 3, 25, {{4, 3}, {0, 4}}, {}},
      {"bomb 1", GAMEMODE_BOMB, 1, 13, {{3, 2}, {4, 0}, {5, 4}}, {}},
      {"bomb 2", GAMEMODE_BOMB, 2, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setMode(c.mode);
    GameData* data = GameData::getInstance();
    // All three flags are written in each case, so the one from the case before goes off. With a
    // single tutorial on, the step can go into all three counters.
    data->setNeedShowGuide(c.mode == GAMEMODE_CLASSIC);
    data->setNeedShowSurvivalGuide(c.mode == GAMEMODE_SURVIVAL);
    data->setNeedShowBombGuide(c.mode == GAMEMODE_BOMB);
    data->setGuideStep(c.step);
    data->setSurvivalGuideStep(c.step);
    data->setBombGuideStep(c.step);
    buildScreen();
    const Squares squares = occupied();
    EXPECT_EQ(squares.size(), c.squares);
    for (auto square : c.mustHave) EXPECT_TRUE(squares.count(square)) << square.first << "," << square.second;
    Squares stars;
    for (auto [row, col] : squares) {
      eng::Sprite* gird = board->getGirdAt(row, col);
      EXPECT_GE(gird->getTag(), 1);
      EXPECT_LE(gird->getTag(), 7);
      EXPECT_EQ(gird->getSpriteFrameName(), Cell::blockFrameName(gird->getTag()));
      if (auto* star = static_cast<eng::Sprite*>(gird->getChildByName("star"))) {
        stars.emplace(row, col);
        EXPECT_EQ(star->getSpriteFrameName(), "game_collect_star.png");
        EXPECT_GT(star->getPositionX(), 40.0f) << "in its block's corner, off the colour's mark";
        EXPECT_GT(star->getPositionY(), 40.0f);
      }
    }
    EXPECT_EQ(stars, c.stars);
    EXPECT_TRUE(board->getHintSprites().empty()) << "no hints during a tutorial";
    layer->removeFromParent();
  }
}

TEST_F(GameBoardTest, ANewGameOpensWithAWaveOfTiles) {
  GameData::getInstance()->setIsStartNewGame(true);
  buildScreen();
  const std::vector<eng::Sprite*>& tiles = board->getBgTiles();
  ASSERT_EQ(tiles.size(), 64u);
  // Row 7 is the top row, so the first and last tiles of the list are the two ends of the wave.
  eng::Sprite* topLeft = tiles.front();
  eng::Sprite* bottomRight = tiles.back();
  EXPECT_EQ(topLeft->getPosition(), board->getPositionByRowCol(7, 0));
  EXPECT_EQ(bottomRight->getPosition(), board->getPositionByRowCol(0, 7));
  for (const eng::Sprite* tile : tiles) EXPECT_FALSE(tile->isVisible());

  // The clock stands at 0.29 s, then 0.31 s, then 0.66 s. The top left tile appears between the
  // first two, and the bottom right one only after the second.
  step(0.29);
  EXPECT_FALSE(topLeft->isVisible());
  step(0.02);
  EXPECT_TRUE(topLeft->isVisible());
  EXPECT_EQ(sounds(), std::vector<std::string>{"audio/start_game.mp3"});
  EXPECT_FALSE(bottomRight->isVisible());
  step(0.35);
  for (const eng::Sprite* tile : tiles) EXPECT_TRUE(tile->isVisible());

  ASSERT_EQ(board->getHintSprites().size(), 9u);
  for (const eng::Sprite* hint : board->getHintSprites()) {
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(hint->getSpriteFrameName(), "game_block_hint.png");
  }
}

TEST_F(GameBoardTest, AResumedGameOrATutorialShowsItsTilesAtOnce) {
  // One variable sets both flags: first a resumed game with both off, then a tutorial with both
  // on, where the tutorial outweighs the new-game flag.
  for (bool tutorial : {false, true}) {
    GameData::getInstance()->setIsStartNewGame(tutorial);  // a tutorial board never waves in
    GameData::getInstance()->setNeedShowGuide(tutorial);
    buildScreen();
    for (const eng::Sprite* tile : board->getBgTiles()) EXPECT_TRUE(tile->isVisible());
    layer->removeFromParent();
  }
  step(1);
  EXPECT_TRUE(sounds().empty());
}

// Sprites someone else still holds must not keep animating for a board that is gone.
TEST_F(GameBoardTest, DestroyingTheBoardStopsItsChildrensActions) {
  buildScreen();
  Cell* piece = pieceInTray(0);
  holdOver(piece, 0, 0);
  ASSERT_TRUE(board->addCell(piece));
  // The extra reference keeps the sprite alive after its board, so its state can be read at the
  // end. Its one running action is the slide into place.
  eng::RefPtr<eng::Sprite> square(board->getGirdAt(0, 0));
  ASSERT_EQ(square->getNumberOfRunningActions(), 1u);
  // Passing false asks for removal without cleanup, so stopping the actions is left to the board's
  // destruction.
  board->removeFromParentAndCleanup(false);
  step(kFrame);  // the board's last reference goes with the frame's autorelease pool
  EXPECT_EQ(square->getParent(), nullptr) << "the board is gone";
  EXPECT_EQ(square->getNumberOfRunningActions(), 0u);
}
