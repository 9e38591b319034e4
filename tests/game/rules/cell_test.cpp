// The piece catalogue and the piece: shapes, sizes, markers, colours, placements and quarter turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Random.h"
#include "game/rules/CellCatalogue.h"
#include "RulesFixture.h"

namespace {

using Shape = std::set<std::pair<int, int>>;  // (row, col)

// Only the first count entries are read. The set drops a repeated square, so a shape smaller than
// info.count reveals a duplicate in the row.
Shape shapeOf(const CellKindInfo& info) {
  Shape shape;
  for (int i = 0; i < info.count; ++i) shape.emplace(info.squares[i].row, info.squares[i].col);
  return shape;
}

// Moved so that its lowest row and leftmost column are 0: shapes compared regardless of where the head is.
Shape normalised(const Shape& shape) {
  // Catalogue offsets lie far below 99, so the first square lowers both minima. The squares (0, 0)
  // and (-1, 0) give minRow -1 and become (1, 0) and (0, 0). An empty shape stays empty.
  int minRow = 99, minCol = 99;
  for (auto [r, c] : shape) minRow = std::min(minRow, r), minCol = std::min(minCol, c);
  Shape moved;
  for (auto [r, c] : shape) moved.emplace(r - minRow, c - minCol);
  return moved;
}

// One clockwise quarter turn with rows up and columns right: (row, col) -> (-col, row).
Shape turnedClockwise(const Shape& shape) {
  // A flat bar (0, 0), (0, 1), (0, 2) becomes (0, 0), (-1, 0), (-2, 0), which normalised() lifts
  // to rows 2, 1, 0 of column 0. The result is normalised, so compare it only with a normalised
  // shape.
  Shape turned;
  for (auto [r, c] : shape) turned.emplace(-c, r);
  return normalised(turned);
}

// The turning cycles as the game's rules list them, independent of the table under test.
const std::vector<std::vector<int>> kCycles = {{1, 2},         {3, 4, 5, 6},     {7, 8},           {10, 11},
                                               {12, 13},       {14, 15, 16, 17}, {19, 24, 21, 26}, {20, 25, 22, 23},
                                               {27, 30, 28, 29}, {31, 33},       {32, 34}};

// Order is kept, unlike in a Shape, so the placement tests also check which square comes first.
// The sprites and markers of each Pos are left out of the comparison.
std::vector<std::pair<int, int>> cells(const std::vector<Pos>& squares) {
  std::vector<std::pair<int, int>> out;
  for (const Pos& p : squares) out.emplace_back(p.row, p.col);
  return out;
}

}  // namespace

// Pieces hang directly under the scene here. buildScreen() is not called, so layer, board and tray
// stay null and the fixture's tray and board helpers must not be used in these tests.
class CellTest : public RulesFixture {
 protected:
  // The piece joins the scene so that step() can advance its actions; a turn takes time and
  // finishes only while the scene runs.
  Cell* makeInScene(int kind, int fileNum = 3, bool hasStar = false, bool isBomb = false) {
    Cell* piece = Cell::create(kind, fileNum, hasStar, isBomb);
    scene()->addChild(piece);
    return piece;
  }

  // Starts a turn and lets it finish.
  void turn(Cell* piece) {
    // 0.12 s is enough for a whole turn, while after 0.05 s a piece is still rotating, as the test
    // of a repeated request shows. If turns are made slower, this step has to grow with them.
    piece->rotateGird(false);
    step(0.12);
  }
};

