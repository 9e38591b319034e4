// One drop: landing, lines in wave order, points, bombs and their chains, stars, the video piece.
#include <gtest/gtest.h>

#include <map>

#include "ModelBoards.h"
#include "game/model/Play.h"

using namespace model;

namespace {

// Checks the drop rules without any view. Each test draws a board as text, gives the tray its
// kinds through stateWith() and calls play() with a slot and a head square. play() changes the
// state in place and returns an Outcome, so the tests compare both: points, lines and removals in
// the Outcome, board, score and stars in the state. Removals come as a list with a count, which
// delaysOf() turns into a lookup from square to delay, so that a test can ask for one square
// whatever its place in the list.
std::map<std::pair<int, int>, float> delaysOf(const Outcome& out) {
  std::map<std::pair<int, int>, float> delays;
  for (int i = 0; i < out.removalCount; ++i) delays[{out.removals[i].at.row, out.removals[i].at.col}] = out.removals[i].delay;
  return delays;
}

}  // namespace

TEST(ModelPlay, RefusedDropsChangeNothing) {
  GameState state = stateWith(Mode::Classic, {"X.......", "........", "........", "........", "........",
                                              "........", "........", "........"},
                              {9, -1});
  const GameState before = state;
  // Slot 1 was dealt -1, which means no piece.
  EXPECT_EQ(play(state, {1, 4, 4}).refusal, DropRefusal::NoPiece);
  EXPECT_EQ(play(state, {0, 0, 0}).refusal, DropRefusal::OffBoard);  // the square's lower row is off the board
  // The head lands on the one taken square of the board.
  EXPECT_EQ(play(state, {0, 7, 0}).refusal, DropRefusal::Occupied);
  // A slot beyond the tray's three is answered like an empty one.
  EXPECT_EQ(play(state, {5, 4, 4}).refusal, DropRefusal::NoPiece);
  // Compares the whole state, so a refused drop may not touch the score or the tray either.
  EXPECT_EQ(state, before);
}

TEST(ModelPlay, PointsPerMove) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int kind, row, col;
    // The points are one per square placed plus the line award: 10 for one line, but 30 for two,
    // not 20. A 2 x 2 that fills two rows therefore gives 4 + 30 = 34.
    int points, lines;
  } cases[] = {
      {"no line", {"........", "........", "........", "........", "........", "........", "........", "........"},
       9, 1, 0, 4, 0},
      {"one row", {"........", "........", "........", "........", "........", "........", "........", "XXXXXXX."},
       0, 0, 7, 1 + 10, 1},
      {"a row and a column",
       {".XXXXXXX", "X.......", "X.......", "X.......", "X.......", "X.......", "X.......", "X......."}, 0, 7, 0,
       1 + 30, 2},
      {"two rows by a square",
       {"........", "........", "........", "........", "........", "........", "XXXXXX..", "XXXXXX.."}, 9, 1, 6,
       4 + 30, 2},
  };
  for (const Case& c : cases) {
    GameState state = stateWith(Mode::Classic, c.rows, {c.kind});
    const Outcome out = play(state, {0, c.row, c.col});
    ASSERT_TRUE(out.placed()) << c.name;
    EXPECT_EQ(out.points(), c.points) << c.name;
    EXPECT_EQ(out.lineCount, c.lines) << c.name;
    EXPECT_EQ(state.score, c.points) << c.name;
    // A drop that lands empties its slot.
    EXPECT_FALSE(state.tray[0].present()) << c.name;
  }
}

TEST(ModelPlay, LinesClearInAWaveFromThePiece) {
  // The bar of 2 lands on (0, 3) and (0, 4): those go at once, the rest one step per square outward.
  GameState state = stateWith(Mode::Classic, {"........", "........", "........", "........", "........",
                                              "........", "........", "XXX..XXX"},
                              {2});
  const Outcome out = play(state, {0, 0, 3});
  const auto delays = delaysOf(out);
  EXPECT_FLOAT_EQ(delays.at({0, 3}), 0);
  EXPECT_FLOAT_EQ(delays.at({0, 4}), 0);
  EXPECT_FLOAT_EQ(delays.at({0, 2}), kWaveStepSeconds);
  // Distance counts from the nearer end of the piece: (0, 0) is three squares from (0, 3), and (0,
  // 7) three from (0, 4), so both leave after 0.18 s.
  EXPECT_FLOAT_EQ(delays.at({0, 0}), 3 * kWaveStepSeconds);
  EXPECT_FLOAT_EQ(delays.at({0, 7}), 3 * kWaveStepSeconds);
  EXPECT_TRUE(state.board.empty());
  ASSERT_EQ(out.lineCount, 1);
  EXPECT_EQ(out.firstClearing, 0);
}

