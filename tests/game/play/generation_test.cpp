// The tray's piece generator over many seeded draws: kind limits, markers, the ceiling, the first set,
// the order of random draws, and the two playability guarantees.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "TrayFixture.h"
#include "engine/core/Random.h"

namespace {

bool isSmallCorner(int kind) { return kind >= 3 && kind <= 6; }
bool isLargeCorner(int kind) { return kind >= 14 && kind <= 17; }
bool isLimitedLarge(int kind) { return kind >= 14 && kind <= 18; }
// Kind 23 counts as large when looking back but is not itself limited. A 23 in one set bars kinds
// 14 to 18 from the next, while a 23 may follow a large piece freely. Both predicates are needed,
// so do not merge them.
bool countsAsLarge(int kind) { return isLimitedLarge(kind) || kind == 23; }

int countIf(const std::vector<int>& kinds, bool (*predicate)(int)) {
  return static_cast<int>(std::count_if(kinds.begin(), kinds.end(), predicate));
}

}  // namespace

class GenerationTest : public TrayFixture {
 protected:
  // Running totals of one or more runs. The tests add them across seeds before comparing rates or
  // checking that a kind turned up.
  struct Stats {
    int sets = 0;
    int pieces = 0;
    int nonBigPieces = 0;  // pieces that may carry a star
    int stars = 0;
    int bombs = 0;
    int bigSquares = 0;
    int largeCorners = 0;
    int maxKind = -1;
  };

  // Draws `sets` new sets on a board with `room` and checks every rule of a drawn set on each.
  Stats runSets(GAMEMODE mode, int score, Room room, uint32_t seed, int sets, Violations& broken) {
    // Seeding comes before the screen is built because building it already draws the first tray.
    // Seeding later would leave that tray, and the kinds the first refill is compared with,
    // dependent on earlier tests.
    eng::seedRandom(seed);
    buildScreenFor(mode, score);
    prepareBoard(room);
    const int ceiling = GameData::getInstance()->getMaxCellKind();
    // The first refill is judged against the tray as it stands here. After that each set becomes
    // the predecessor of the next, so the rule about consecutive large pieces is checked across
    // every boundary.
    std::vector<int> previous = slotKinds();
    Stats stats;
    for (int i = 0; i < sets; ++i) {
      const std::vector<Cell*> set = refill();
      const std::vector<int> kinds = slotKinds();
      const std::string where = std::string(modeName(mode)) + " score " + std::to_string(score) + ", " +
                                roomName(room) + ", seed " + std::to_string(seed) + ", set " +
                                std::to_string(i) + ": " + describe(kinds) + "after " + describe(previous);
      checkSet(set, kinds, previous, mode, score, ceiling, room, where, broken);
      // Counts the tray's piece children, not its slots. Pieces of a rejected attempt that were
      // left attached would pass all the slot checks and show up here.
      if (cellChildren() != 3) broken.add(where + "(tray holds " + std::to_string(cellChildren()) + " pieces)");
      tally(set, stats);
      previous = kinds;
    }
    return stats;
  }