// Checks the table first and then the piece built from it, kind by kind, so a bad row is told
// apart from a bad build by which half fails.
TEST_F(CellTest, EveryCatalogueRowKeepsTheShapeRules) {
  for (int kind = 0; kind < kCellKindCount; ++kind) {
    SCOPED_TRACE(kind);
    const CellKindInfo& info = *findCellKind(kind);
    // These two must stop the test, not just report: the loops below index squares by count, and a
    // wrong count would read past the entries.
    ASSERT_GE(info.count, 1);
    ASSERT_LE(info.count, 9);
    EXPECT_EQ(info.squares[0].row, 0);
    EXPECT_EQ(info.squares[0].col, 0);
    EXPECT_EQ(shapeOf(info).size(), size_t(info.count)) << "a square is listed twice";

    // Starting from 0 is correct because the head at (0, 0) belongs to the shape, so no minimum
    // can lie above 0 and no maximum below it.
    int minRow = 0, minCol = 0, maxCol = 0;
    for (int i = 0; i < info.count; ++i) {
      EXPECT_LE(info.squares[i].row, 0) << "the head must be on the top row";
      minRow = std::min<int>(minRow, info.squares[i].row);
      minCol = std::min<int>(minCol, info.squares[i].col);
      maxCol = std::max<int>(maxCol, info.squares[i].col);
    }
    // Squares are 82 units apart and the head position puts the middle of the bounding box on the
    // piece's origin. For the bar of five, kind 13, minCol is 0 and width 5, so x = -41 * 4 =
    // -164; height is 1, so y = 0.
    EXPECT_EQ(info.width, maxCol - minCol + 1);
    EXPECT_EQ(info.height, 1 - minRow);
    EXPECT_EQ(info.headPosition.x, -82.0f * minCol - 41.0f * (info.width - 1));
    EXPECT_EQ(info.headPosition.y, 41.0f * (info.height - 1));

    Cell* piece = makeInScene(kind, 3);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getGirdCount(), info.count);
    // Mind the names: the "row" number is how many squares fit along a row, the width, and the
    // "col" number is the height.
    EXPECT_EQ(piece->getRowGirdsNum(), info.width);
    EXPECT_EQ(piece->getColGirdsNum(), info.height);
    EXPECT_EQ(piece->getHeadPosition(), info.headPosition);
    // The piece was made without a star or bomb, yet one square has both flags set. In a piece's
    // own squares they mark the place where a marker would go, not that one is there.
    int carriers = 0;
    for (size_t i = 0; i < piece->getGirds().size(); ++i) {
      const Pos& square = piece->getGirds()[i];
      EXPECT_EQ(square.carriesStar, square.carriesBomb);
      if (square.carriesStar) {
        ++carriers;
        EXPECT_EQ(int(i), info.carrier);
      }
      // Each square is a block above its shadow, two units lower, centred on the piece's origin.
      const eng::Vec2 at = info.headPosition + eng::Vec2(82.0f * square.col, 82.0f * square.row);
      ASSERT_NE(square.girdSprite, nullptr);
      EXPECT_EQ(square.girdSprite->getPosition(), at);
      EXPECT_EQ(square.girdSprite->getSpriteFrameName(), "game_block_3.png");
      // The tag holds the block's colour number. Other code reads the colour from it even when the
      // picture has been swapped, so it must match the frame.
      EXPECT_EQ(square.girdSprite->getTag(), 3);
      EXPECT_EQ(square.girdSprite->getLocalZOrder(), 1);
      ASSERT_NE(square.shadowSprite, nullptr);
      EXPECT_EQ(square.shadowSprite->getPosition(), at + eng::Vec2(0, -2));
      EXPECT_EQ(square.shadowSprite->getLocalZOrder(), 0);
    }
    EXPECT_EQ(carriers, 1);
    piece->removeFromParent();
  }
}