TEST(ModelPlay, BombsBlastAndChain) {
  // Two bombs side by side in the cleared row: the first blast takes the second bomb's square, whose own blast
  // then takes its neighbours; each blast scores its own squares, and the row walk skips what they took.
  GameState state = stateWith(Mode::Bomb, {"........", "........", "........", "........", "........",
                                           "........", "XXXXXXXX", "XXXBBXX."},
                              {0});
  const Outcome out = play(state, {0, 0, 7});
  // Row 1 was full before the drop, but the piece does not touch it, so it is not counted as a
  // line and loses just the squares the blasts take.
  EXPECT_EQ(out.lineCount, 1);
  // The bomb on (0, 4) takes (0, 3) and (1, 5); the chained one on (0, 3) takes (0, 2) and (1, 2..4).
  EXPECT_EQ(out.blastPoints, 2 + 4);
  EXPECT_EQ(boardText(state.board), (std::vector<std::string>{"........", "........", "........", "........",
                                                                "........", "........", "XX....XX", "........"}));
  const auto delays = delaysOf(out);
  // Walking left from column 7, the bomb on (0, 4) is the third step, so its blast shows at 0.18
  // s.
  EXPECT_FLOAT_EQ(delays.at({1, 5}), 3 * kWaveStepSeconds) << "a blast shows with the square that set it off";
  // The walk passes (0, 3) and (0, 2), already taken by the blasts, without counting them, so (0,
  // 1) is step 4 and not step 6.
  EXPECT_FLOAT_EQ(delays.at({0, 1}), 4 * kWaveStepSeconds) << "squares the blast took count no step";
  // One square placed, 10 for the row and 2 + 4 for the blasts make 17.
  EXPECT_EQ(state.score, 1 + 10 + out.blastPoints);
}

TEST(ModelPlay, CornerBombTakesItsThreeNeighbours) {
  GameState state = stateWith(Mode::Bomb, {"........", "........", "........", "........", "........",
                                           "........", "XXX.....", "BXXXXXX."},
                              {0});
  const Outcome out = play(state, {0, 0, 7});
  EXPECT_EQ(out.blastPoints, 2);  // (1, 0) and (1, 1); (0, 1) went with the row
  // The text starts at row 7, so index 6 is row 1. Its square in column 2 is out of the corner
  // bomb's reach and stays.
  EXPECT_EQ(boardText(state.board)[6], "..X.....");
}

TEST(ModelPlay, StarsAreEarnedAtOnceAndLandLater) {
  GameState state = stateWith(Mode::Survival, {"........", "........", "........", "........", "........",
                                               "........", "........", "SXXSXXX."},
                              {0});
  state.stars = 5;
  const Outcome out = play(state, {0, 0, 7});
  // The stars on (0, 0) and (0, 3) go with the row and count at once, which makes 5 + 2 = 7, but
  // both are still in flight. Landed stars are 7 - 2 = 5, one short of the six the power needs.
  EXPECT_EQ(out.starsEarned, 2);
  EXPECT_EQ(state.stars, 7);
  EXPECT_EQ(state.starsInFlight, 2);
  EXPECT_FALSE(state.canTurn()) << "the power waits for the sixth star to arrive";
  landStars(state, 1);
  EXPECT_TRUE(state.canTurn());
  // One star is still in flight, so asking for five lands that one and leaves 7 landed; the count
  // in flight cannot go below zero.
  landStars(state, 5);
  EXPECT_EQ(state.landedStars(), 7);
}

TEST(ModelPlay, TheRotationPowerIsPaidByTheNextDrop) {
  GameState state = stateWith(Mode::Survival, {"........", "........", "........", "........", "........",
                                               "........", "........", "........"},
                              {7, 0});
  state.stars = 8;
  // The power has to be switched on before a piece may be turned; no star is taken yet.
  ASSERT_TRUE(switchTurningOn(state));
  ASSERT_TRUE(turnPiece(state, 0));
  // Kind 7 is the upright bar of three; its turned form has a kind of its own, 8.
  EXPECT_EQ(state.tray[0].kind, 8);
  // Drops the other piece, not the turned one: the payment falls due with the next drop, whichever
  // slot it comes from.
  const Outcome out = play(state, {1, 0, 0});
  EXPECT_TRUE(out.turnPaid);
  // 8 stars less the price of 6.
  EXPECT_EQ(state.stars, 2);
  EXPECT_FALSE(state.rotationActive);
  // The turned bar still lies in slot 0, but the power ended with the drop, so it cannot be turned
  // again.
  EXPECT_FALSE(turnPiece(state, 0));
}