  // Records violations instead of asserting, so a long run ends in one failure that quotes the
  // first bad set with its mode, score, seed and predecessor.
  static void checkSet(const std::vector<Cell*>& set, const std::vector<int>& kinds, const std::vector<int>& previous,
                       GAMEMODE mode, int score, int ceiling, Room room, const std::string& where,
                       Violations& broken) {
    if (std::count(set.begin(), set.end(), nullptr) > 0) broken.add(where + "(empty slot)");
    for (int kind : kinds) {
      // The ceiling is exclusive: with 19 the kinds 0 to 18 pass. An empty slot reads as kind -1,
      // so it is reported here as well as by the null check above.
      if (kind < 0 || kind >= ceiling) broken.add(where + "(kind outside the ceiling)");
    }
    if (countIf(kinds, [](int k) { return k == 12; }) > 0) broken.add(where + "(tall line)");
    if (countIf(kinds, isSmallCorner) > 0) broken.add(where + "(small corner)");
    // The limit is strict: a score of 199 still refuses kinds 14 to 17 and 200 allows them. Kind
    // 18 is not tied to the score.
    if (score < 200 && countIf(kinds, isLargeCorner) > 0) broken.add(where + "(large corner below 200)");
    if (countIf(kinds, isLimitedLarge) > 1) broken.add(where + "(two large pieces)");
    // The two sides use different predicates on purpose: {23, 0, 1} followed by {14, 0, 1} is a
    // violation, {14, 0, 1} followed by {23, 0, 1} is not.
    if (countIf(previous, countsAsLarge) > 0 && countIf(kinds, isLimitedLarge) > 0) {
      broken.add(where + "(large piece right after a large one)");
    }
    // An ordinary set owes the player one piece that fits, not three. The stronger promise belongs
    // to owed refills, tested further down.
    if (std::none_of(kinds.begin(), kinds.end(), [room](int k) { return fits(room, k); })) {
      broken.add(where + "(nothing fits)");
    }
    for (const Cell* piece : set) {
      if (!piece) continue;
      if (piece->getHasStar() && (mode != GAMEMODE_SURVIVAL || piece->getType() == 18)) {
        broken.add(where + "(misplaced star)");
      }
      if (piece->getIsBomb() && mode != GAMEMODE_BOMB) broken.add(where + "(bomb outside bomb mode)");
    }
  }

  static void tally(const std::vector<Cell*>& set, Stats& stats) {
    ++stats.sets;
    for (const Cell* piece : set) {
      if (!piece) continue;
      ++stats.pieces;
      // The comparisons and flags add as 0 or 1.
      stats.nonBigPieces += piece->getType() != 18;
      stats.stars += piece->getHasStar();
      stats.bombs += piece->getIsBomb();
      stats.bigSquares += piece->getType() == 18;
      stats.largeCorners += isLargeCorner(piece->getType());
      stats.maxKind = std::max(stats.maxKind, piece->getType());
    }
  }
};

TEST_F(GenerationTest, DrawnSetsKeepTheKindLimitsAcrossModesScoresBoardsAndSeeds) {
  Violations broken;
  Stats belowLargeCorners, fromLargeCorners;
  for (GAMEMODE mode : {GAMEMODE_CLASSIC, GAMEMODE_SURVIVAL, GAMEMODE_BOMB}) {
    // 199 and 200 sit on either side of the large corner limit; the higher scores also raise the
    // ceiling, which brings in kinds beyond 18.
    for (int score : {0, 199, 200, 1000, 2400}) {
      for (Room room : {Room::Everything, Room::TwoRows}) {
        for (uint32_t seed : {11u, 22u, 33u}) {
          const Stats stats = runSets(mode, score, room, seed, 40, broken);
          Stats& into = score < 200 ? belowLargeCorners : fromLargeCorners;
          into.sets += stats.sets;
          into.bigSquares += stats.bigSquares;
          into.largeCorners += stats.largeCorners;
        }
      }
    }
  }
  EXPECT_EQ(broken.count, 0) << "first: " << broken.first;
  // The limits are not met by never offering the large pieces at all.
  EXPECT_GT(belowLargeCorners.bigSquares, 0);
  EXPECT_GT(fromLargeCorners.largeCorners, 0);
  // 3 modes x 5 scores x 2 rooms x 3 seeds make 90 runs of 40 sets, so 3600. The sum catches a run
  // that was skipped or not added to either total.
  EXPECT_EQ(belowLargeCorners.sets + fromLargeCorners.sets, 3600);
}