TEST_F(CellTest, SuccessorsFollowTheListedCyclesAndAreQuarterTurnsOfTheShape) {
  // Each kind maps to the next in its cycle and the modulo closes the ring: in {3, 4, 5, 6}, kind
  // 6 maps back to 3.
  std::map<int, int> expected;
  for (const auto& cycle : kCycles) {
    for (size_t i = 0; i < cycle.size(); ++i) expected[cycle[i]] = cycle[(i + 1) % cycle.size()];
  }
  for (int kind = 0; kind < kCellKindCount; ++kind) {
    SCOPED_TRACE(kind);
    const int next = rotationSuccessor(kind);
    // A kind in none of the cycles is expected to be its own successor. count() is asked first
    // because indexing a missing key would insert a 0.
    EXPECT_EQ(next, expected.count(kind) ? expected[kind] : kind);
    // A kind that does not turn has no second shape to compare, so the quarter-turn check covers
    // only kinds in a cycle.
    if (next == kind) continue;
    EXPECT_EQ(normalised(shapeOf(*findCellKind(next))), turnedClockwise(shapeOf(*findCellKind(kind))));
  }
  // 48 is the first number past the table. The lookup gives null there, so callers must check it,
  // while the successor simply hands the number back.
  EXPECT_EQ(findCellKind(-1), nullptr);
  EXPECT_EQ(findCellKind(48), nullptr);
  EXPECT_EQ(rotationSuccessor(48), 48);
}

TEST_F(CellTest, TurningThroughACycleComesBackToTheStartingKind) {
  for (int kind = 0; kind < kCellKindCount; ++kind) {
    SCOPED_TRACE(kind);
    Cell* piece = makeInScene(kind, 5, true, false);
    std::vector<int> seen{kind};
    // The body runs at least once, so kinds that are their own successor are rebuilt and checked
    // too. The longest cycle has four kinds; the limit on seen stops after five turns, so a broken
    // cycle fails below instead of looping forever.
    do {
      // A name given to the old sprite serves as a trace: if it is still there after the turn, the
      // square was kept and not rebuilt.
      piece->getGirds().front().girdSprite->setName("before the turn");
      turn(piece);
      EXPECT_FALSE(piece->getInRotating());
      // The node's own rotation goes back to 0 because the new kind's squares already hold the
      // turned shape. Leaving the angle in place would turn the piece twice.
      EXPECT_EQ(piece->getRotation(), 0.0f);
      EXPECT_EQ(piece->getGirds().front().girdSprite->getName(), "") << "the squares are rebuilt";
      seen.push_back(piece->getType());
    } while (piece->getType() != kind && seen.size() <= 5);
    EXPECT_EQ(piece->getType(), kind);
    EXPECT_EQ(piece->getpreType(), kind);
    EXPECT_EQ(piece->getFileNum(), 5) << "a turn keeps the colour";
    // Markers survive the rebuild: exactly one star, on the carrier.
    const CellKindInfo& info = *findCellKind(kind);
    EXPECT_NE(piece->getGirds()[size_t(info.carrier)].girdSprite->getChildByName("star"), nullptr);
    piece->removeFromParent();
  }
}

TEST_F(CellTest, TurningKindThreeVisitsItsWholeCycle) {
  Cell* piece = makeInScene(3);
  std::vector<int> kinds;
  for (int i = 0; i < 4; ++i) {
    turn(piece);
    kinds.push_back(piece->getType());
  }
  EXPECT_EQ(kinds, (std::vector<int>{4, 5, 6, 3}));
  EXPECT_EQ(piece->getColGirdsNum(), 2);
}

TEST_F(CellTest, ATurnRequestedDuringATurnIsIgnoredWithoutSound) {
  // Kinds 31 and 33 form a cycle of two, so a second turn let through by mistake would show up as
  // 31 again.
  Cell* piece = makeInScene(31);
  piece->rotateGird(false);
  step(0.05);
  EXPECT_TRUE(piece->getInRotating());
  EXPECT_GT(piece->getRotation(), 0.0f);
  piece->rotateGird(false);
  step(0.1);
  EXPECT_EQ(piece->getType(), 33) << "one turn only";
  EXPECT_EQ(sounds(), std::vector<std::string>{"audio/put1.mp3"});
  // The extra half second would bring out a request that had been queued instead of dropped.
  step(0.5);
  EXPECT_EQ(piece->getType(), 33);
}

