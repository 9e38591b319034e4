// The simulator's fast fit masks against the rules model's own tests, on random boards, and the
// simulator's moves: refused ones change nothing, games repeat from their seed, a clone goes its own way.
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "game/model/Fits.h"
#include "game/model/Pieces.h"
#include "sim/Agents.h"
#include "sim/FitMasks.h"
#include "sim/Simulator.h"

namespace {

// Boards from nearly empty to nearly full.
model::Board randomBoard(std::mt19937& rng) {
  model::Board board;
  // One draw sets the fill for the whole board: 0 leaves it empty, 99 fills about 99 squares in
  // 100. Squares count along the rows, so square 19 is row 2, column 3.
  const unsigned density = rng() % 100;
  for (int square = 0; square < model::kSquares; ++square) {
    if (rng() % 100 < density) board.put(square / 8, square % 8, 1);
  }
  return board;
}

// Plain count to hold the model's run lengths against. The run starts again at each line and drops
// to 0 on an occupied square, so it never carries over an edge; a line with only its fourth square
// taken gives 4.
int longestRun(const model::Board& board, bool alongRows) {
  int longest = 0;
  for (int line = 0; line < model::kSide; ++line) {
    for (int i = 0, run = 0; i < model::kSide; ++i) {
      run = (alongRows ? board.isOccupied(line, i) : board.isOccupied(i, line)) ? 0 : run + 1;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

TEST(FitMasks, AgreeWithTheRulesModelOnRandomBoards) {
  std::mt19937 rng(5);
  for (int trial = 0; trial < 3000; ++trial) {
    const model::Board board = randomBoard(rng);
    ASSERT_EQ(board.longestEmptyRowRun(), longestRun(board, true));
    ASSERT_EQ(board.longestEmptyColRun(), longestRun(board, false));
    for (int kind = 0; kind < model::kPieceKindCount; ++kind) {
      // Bit row * 8 + column is set where the piece can be placed, so an empty mask must mean that
      // it fits nowhere.
      const model::Mask heads = sim::playableHeads(kind, board.occupied);
      ASSERT_EQ(heads != 0, model::fitsSomewhere(board, kind)) << "kind " << kind;
      for (int square = 0; square < model::kSquares; ++square) {
        // fitsAt is asked only once fitsSomewhere holds, so a piece that fits nowhere expects a
        // clear bit on every square.
        const bool expected = model::fitsSomewhere(board, kind) && model::fitsAt(board, kind, square / 8, square % 8);
        ASSERT_EQ(((heads >> square) & 1u) != 0, expected) << "kind " << kind << " square " << square;
      }
    }
  }
}

TEST(Simulator, RefusesMovesThatAreNotLegalAndChangesNothing) {
  sim::Simulator simulator;
  simulator.reset(model::Mode::Survival, 3);
  // A copy, so it keeps the state from before the refused moves for the comparison at the end.
  const model::GameState before = simulator.state();
  const sim::LegalMoves legal = simulator.legalMoves();
  // A move is slot, square, turns. The first four each put one value out of range, such as square
  // 64 when the last is 63; the fifth is in range but turned, and this fresh game does not offer
  // it.
  for (const sim::Move move : {sim::Move{3, 0, 0}, sim::Move{0, 64, 0}, sim::Move{0, 0, 4}, sim::Move{-1, 0, 0},
                               sim::Move{0, 0, 1}}) {
    ASSERT_FALSE(legal.allows(move));
    EXPECT_FALSE(simulator.step(move).legal);
  }
  for (int square = 0; square < model::kSquares; ++square) {
    // Legal squares are skipped because playing one would change the state. The legal set read at
    // the start stays right for the whole loop, as refused moves change nothing.
    if (legal.allows({0, square, 0})) continue;
    EXPECT_FALSE(simulator.step({0, square, 0}).legal);
  }
  EXPECT_EQ(simulator.state(), before);
  EXPECT_EQ(simulator.moves(), 0);
}

TEST(Simulator, RepeatsAGameFromItsSeedAndAClonePlaysOnAlone) {
  // Plays to the end and returns the final state. The agent draws from its own generator, so a
  // game repeats only when both the simulator's seed and this one match.
  auto play = [](sim::Simulator& simulator, sim::Agent agent, uint32_t seed) {
    std::mt19937 rng(seed);
    while (!simulator.gameOver()) {
      EXPECT_TRUE(simulator.step(sim::agentMove(agent, simulator, rng)).legal);
    }
    return simulator.state();
  };
  for (const model::Mode mode : {model::Mode::Classic, model::Mode::Survival, model::Mode::Bomb}) {
    sim::Simulator a, b;
    a.reset(mode, 17);
    b.reset(mode, 17);
    EXPECT_EQ(play(a, sim::Agent::Random, 1), play(b, sim::Agent::Random, 1));
    sim::Simulator c;
    c.reset(mode, 17);
    // Three moves in, the clone is taken from a game under way, not from a fresh deal.
    for (int i = 0; i < 3; ++i) c.step(sim::greedyMove(c));
    const sim::Simulator copy = c.clone();
    const model::GameState kept = copy.state();
    play(c, sim::Agent::Greedy, 1);
    EXPECT_EQ(copy.state(), kept);
    EXPECT_TRUE(c.gameOver());
    // The original has run to its end by now, so a clone sharing its state would be over too.
    EXPECT_FALSE(copy.gameOver());
  }
}

TEST(Simulator, TurnedMovesSpendSixLandedStarsAndTurnThePiece) {
  sim::Simulator simulator;
  simulator.reset(model::Mode::Survival, 4, 6);
  const sim::LegalMoves& legal = simulator.legalMoves();
  int slot = -1, turns = 0;
  // Stops at the first hit, trying fewer turns before more and lower slots before higher ones.
  for (int t = 1; t <= sim::kMaxTurns && slot < 0; ++t) {
    for (int s = 0; s < sim::kSlots && slot < 0; ++s) {
      if (legal.heads[static_cast<std::size_t>(t)][static_cast<std::size_t>(s)]) slot = s, turns = t;
    }
  }
  ASSERT_GE(slot, 0) << "a fresh board offers turned moves with six stars";
  // Kind and square are read before the step, which plays the piece and may change what the
  // reference to the legal moves shows.
  const int kind = simulator.state().tray[static_cast<std::size_t>(slot)].kind;
  // The lowest set bit is the first playable square: with bits 10 and 20 set it gives 10, row 1,
  // column 2. The mask is not zero here, as the search picked the slot for that.
  const int square = std::countr_zero(legal.heads[static_cast<std::size_t>(turns)][static_cast<std::size_t>(slot)]);
  const sim::StepResult result = simulator.step({slot, square, turns});
  ASSERT_TRUE(result.legal);
  EXPECT_TRUE(result.turnPaid);
  EXPECT_EQ(simulator.state().stars, 0);
  EXPECT_EQ(simulator.lastOutcome().kind, sim::Simulator::turnedKind(kind, turns));
  // The one turned move used up all six stars, so no slot may offer another at any number of
  // turns.
  for (int s = 0; s < sim::kSlots; ++s) {
    for (int t = 1; t <= sim::kMaxTurns; ++t) EXPECT_EQ(simulator.legalMoves().heads[static_cast<std::size_t>(t)][static_cast<std::size_t>(s)], 0u);
  }
}

}  // namespace