TEST_F(GenerationTest, StarsComeOneInFourAndBombsOneInSeven) {
  Violations broken;
  Stats survival, bomb;
  for (uint32_t seed : {5u, 6u, 7u, 8u}) {
    const Stats s = runSets(GAMEMODE_SURVIVAL, 300, Room::Everything, seed, 150, broken);
    // Kind 18 takes no star, so it is left out of the divisor; counting it would pull the measured
    // rate below one in four.
    survival.nonBigPieces += s.nonBigPieces;
    survival.stars += s.stars;
    const Stats b = runSets(GAMEMODE_BOMB, 300, Room::Everything, seed, 150, broken);
    // Here the divisor is every piece, kind 18 included, although that kind carries no bomb
    // either. The rate therefore settles a little under 1/7 (0.143), which the bounds below leave
    // room for.
    bomb.pieces += b.pieces;
    bomb.bombs += b.bombs;
  }
  EXPECT_EQ(broken.count, 0) << "first: " << broken.first;
  const double starRate = double(survival.stars) / survival.nonBigPieces;
  const double bombRate = double(bomb.bombs) / bomb.pieces;
  // Four seeds of 150 sets give 1800 pieces. The spread of a 0.25 rate over that many is about
  // 0.01, so the band is some four spreads wide each way; fewer sets would need looser bounds.
  EXPECT_GT(starRate, 0.21);
  EXPECT_LT(starRate, 0.29);
  EXPECT_GT(bombRate, 0.11);
  EXPECT_LT(bombRate, 0.18);
}

TEST_F(GenerationTest, TheCeilingBoundsTheDrawnKinds) {
  struct Case {
    GAMEMODE mode;
    int score;
    int ceiling;
  } cases[] = {{GAMEMODE_CLASSIC, 0, 19}, {GAMEMODE_SURVIVAL, 800, 21}, {GAMEMODE_CLASSIC, 2400, 35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(modeName(c.mode)) + " at " + std::to_string(c.score));
    buildScreenFor(c.mode, c.score);
    int lowest = 99, highest = -1;
    // Both ends must actually be reached, not merely respected. With 35 kinds, 5000 even draws
    // miss a given one with negligible probability.
    for (int i = 0; i < 5000; ++i) {
      const int kind = tray->getNextCellKind();
      lowest = std::min(lowest, kind);
      highest = std::max(highest, kind);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, c.ceiling - 1);
  }
  // The largest draws round to exactly 1 in single precision; they still give a kind below the ceiling.
  EXPECT_EQ(TouchBoard::kindFromDraw(19, 0), 0);
  // Half the draw range gives 0.5, and 0.5 x 19 = 9.5 is cut down to 9.
  EXPECT_EQ(TouchBoard::kindFromDraw(19, 0x80000000u), 9);
  // A unit value of 1 would give 35 x 1 = 35, one past the last kind, so the result has to be held
  // at 34.
  EXPECT_EQ(TouchBoard::kindFromDraw(35, 0xFFFFFFFFu), 34);
  EXPECT_EQ(TouchBoard::unitFromDraw(0xFFFFFFFFu), 1.0f);
}

TEST_F(GenerationTest, TheFirstSetHoldsNoTallLineAndNoMarkersButMayHoldSmallCorners) {
  Violations broken;
  int smallCorners = 0;
  for (GAMEMODE mode : {GAMEMODE_CLASSIC, GAMEMODE_SURVIVAL, GAMEMODE_BOMB}) {
    for (uint32_t seed = 1; seed <= 150; ++seed) {
      eng::seedRandom(seed);
      // No refill follows: the tray under test is the one the screen draws while it is being
      // built.
      buildScreenFor(mode, 0);
      const std::vector<int> kinds = slotKinds();
      const std::string where = std::string(modeName(mode)) + " seed " + std::to_string(seed) + ": " + describe(kinds);
      if (std::count(kinds.begin(), kinds.end(), 12) > 0) broken.add(where + "(tall line)");
      if (std::count(kinds.begin(), kinds.end(), -1) > 0) broken.add(where + "(empty slot)");
      for (const Cell* piece : tray->getNextCellsVec()) {
        if (piece && (piece->getHasStar() || piece->getIsBomb())) broken.add(where + "(marker)");
      }
      // The recorded kinds are what the next draw consults for the large piece limit, so they must
      // match the slots from the first set on.
      if (tray->getLastSetKinds() != kinds) broken.add(where + "(kinds not recorded)");
      smallCorners += countIf(kinds, isSmallCorner);
    }
  }
  EXPECT_EQ(broken.count, 0) << "first: " << broken.first;
  EXPECT_GT(smallCorners, 0) << "the first set follows no limit but the tall line's";
}