TEST_F(CellTest, TurnSoundFollowsTheSoundSwitch) {
  Audio::getInstance()->setSoundCanPlay(false);
  Cell* piece = makeInScene(1);
  turn(piece);
  EXPECT_EQ(piece->getType(), 2);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(CellTest, TheNineSquareBlockCarriesItsMarkerInTheCentre) {
  Cell* piece = makeInScene(18, 2, false, true);
  ASSERT_EQ(piece->getGirdCount(), 9);
  // The marker's square is the last of the nine in the list. From the head in the top-left corner,
  // one row down and one column right is the middle of the 3 x 3 block.
  const Pos& carrier = piece->getGirds().back();
  EXPECT_EQ(std::make_pair(carrier.row, carrier.col), std::make_pair(-1, 1));
  eng::Node* bomb = carrier.girdSprite->getChildByName("bomb");
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(static_cast<eng::Sprite*>(bomb)->getSpriteFrameName(), "game_collect_bomb.png");
}

// A star or bomb sits in its block's corner: the colour's carved mark in the middle stays in sight, the cue
// that does not depend on telling hues apart. On tray pieces and on the board alike.
TEST_F(CellTest, AMarkerLeavesItsBlocksColourMarkInSight) {
  registerPlaceholderFrames({"game_collect_star.png"}, eng::Size(50, 50));  // the real markers' sizes
  registerPlaceholderFrames({"game_collect_bomb.png"}, eng::Size(54, 54));
  const eng::Rect colourMark(26, 25, 28, 28);  // the carved mark in the middle of the 80 x 80 block
  for (bool star : {true, false}) {
    SCOPED_TRACE(star ? "star" : "bomb");
    Cell* piece = makeInScene(19, 1, star, !star);
    const eng::Node* marker = piece->getGirds()[1].girdSprite->getChildByName(star ? "star" : "bomb");
    ASSERT_NE(marker, nullptr);
    // A bounding box is given in the parent's space, here the block's own 80 x 80 area, so it
    // compares directly with colourMark.
    EXPECT_FALSE(marker->getBoundingBox().intersectsRect(colourMark)) << "on a tray piece";
    EXPECT_TRUE(eng::Rect(0, 0, 80, 80).containsPoint(marker->getPosition())) << "on its own block";
    // Board squares get their marker through addMarker on a bare block, not through a piece, so
    // that path is checked separately.
    eng::Sprite* square = Cell::createGird(3);
    ASSERT_TRUE(Cell::addMarker(square, star ? model::Mark::Star : model::Mark::Bomb));
    marker = square->getChildByName(star ? "star" : "bomb");
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->getBoundingBox().intersectsRect(colourMark)) << "on the board";
  }
}

TEST_F(CellTest, MarkersFollowTheFlagsAStarWinningOverABomb) {
  struct Case {
    bool star, bomb;
    const char* name;  // marker expected on the carrier, or null
  } cases[] = {{false, false, nullptr}, {true, false, "star"}, {false, true, "bomb"}, {true, true, "star"}};
  for (const Case& c : cases) {
    Cell* piece = makeInScene(19, 1, c.star, c.bomb);
    // Markers are children of the blocks. Counting over all squares catches a marker on the wrong
    // block or a star and a bomb together, which a look at the carrier alone would miss.
    int markers = 0;
    for (const Pos& square : piece->getGirds()) markers += int(square.girdSprite->getChildrenCount());
    eng::Sprite* carrier = piece->getGirds()[1].girdSprite;
    EXPECT_EQ(markers, c.name ? 1 : 0);
    if (c.name) {
      EXPECT_NE(carrier->getChildByName(c.name), nullptr) << c.name;
    }
  }
}