TEST(ModelPlay, TheVideoPieceBlastsWhatLiesUnderIt) {
  for (bool full : {false, true}) {
    // The filled rows keep column 7 empty, so no row is complete and the points can come from the
    // blast alone.
    const char* row = full ? "XXXXXXX." : "........";
    GameState state = stateWith(Mode::Survival, {row, row, row, "........", "........", "........", "........", "........"},
                                {});
    // stateWith() makes ordinary pieces, so the video flag is set by hand.
    state.tray[0] = Piece{18, 2, Mark::None, true};
    const Outcome out = play(state, {0, 7, 0});
    ASSERT_TRUE(out.placed());
    EXPECT_TRUE(out.video);
    // Pays one point for each taken square it removes, 9 for a filled 3 x 3 area, and nothing for
    // its own squares or for empty ones.
    EXPECT_EQ(out.points(), full ? 9 : 0);
    EXPECT_EQ(out.lineCount, 0);
    // The middle of the area is empty in both rounds: the video piece leaves no squares of its own
    // behind.
    EXPECT_EQ(state.board.isOccupied(6, 1), false);
    EXPECT_EQ(state.board.isOccupied(7, 6), full);  // outside its 3 x 3 area
  }
}

// The wave of the view's departure table, as the rules order it: the span under the piece at once, one step
// of 0.06 s a square outward, rows before columns, a square shared with a column leaving with its row.
TEST(ModelPlay, WaveDelaysOfEveryLine) {
  using Expected = std::vector<std::pair<std::pair<int, int>, float>>;
  // A 2 x 2 with its head on (4, 3) fills the hole in the middle and completes rows 3 and 4 and
  // columns 3 and 4 together.
  const std::vector<std::string> cross = {"...XX...", "...XX...", "...XX...", "XXX..XXX",
                                          "XXX..XXX", "...XX...", "...XX...", "...XX..."};
  struct Case {
    const char* what;
    std::vector<std::string> board;
    int kind, row, col;
    // A selection of the squares that leave; those not listed are not checked.
    Expected delays;
    int lines;
  } cases[] = {
      {"a row from a bar over columns 2 to 5",
       {"........", "........", "........", "........", "XX....XX", "........", "........", "........"}, 11, 3, 2,
       {{{3, 0}, 0.12f}, {{3, 1}, 0.06f}, {{3, 2}, 0}, {{3, 5}, 0}, {{3, 6}, 0.06f}, {{3, 7}, 0.12f}}, 1},
      {"a column from a bar over rows 3 to 5",
       {"....X...", "....X...", "........", "........", "........", "....X...", "....X...", "....X..."}, 7, 5, 4,
       {{{0, 4}, 0.18f}, {{2, 4}, 0.06f}, {{3, 4}, 0}, {{5, 4}, 0}, {{6, 4}, 0.06f}, {{7, 4}, 0.12f}}, 1},
      {"a square shared with a column goes with its row",
       {"X.......", "X.......", "X.......", "X.......", "X.......", "X.......", "........", "XX.XXXXX"}, 23, 1, 0,
       {{{0, 0}, 0.12f}, {{0, 1}, 0.06f}, {{0, 2}, 0}, {{0, 3}, 0.06f}, {{0, 7}, 0.30f}, {{1, 0}, 0}, {{2, 0}, 0.06f},
        {{7, 0}, 0.36f}},
       2},
      {"two rows, then two columns", cross, 9, 4, 3,
       {{{3, 0}, 0.18f}, {{3, 3}, 0}, {{3, 7}, 0.18f}, {{4, 0}, 0.18f}, {{0, 3}, 0.18f}, {{2, 3}, 0.06f},
        {{5, 3}, 0.06f}, {{7, 4}, 0.18f}},
       4},
  };
  // The third case shows why rows come first: (0, 0) is two squares from the piece's (0, 2) along
  // the row but one from (1, 0) along the column. It leaves with the row, at 0.12 s instead of
  // 0.06 s.
  for (const Case& c : cases) {
    GameState state = stateWith(Mode::Classic, c.board, {c.kind});
    const Outcome out = play(state, {0, c.row, c.col});
    ASSERT_TRUE(out.placed()) << c.what;
    EXPECT_EQ(out.lineCount, c.lines) << c.what;
    const auto delays = delaysOf(out);
    for (const auto& [square, delay] : c.delays) {
      // Being in the map at all means the square was removed. This stops with a readable message
      // where at() would throw.
      ASSERT_TRUE(delays.count(square)) << c.what << ": " << square.first << "," << square.second << " stays";
      // Delays are sums of float steps, so they are compared with a small tolerance.
      EXPECT_NEAR(delays.at(square), delay, 1e-5) << c.what << ": " << square.first << "," << square.second;
    }
  }
}