// Replays the shared engine from a copy: per attempt the marker draw, then the kind, then (when the
// kind is taken) the piece's colour.
TEST_F(GenerationTest, DrawsComeMarkerThenKindThenColour) {
  for (GAMEMODE mode : {GAMEMODE_CLASSIC, GAMEMODE_SURVIVAL, GAMEMODE_BOMB}) {
    for (uint32_t seed = 100; seed < 120; ++seed) {
      SCOPED_TRACE(std::string(modeName(mode)) + " seed " + std::to_string(seed));
      eng::seedRandom(seed);
      buildScreenFor(mode, 0);
      emptyTray();
      // Copied after the screen is built and the tray emptied, so it starts exactly where the next
      // set will. Being a copy, it can run ahead without moving the shared engine.
      std::mt19937 replay = eng::randomEngine();
      // The large piece limit reaches back to the previous set, so the replay starts from its
      // recorded kinds, not from false.
      bool largeSeen = countIf(tray->getLastSetKinds(), countsAsLarge) > 0;
      std::vector<int> kinds, colours;
      std::vector<bool> markers;
      while (kinds.size() < 3) {
        bool marker = false;
        if (mode == GAMEMODE_SURVIVAL) marker = 4 * TouchBoard::unitFromDraw(replay()) < 1;
        if (mode == GAMEMODE_BOMB) marker = 7 * TouchBoard::unitFromDraw(replay()) < 1;
        const int kind = TouchBoard::kindFromDraw(19, replay());
        // At score 0 large corners are refused outright, so only kind 18 depends on what came
        // before. The ceiling of 19 keeps kind 23 out.
        const bool refused = kind == 12 || isSmallCorner(kind) || isLargeCorner(kind) || (kind == 18 && largeSeen);
        // A refused attempt has used its marker and kind draws but makes no colour draw, and the
        // next attempt draws a new marker. Reusing the old one would shift every later value.
        if (refused) continue;
        largeSeen = largeSeen || countsAsLarge(kind);
        kinds.push_back(kind);
        // The marker draw happens before the kind is known, so for kind 18 it is spent and then
        // dropped.
        markers.push_back(marker && kind != 18);
        // Gives colours 1 to 7: a draw of 0x80000000 becomes 0.5 x 7 + 1 = 4.5, so 4. Double
        // precision keeps the largest draw below 8, where single precision would round up to it.
        colours.push_back(static_cast<int>(double(replay()) * (1.0 / 4294967296.0) * 7 + 1));
      }
      tray->createNextCells(false);
      ASSERT_EQ(slotKinds(), kinds);
      for (size_t slot = 0; slot < 3; ++slot) {
        const Cell* piece = tray->getNextCellsVec()[slot];
        EXPECT_EQ(piece->getFileNum(), colours[slot]) << "slot " << slot;
        EXPECT_EQ(piece->getHasStar() || piece->getIsBomb(), bool(markers[slot])) << "slot " << slot;
      }
      // Equal next values show that both engines stand at the same point, so an extra or missing
      // draw fails even if the pieces match.
      EXPECT_EQ(replay(), eng::randomU32()) << "no other draw was made";
    }
  }
}

TEST_F(GenerationTest, WhenNothingFitsTheRedrawStartsWithTheSingleSquare) {
  int startsWithSingle = 0;
  Violations broken;
  for (GAMEMODE mode : {GAMEMODE_CLASSIC, GAMEMODE_SURVIVAL, GAMEMODE_BOMB}) {
    eng::seedRandom(42);
    buildScreenFor(mode, 1500);
    prepareBoard(Room::OneSquare);
    for (int i = 0; i < 100; ++i) {
      refill();
      const std::vector<int> kinds = slotKinds();
      if (std::count(kinds.begin(), kinds.end(), 0) == 0) broken.add(describe(kinds) + "(no single square)");
      if (cellChildren() != 3) broken.add(describe(kinds) + "(refused pieces left in the tray)");
      // A first attempt that happens to hold a single square in slot 1 or 2 is kept as it is,
      // which is why the bound below is 270 of 300 and not all of them.
      startsWithSingle += kinds[0] == 0;
    }
  }
  EXPECT_EQ(broken.count, 0) << "first: " << broken.first;
  // A first attempt rarely holds a single square by chance; almost every set here is a redraw.
  EXPECT_GT(startsWithSingle, 270);

  buildScreenFor(GAMEMODE_CLASSIC, 0);
  refill(true);
  EXPECT_EQ(slotKinds()[0], 0) << "asked for directly";
}