TEST_F(CellTest, ColoursOutsideTheRangeFallBackToSevenForPiecesAndOneForSquares) {
  struct Case {
    int given, piece, gird;
  } cases[] = {{0, 7, 1}, {8, 7, 1}, {-5, 7, 1}, {1, 1, 1}, {4, 4, 4}, {7, 7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    // The int second argument asks for a given colour. A bool in the same place selects a random
    // one, so passing true instead of 1 changes the meaning.
    EXPECT_EQ(Cell::create(2, c.given, false, false)->getFileNum(), c.piece);
    eng::Sprite* gird = Cell::createGird(c.given);
    EXPECT_EQ(gird->getTag(), c.gird);
    EXPECT_EQ(gird->getSpriteFrameName(), Cell::blockFrameName(c.gird));
  }
}

TEST_F(CellTest, ARandomColourComesFromOneDrawOfTheSharedEngine) {
  // Seeding twice with the same number replays the sequence, so the piece must take its colour
  // from the very first draw. Another draw made earlier in create() would shift it and fail the
  // test.
  eng::seedRandom(99);
  const uint32_t draw = eng::randomU32();
  eng::seedRandom(99);
  Cell* piece = Cell::create(0, true, false, false);
  // Dividing by 2^32 gives a value from 0 up to but not including 1, so the result runs from 1 to
  // 7. A draw of 2^31 gives 0.5 * 7 + 1 = 4.5, cut to colour 4.
  EXPECT_EQ(piece->getFileNum(), int(double(draw) / 4294967296.0 * 7 + 1));
  EXPECT_EQ(piece->getGirds()[0].girdSprite->getSpriteFrameName(), Cell::blockFrameName(piece->getFileNum()));

  std::set<int> colours;
  // With about 100 draws expected for each colour, a missing one points to a wrong range. False as
  // the second argument draws a random colour just as true does.
  for (int i = 0; i < 700; ++i) colours.insert(Cell::create(0, false, false, false)->getFileNum());
  EXPECT_EQ(colours, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(CellTest, AKindOutsideTheCatalogueHasNoSquaresAndKeepsItsSize) {
  for (int kind : {-1, 48, 1000}) {
    Cell* piece = Cell::create(kind, true, false, false);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getGirdCount(), 0);
    EXPECT_EQ(piece->getChildrenCount(), 0u);
    EXPECT_GE(piece->getFileNum(), 1);
  }
  // A bar of five turned into an unknown kind keeps the bar's size and head position.
  Cell* bar = makeInScene(13);
  // setType alone does not touch the squares; the callback that ends a turn rebuilds them. Calling
  // it directly skips the animation. With no row for 99 the old squares go, but width, height and
  // head position stay as kind 13 left them.
  bar->setType(99);
  bar->rotate_finish_callBack(bar);
  EXPECT_EQ(bar->getGirdCount(), 0);
  EXPECT_EQ(bar->getChildrenCount(), 0u);
  EXPECT_EQ(bar->getRowGirdsNum(), 5);
  EXPECT_EQ(bar->getColGirdsNum(), 1);
  EXPECT_EQ(bar->getHeadPosition(), eng::Vec2(-164, 0));
}

TEST_F(CellTest, PlacementsFromAHeadSquareTurnAboutTheHead) {
  Cell* bar = Cell::create(13, 1, false, false);
  Pos head;
  // Only the row is set; the column stays at its default 0, and the head carries no sprites or
  // markers.
  head.row = 7;
  using Cells = std::vector<std::pair<int, int>>;
  EXPECT_EQ(cells(bar->getCoodsByHeadCood(head)), (Cells{{7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}}));
  // With rows counted upwards, 90 swings the bar up, which is anticlockwise and opposite to
  // turnedClockwise(); 270 gives the downward bar.
  EXPECT_EQ(cells(bar->getCoodsByHeadCood(head, 90)), (Cells{{7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}}));
  // Columns below 0 are returned as they are: the placement is not clipped to the board, so a
  // caller has to check each square.
  EXPECT_EQ(cells(bar->getCoodsByHeadCood(head, 180)), (Cells{{7, 0}, {7, -1}, {7, -2}, {7, -3}, {7, -4}}));
  EXPECT_EQ(cells(bar->getCoodsByHeadCood(head, 270)), (Cells{{7, 0}, {6, 0}, {5, 0}, {4, 0}, {3, 0}}));
  // An angle that is not a quarter turn gives the unturned placement.
  EXPECT_EQ(cells(bar->getCoodsByHeadCood(head, 45)), cells(bar->getCoodsByHeadCood(head)));

  // The piece's own sprites come along; the markers are the head's, never the catalogue's.
  Cell* corner = Cell::create(3, 2, true, false);
  Pos plain;
  const std::vector<Pos> placed = corner->getCoodsByHeadCood(plain);
  for (size_t i = 0; i < placed.size(); ++i) {
    // The pointers are the piece's own, not copies, so changing a sprite through a placement
    // changes the piece.
    EXPECT_EQ(placed[i].girdSprite, corner->getGirds()[i].girdSprite);
    EXPECT_EQ(placed[i].shadowSprite, corner->getGirds()[i].shadowSprite);
    EXPECT_FALSE(placed[i].carriesStar);
  }
  const std::vector<Pos> turned = corner->getCoodsByHeadCood(plain, 90);
  for (size_t i = 0; i < turned.size(); ++i) {
    EXPECT_EQ(turned[i].girdSprite, corner->getGirds()[i].girdSprite);
    EXPECT_EQ(turned[i].shadowSprite, nullptr) << "a turned placement takes the head's shadow";
  }
}

TEST_F(CellTest, ResetReturnsATurnedPieceToItsCreationKind) {
  Cell* piece = makeInScene(14, 6);
  turn(piece);
  turn(piece);
  // The order and the grey look are changed on purpose, as traces that resetCell() has to undo
  // along with the two turns 14, 15, 16.
  piece->setLocalZOrder(2);
  piece->setGridsGray(true);
  ASSERT_EQ(piece->getType(), 16);
  piece->resetCell();
  EXPECT_EQ(piece->getType(), 14);
  EXPECT_EQ(piece->getLocalZOrder(), 0);
  EXPECT_FALSE(piece->isGray());
  EXPECT_EQ(piece->getGirdCount(), 5);
  EXPECT_EQ(piece->getChildrenCount(), 10u) << "five blocks and five shadows, nothing left over";
}

TEST_F(CellTest, ACopyKeepsKindPlaceTagAndOrderButNotColourOrMarkers) {
  Cell* piece = makeInScene(23, 2, true, false);
  piece->setPosition(120, 80);
  piece->setTag(2);
  piece->setLocalZOrder(3);
  Cell* copy = piece->copySelf(false);
  EXPECT_EQ(copy->getType(), 23);
  EXPECT_EQ(copy->getPosition(), eng::Vec2(120, 80));
  EXPECT_EQ(copy->getTag(), 2);
  EXPECT_EQ(copy->getLocalZOrder(), 3);
  EXPECT_FALSE(copy->getHasStar());
  for (const Pos& square : copy->getGirds()) EXPECT_EQ(square.girdSprite->getChildrenCount(), 0u);
}

TEST_F(CellTest, ATouchHitsWithinTwoHundredUnitsTimesTheScale) {
  Cell* piece = Cell::create(0, 1, false, false);
  piece->setPosition(100, 100);
  // The limit itself is outside: 199 units away hits and 200 misses. At half scale the reach is
  // 200 * 0.5 = 100, so 99 hits and 100 misses.
  EXPECT_TRUE(piece->isInTouch({299, 100}));
  EXPECT_FALSE(piece->isInTouch({300, 100}));
  piece->setScale(0.5f);
  EXPECT_TRUE(piece->isInTouch({100, 199}));
  EXPECT_FALSE(piece->isInTouch({100, 200}));
}

TEST_F(CellTest, LooksGreyScaleAndVideo) {
  Cell* piece = makeInScene(18, 3);
  piece->setGridsGray(true);
  EXPECT_TRUE(piece->isGray());
  for (const Pos& square : piece->getGirds()) {
    // Greying dims only the blocks, and the shadows keep full opacity.
    EXPECT_EQ(square.girdSprite->getOpacity(), 100);
    EXPECT_EQ(square.shadowSprite->getOpacity(), 255);
  }
  piece->setGridsGray(false);
  EXPECT_EQ(piece->getGirds()[0].girdSprite->getOpacity(), 255);

  // The second argument is a delay in seconds. After 0.1 s nothing has changed; after 0.25 s in
  // all, blocks and shadows have both reached 0.9.
  piece->setGridScale(0.9f, 0.2f);
  step(0.1);
  EXPECT_EQ(piece->getGirds()[0].girdSprite->getScale(), 1.0f) << "waits its delay";
  step(0.15);
  EXPECT_FLOAT_EQ(piece->getGirds()[0].girdSprite->getScale(), 0.9f);
  EXPECT_FLOAT_EQ(piece->getGirds()[0].shadowSprite->getScale(), 0.9f);

  piece->setVideoCell(true);
  EXPECT_TRUE(piece->getIsVideoCell());
  for (const Pos& square : piece->getGirds()) {
    EXPECT_EQ(square.girdSprite->getSpriteFrameName(), "game_power_bg.png");
    EXPECT_EQ(square.girdSprite->getTag(), 3) << "the colour stays in the tag";
    EXPECT_FALSE(square.shadowSprite->isVisible());
  }
  // Order 2 lies above the blocks at 1 and the shadows at 0. The masks are children of the piece
  // itself, one for each of the nine squares.
  int masks = 0;
  for (eng::Node* child : piece->getChildren()) masks += child->getLocalZOrder() == 2;
  EXPECT_EQ(masks, 9);
}

// Blocks of cleared squares and gone pieces are taken again for the next pieces: a reused one must be a new
// block, with nothing left of its last life (its marker, its place, a fade, its tag).
TEST_F(CellTest, AReusedBlockIsANewOne) {
  eng::Sprite* used = Cell::takeBlock(2);
  ASSERT_NE(used, nullptr);
  scene()->addChild(used, 5);
  Cell::addMarker(used, model::Mark::Bomb);
  used->setPosition(eng::Vec2(40, 120));
  used->setScale(0.5f);
  used->setTag(2);
  // Ten seconds is far longer than the test, so the fade is still unfinished when the block leaves
  // the scene. This is the state a careless reuse would carry over.
  used->runAction(eng::FadeOut::create(10));
  step(kFrame);
  used->removeFromParent();
  step(kFrame);

  std::vector<eng::RefPtr<eng::Sprite>> others;  // held so that the pool goes on to the next free one
  eng::Sprite* again = nullptr;
  // The pool may hand out other free blocks first. Holding them in others keeps them from coming
  // round again; until the match is found, used serves only as an address to compare.
  for (int i = 0; i < 1000 && !again; ++i) {
    eng::Sprite* taken = Cell::takeBlock(5);
    if (taken == used) again = taken;
    else others.emplace_back(taken);
  }
  ASSERT_EQ(again, used) << "the cleared block is taken again";
  // A newly made sprite gives the expected values, so the checks follow the engine's defaults
  // instead of repeating them as numbers.
  eng::RefPtr<eng::Sprite> fresh(eng::Sprite::createWithSpriteFrameName(Cell::blockFrameName(5)));
  EXPECT_EQ(again->getSpriteFrameName(), "game_block_5.png");
  EXPECT_TRUE(again->getChildren().empty()) << "its old marker is gone";
  EXPECT_EQ(again->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(again->getPosition(), fresh->getPosition());
  EXPECT_EQ(again->getAnchorPoint(), fresh->getAnchorPoint());
  EXPECT_EQ(again->getContentSize(), fresh->getContentSize());
  EXPECT_EQ(again->getScaleX(), fresh->getScaleX());
  EXPECT_EQ(again->getOpacity(), fresh->getOpacity());
  EXPECT_EQ(again->getTag(), fresh->getTag());
  EXPECT_EQ(again->isCascadeOpacityEnabled(), fresh->isCascadeOpacityEnabled());
  scene()->addChild(again);
  // If the old ten-second fade were still attached, one more second in the scene would bring the
  // opacity down to about 229.
  step(1);
  EXPECT_EQ(again->getOpacity(), 255) << "the old fade does not come back";
}