// The view's bomb table on the rules alone: each blast's award in the order paid (a chained blast before the
// one that set it off, the line points and the piece's squares last), the board left, the blasts' delays.
TEST(ModelPlay, BombChainsPayEachBlastApart) {
  struct Case {
    const char* what;
    std::vector<std::string> board;
    int kind, row, col;
    // In the second case the walk reaches (0, 3) first, but its blast sets off (0, 2). That one
    // takes (0, 1) and (1, 1) to (1, 3) for 4 points, which leaves (0, 2) and (1, 4), 2 points,
    // for the first bomb.
    std::vector<int> blastAwards;
    int placeAndLines;
    std::vector<std::string> after;
    // In the third case the piece covers (0, 2), yet that square leaves at 0.06 s and not at once:
    // the bomb on (0, 1), one step out, takes it before the middle is cleared.
    std::vector<std::pair<std::pair<int, int>, float>> delays;
  } cases[] = {
      {"a corner bomb takes at most three neighbours",
       {"........", "........", "........", "........", "........", "........", "XXX.....", "BXXXXXX."}, 0, 0, 7,
       {2}, 1 + 10,
       {"........", "........", "........", "........", "........", "........", "..X.....", "........"},
       {{{0, 0}, 0.42f}, {{1, 0}, 0.42f}, {{1, 1}, 0.42f}}},
      {"two bombs side by side score apart and the walk skips what they took",
       {"........", "........", "........", "........", "........", "........", "XXXXXX..", "XXBBXXX."}, 0, 0, 7,
       {4, 2}, 1 + 10,
       {"........", "........", "........", "........", "........", "........", "X....X..", "........"},
       {{{0, 3}, 0.24f}, {{0, 2}, 0.24f}, {{0, 1}, 0.24f}, {{1, 1}, 0.24f}, {{1, 4}, 0.24f}, {{0, 0}, 0.30f}}},
      {"a bomb left of the piece empties part of the middle first",
       {"........", "........", "........", "........", "........", "........", "XX......", "XB.X.XXX"}, 42, 1, 2,
       {5}, 5 + 10,
       {"........", "........", "........", "........", "........", "........", "...XX...", "........"},
       {{{0, 1}, 0.06f}, {{0, 0}, 0.06f}, {{0, 2}, 0.06f}, {{1, 2}, 0.06f}, {{0, 3}, 0}, {{0, 4}, 0}, {{0, 7}, 0.18f}}},
  };
  for (const Case& c : cases) {
    GameState state = stateWith(Mode::Bomb, c.board, {c.kind});
    const Outcome out = play(state, {0, c.row, c.col});
    ASSERT_TRUE(out.placed()) << c.what;
    // The awards sit in an array of which blastCount entries are in use, so just that front part
    // is compared. A chain that paid one total instead of separate awards would fail here.
    EXPECT_EQ(std::vector<int>(out.blastAwards.begin(), out.blastAwards.begin() + out.blastCount), c.blastAwards)
        << c.what;
    // Blast points are left out of this sum, so points moved between a blast and the line award
    // cannot cancel out unnoticed.
    EXPECT_EQ(out.placePoints + out.linePoints, c.placeAndLines) << c.what;
    EXPECT_EQ(boardText(state.board), c.after) << c.what;
    const auto delays = delaysOf(out);
    for (const auto& [square, delay] : c.delays) {
      ASSERT_TRUE(delays.count(square)) << c.what;
      EXPECT_NEAR(delays.at(square), delay, 1e-5) << c.what << ": " << square.first << "," << square.second;
    }
  }
}