TEST_F(GenerationTest, OwedRefillsAreFullyPlaceableThenSetsAreOrdinaryAgain) {
  int ordinaryWithMisfit = 0;
  Violations broken;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    eng::seedRandom(seed);
    buildScreenFor(seed % 2 ? GAMEMODE_CLASSIC : GAMEMODE_BOMB, 2000);
    prepareBoard(Room::TwoRows);
    // Five refills are owed; the loop variable is the count expected after each one, from 4 down
    // to 0.
    layer->setRewardCounter(5);
    for (int owed = 4; owed >= 0; --owed) {
      refill();
      const std::vector<int> kinds = slotKinds();
      if (!std::all_of(kinds.begin(), kinds.end(), [](int k) { return fits(Room::TwoRows, k); })) {
        broken.add("seed " + std::to_string(seed) + ": " + describe(kinds) + "(owed set with a misfit)");
      }
      if (layer->getRewardCounter() != owed) broken.add("seed " + std::to_string(seed) + " (counter not counted down)");
    }
    // With nothing owed, three more sets per seed make 90 in all. Some must hold a misfit, or the
    // full guarantee would be leaking into ordinary play.
    for (int i = 0; i < 3; ++i) {
      refill();
      const std::vector<int> kinds = slotKinds();
      ordinaryWithMisfit += !std::all_of(kinds.begin(), kinds.end(), [](int k) { return fits(Room::TwoRows, k); });
    }
    if (layer->getRewardCounter() != 0) broken.add("seed " + std::to_string(seed) + " (counter below 0)");
  }
  EXPECT_EQ(broken.count, 0) << "first: " << broken.first;
  EXPECT_GT(ordinaryWithMisfit, 10) << "after the owed refills a set may hold pieces that do not fit";
}

TEST_F(GenerationTest, APieceLeftInTheTrayStopsANewSet) {
  buildScreenFor(GAMEMODE_SURVIVAL, 0);
  tray->removeCellFromSlot(0);
  tray->removeCellFromSlot(2);
  Cell* left = tray->getNextCellsVec()[1];
  const size_t children = tray->getChildrenCount();
  std::mt19937 replay = eng::randomEngine();
  // Tries both values of the flag, since asking for a single square first must not get round the
  // remaining piece.
  for (bool firstIsSingle : {false, true}) tray->createNextCells(firstIsSingle);
  EXPECT_EQ(tray->getNextCellsVec(), (std::vector<Cell*>{nullptr, left, nullptr}));
  EXPECT_EQ(tray->getChildrenCount(), children);
  EXPECT_FALSE(tray->getIsBusy());
  EXPECT_EQ(replay(), eng::randomU32()) << "nothing was drawn";
}

// A board without a single empty square can never take a piece: the set is kept and the game can end.
TEST_F(GenerationTest, AFullBoardKeepsTheFirstAttemptInsteadOfRedrawingForever) {
  buildScreenFor(GAMEMODE_CLASSIC, 0);
  prepareBoard(Room::Nothing);
  // Owed refills ask for three fitting pieces, which a full board cannot give, so this is the case
  // most likely to redraw without end.
  layer->setRewardCounter(5);
  refill();
  // Exactly three pieces means one attempt was made and kept, with nothing piled on top of it.
  EXPECT_EQ(cellChildren(), 3);
  EXPECT_TRUE(tray->getIsBusy());
  EXPECT_EQ(layer->getRewardCounter(), 5) << "a set that does not fit pays no owed refill";
}
