// Dealing: kind limits, the guarantees, the order of draws and what a full board does.
#include <gtest/gtest.h>

#include "ModelBoards.h"
#include "game/model/Dealer.h"
#include "game/model/Fits.h"
#include "game/model/Pieces.h"

using namespace model;

TEST(ModelDealer, KindLimits) {
  GameState state;
  struct Case {
    int kind, score;
    std::vector<int> lastSet, tray;
    bool allowed;
  } cases[] = {
      {12, 0, {}, {}, false},       // the tall five-square line, never after a first set
      {4, 0, {}, {}, false},        // the small corners come only in a first set
      {14, 199, {}, {}, false},     // the large corners wait for 200 points
      {14, 200, {}, {}, true},
      {18, 0, {23}, {}, false},     // one large piece in the last set is enough to refuse another
      {18, 0, {}, {20, 18}, false}, // and a 3 x 3 already in the tray
      {23, 0, {18}, {}, true},      // counts against the large pieces but is never refused
      {9, 0, {}, {}, true},
  };
  for (const Case& c : cases) {
    state.score = c.score;
    state.lastSetKinds = {-1, -1, -1};
    for (size_t i = 0; i < c.lastSet.size(); ++i) state.lastSetKinds[i] = c.lastSet[i];
    state.tray = Tray{};
    for (size_t i = 0; i < c.tray.size(); ++i) state.tray[i].kind = c.tray[i];
    EXPECT_EQ(mayDeal(state, c.kind), c.allowed) << "kind " << c.kind;
  }
}

TEST(ModelDealer, CeilingWidensWithTheScore) {
  EXPECT_EQ(kindCeiling(Mode::Classic, 999), 19);
  EXPECT_EQ(kindCeiling(Mode::Classic, 1000), 21);
  EXPECT_EQ(kindCeiling(Mode::Survival, 1000), 23);
  EXPECT_EQ(kindCeiling(Mode::Bomb, 1000000), 35);
  EXPECT_EQ(kindFromDraw(19, 0xffffffffu), 18);
}

TEST(ModelDealer, SameSeedSameSets) {
  for (Mode mode : {Mode::Classic, Mode::Survival, Mode::Bomb}) {
    GameState a, b;
    a.mode = b.mode = mode;
    std::mt19937 ra(42), rb(42);
    dealFirstSet(a, ra);
    dealFirstSet(b, rb);
    for (int round = 0; round < 20; ++round) {
      a.tray = b.tray = Tray{};
      refill(a, ra);
      refill(b, rb);
    }
    EXPECT_EQ(a, b);
    EXPECT_EQ(ra, rb);
  }
}

TEST(ModelDealer, RedrawsUntilSomethingFits) {
  // One empty square: only a single square can be played, and a redrawn set starts with one.
  GameState state = stateWith(Mode::Classic, {"XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXX.XXXX", "XXXXXXXX",
                                              "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"},
                              {});
  std::mt19937 rng(7);
  ASSERT_TRUE(refill(state, rng));
  EXPECT_TRUE(trayPlayability(state.board, state.tray, false).playable());
  EXPECT_FALSE(refill(state, rng)) << "a tray with pieces is not refilled";
  for (int slot = 0; slot < kTraySlots; ++slot) EXPECT_EQ(state.lastSetKinds[slot], state.tray[slot].kind);
}

TEST(ModelDealer, AFullBoardKeepsItsSet) {
  GameState state = stateWith(Mode::Classic, std::vector<std::string>(8, "XXXXXXXX"), {});
  std::mt19937 rng(3);
  ASSERT_TRUE(refill(state, rng));
  EXPECT_FALSE(trayPlayability(state.board, state.tray, false).playable());
}

TEST(ModelDealer, OwedRefillsFitWhole) {
  GameState state = stateWith(Mode::Classic, {"XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XX....XX", "XX....XX",
                                              "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"},
                              {});
  std::mt19937 rng(11);
  dealSinglesAfterContinue(state, rng);
  EXPECT_EQ(state.refillsOwed, kRefillsOwedAfterContinue);
  EXPECT_TRUE(state.videoUsed);
  state.tray = Tray{};
  refill(state, rng);
  EXPECT_TRUE(allFit(state.board, state.tray));
  EXPECT_EQ(state.refillsOwed, kRefillsOwedAfterContinue - 1);
}

TEST(ModelDealer, MarkersFollowTheMode) {
  for (Mode mode : {Mode::Classic, Mode::Survival, Mode::Bomb}) {
    GameState state;
    state.mode = mode;
    std::mt19937 rng(5);
    int marked = 0;
    for (int round = 0; round < 200; ++round) {
      state.tray = Tray{};
      refill(state, rng);
      for (const Piece& piece : state.tray) {
        if (piece.mark == Mark::None) continue;
        ++marked;
        EXPECT_EQ(piece.mark, state.modeMark());
        if (mode == Mode::Survival) EXPECT_NE(piece.kind, kBigSquareKind);
      }
    }
    EXPECT_EQ(marked > 0, mode != Mode::Classic);
  }
}
