// Whole games played headless through the board and the tray, one per mode and seed, from the first set to
// game over; after every move the board, the score, the stars and the game-over moment are checked against
// an independent model of the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "../rules/RulesFixture.h"
#include "RulesModel.h"
#include "engine/core/Random.h"

namespace rules_model {
inline std::ostream& operator<<(std::ostream& out, const Offset& o) {
  return out << "(" << o.row << ", " << o.col << ")";
}
}  // namespace rules_model

namespace {

using rules_model::Board;
using rules_model::Drop;
using rules_model::Offset;
using rules_model::Outcome;
using rules_model::shapeOf;

// What a seed's game must have gone through besides lines, refills and the mode's markers.
enum Shows : unsigned {
  kNothingMore = 0,
  kChain = 1,   // a bomb set off by another bomb's blast
  kRescue = 2,  // a tray that only a quarter turn kept in play
};

struct GameCase {
  const char* name;
  GAMEMODE mode;
  uint32_t seed;
  int storedStars;  // survival: the stars a previous game left, which the new tray takes over
  unsigned shows;
};
// Test names show the case's name, not its bytes (which hold a pointer and change between runs).
void PrintTo(const GameCase& c, std::ostream* out) { *out << c.name; }

constexpr int kMaxMoves = 2000;
constexpr int kMaxStars = 54;
constexpr int kStarsPerTurn = 6;  // the price of one use of the rotation power

// What the model has counted over a game.
struct Tally {
  int points = 0;
  int lines = 0;
  int blasted = 0;
  int bombs = 0;
  int chains = 0;
  int stars = 0;   // held by the tray: taken over, cleared and landed, less the uses paid
  int starsCleared = 0;
  int turns = 0;
  int rescues = 0;  // times the game went on only because a piece could be turned
  int refills = 0;
};

// The policy's pick: a tray slot, the quarter turns to make first, the kind they give and the head square.
struct Choice {
  bool found = false;
  int slot = -1;
  int turns = 0;
  int kind = 0;
  int row = 0;
  int col = 0;
  int rank = -1;  // higher is better when the policy weighs spots
};

// A square's sprite in one of the seven colours, or greyed at game over; tiles and hints are not blocks.
bool isBlockFrame(const std::string& frame) {
  if (frame == "game_block_gray.png") return true;
  for (int colour = 1; colour <= 7; ++colour) {
    if (frame == Cell::blockFrameName(colour)) return true;
  }
  return false;
}

std::string caseName(const ::testing::TestParamInfo<GameCase>& param) { return param.param.name; }

char markOf(bool occupied, bool star, bool bomb) { return !occupied ? '.' : bomb ? 'B' : star ? 'S' : 'X'; }

}  // namespace

// The game screen's board and tray, played one move at a time as a finger would, with the model alongside.
class WholeGameFixture : public RulesFixture {
 protected:
  static constexpr float kFineStep = 0.05f;
  static constexpr float kCoarseStep = 0.1f;       // where only the end state matters
  static constexpr double kClearDelay = 0.15;      // the board clears 0.1 s after a commit
  static constexpr double kHalfGameOverWait = 0.3;  // the game ends 0.5 s after a clearing move
  static constexpr double kTurnSeconds = 0.15;     // a quarter turn takes 0.1 s
  // The latest removal of a wave, the longest star flight after it, and a new set sliding in and settling.
  static constexpr double kSettle = 2.2;

  void SetUp() override {
    RulesFixture::SetUp();
    registerPlaceholderFrames({"game_block_gray.png", "game_good.png", "game_cool.png", "game_excellent.png",
                               "game_power_1.png", "game_power_bord_circle.png", "game_power_arrow_common.png",
                               "game_power_arrow_light.png", "game_power_effect.png", "game_power_numbg.png",
                               "game_power_circle.png", "game_power_video.png"},
                              eng::Size(80, 80));
  }

  // The game screen as the game builds it, with the tray's first set drawn from the case's seed.
  void buildGame(const GameCase& game) {
    setMode(game.mode);
    survival = game.mode == GAMEMODE_SURVIVAL;
    GameData::getInstance()->setSurvivalStarCount(game.storedStars);
    eng::seedRandom(game.seed);
    layer = GameLayer::createBare();
    scene()->addChild(layer);
    board = GameBoard::create("img/play/play_gamebord.png");
    board->setPosition(kBoardX, kBoardY);
    layer->addChild(board, 1);
    layer->setGameBoard(board);
    tray = TouchBoard::create(eng::Size(720, 280));
    tray->setPosition(0, 40);
    layer->addChild(tray, 101);
    layer->setTouchBoard(tray);
  }

  // Six stars held buy a use of the power. Stars of the move being judged are still flying: they count
  // only once they land.
  bool rotationAvailable(const Tally& tally) const { return survival && tally.stars >= kStarsPerTurn; }

  // The game must go on exactly while this holds for the pieces left in the tray.
  bool modelSaysPlayable(const Board& model, const std::vector<Cell*>& slots, const Tally& tally) const {
    auto fits = [&](const Cell* piece) { return piece && model.fits(shapeOf(piece->getType())); };
    auto fitsTurned = [&](const Cell* piece) { return piece && model.fitsTurned(shapeOf(piece->getType())); };
    if (std::none_of(slots.begin(), slots.end(), [](const Cell* piece) { return piece; })) return true;
    if (std::any_of(slots.begin(), slots.end(), fits)) return true;
    return rotationAvailable(tally) && std::any_of(slots.begin(), slots.end(), fitsTurned);
  }

  // --- the policy ---------------------------------------------------------------------------------------

  // How snugly a drop sits: sides of its squares that touch the edge or a square already there.
  static int contactOf(const Board& model, int kind, int row, int col) {
    const std::vector<Offset>& squares = shapeOf(kind).squares;
    auto own = [&](int r, int c) {
      return std::any_of(squares.begin(), squares.end(),
                         [&](const Offset& o) { return row + o.row == r && col + o.col == c; });
    };
    int contact = 0;
    for (const Offset& o : squares) {
      const int r = row + o.row, c = col + o.col;
      for (const auto& [dr, dc] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        if (own(r + dr, c + dc)) continue;
        contact += !rules_model::Board::onBoard(r + dr, c + dc) || model.at(r + dr, c + dc).occupied;
      }
    }
    return contact;
  }

  // The first legal head square of `kind` scanning rows from the top, or, when weighing, the one that
  // completes most lines and then sits most snugly.
  static Choice spotFor(const Board& model, int kind, bool weigh) {
    Choice best;
    for (int row = rules_model::kSide - 1; row >= 0; --row) {
      for (int col = 0; col < rules_model::kSide; ++col) {
        if (!model.canPlace(shapeOf(kind), row, col)) continue;
        Drop drop;
        drop.kind = kind;
        drop.headRow = row;
        drop.headCol = col;
        const int rank = weigh ? 100 * model.linesCompletedBy(drop) + contactOf(model, kind, row, col) : 0;
        if (!best.found || rank > best.rank) best = Choice{true, -1, 0, kind, row, col, rank};
        if (!weigh) return best;
      }
    }
    return best;
  }

  // Mostly the spot of any piece that completes most lines and sits most snugly, every fifth move the first
  // piece's first spot. Pieces are turned when nothing fits unturned, and now and then while the rotation
  // power can be used.
  Choice choose(const Board& model, int move, const Tally& tally) const {
    const bool weigh = move % 5 != 0;
    if (move % 4 == 3 && rotationAvailable(tally)) {
      const Choice turned = chooseTurned(model);
      if (turned.found) return turned;
    }
    const std::vector<Cell*>& slots = tray->getNextCellsVec();
    Choice best;
    for (size_t slot = 0; slot < slots.size(); ++slot) {
      if (!slots[slot]) continue;
      Choice spot = spotFor(model, slots[slot]->getType(), weigh);
      spot.slot = static_cast<int>(slot);
      if (spot.found && !weigh) return spot;
      if (spot.found && (!best.found || spot.rank > best.rank)) best = spot;
    }
    if (best.found || !rotationAvailable(tally)) return best;
    return chooseTurned(model);
  }

  // The first piece that has a legal spot after one, two or three quarter turns, with the fewest turns.
  Choice chooseTurned(const Board& model) const {
    const std::vector<Cell*>& slots = tray->getNextCellsVec();
    for (size_t slot = 0; slot < slots.size(); ++slot) {
      if (!slots[slot]) continue;
      const int kind = slots[slot]->getType();
      int turnedKind = kind;
      for (int turns = 1; turns <= 3; ++turns) {
        turnedKind = shapeOf(turnedKind).rotatesTo;
        if (turnedKind == kind) break;
        Choice spot = spotFor(model, turnedKind, false);
        if (!spot.found) continue;
        spot.slot = static_cast<int>(slot);
        spot.turns = turns;
        return spot;
      }
    }
    return Choice{};
  }

  // --- one move as the tray makes it ----------------------------------------------------------------------

  // The model's view of a tray piece dropped with its head on the chosen square.
  static Drop dropFor(const Cell* piece, const Choice& choice) {
    Drop drop;
    drop.kind = piece->getType();
    drop.headRow = choice.row;
    drop.headCol = choice.col;
    drop.colour = piece->getFileNum();
    for (const Pos& gird : piece->getGirds()) {
      if (!gird.girdSprite) continue;
      const bool star = gird.girdSprite->getChildByName("star") != nullptr;
      const bool bomb = gird.girdSprite->getChildByName("bomb") != nullptr;
      if (!star && !bomb) continue;
      drop.hasMarker = true;
      drop.marker = {gird.row, gird.col};
      drop.star = star;
      drop.bomb = bomb;
    }
    return drop;
  }

  static std::set<Offset> squaresOf(const Cell* piece) {
    std::set<Offset> squares;
    for (const Pos& gird : piece->getGirds()) squares.insert({gird.row, gird.col});
    return squares;
  }

  // Varies where inside the target square the head's centre is held, so the drop has to snap.
  static eng::Vec2 nudgeFor(int move) {
    return eng::Vec2(static_cast<float>((move * 7) % 61 - 30), static_cast<float>((move * 13) % 61 - 30));
  }

  // The player taps the rotate button, then the piece, once per quarter turn.
  void turnPiece(Cell* piece, const Choice& choice) {
    tray->rotate_callBack(nullptr);
    ASSERT_TRUE(tray->getIsRotating()) << "the power is on with " << tray->getStarCount() << " stars";
    for (int i = 0; i < choice.turns; ++i) {
      piece->rotateGird(false);
      step(kTurnSeconds, kFineStep);
    }
    ASSERT_EQ(piece->getType(), choice.kind) << "quarter turns follow the kind's rotation cycle";
  }

  void expectPreviewOf(const Drop& drop, const Board& model) const {
    const std::vector<Offset> inLines = model.squaresInLinesCompletedBy(drop);
    std::set<Offset> highlighted;
    for (const auto& [square, colour] : board->getHighlightRecord()) highlighted.insert({square.first, square.second});
    EXPECT_EQ(highlighted, std::set<Offset>(inLines.begin(), inLines.end()))
        << "the preview recolours the squares of the lines the drop completes";

    std::set<Offset> target, shown;
    for (const Offset& o : shapeOf(drop.kind).squares) target.insert({drop.headRow + o.row, drop.headCol + o.col});
    for (const eng::Sprite* preview : board->getPreviewSprites()) {
      if (!preview->isVisible()) continue;
      const Pos at = board->getRowColByPosition(preview->getPosition());
      shown.insert({at.row, at.col});
      EXPECT_LT(preview->getPosition().distance(board->getPositionByRowCol(at.row, at.col)), 0.01f)
          << "a preview square snaps to its square's centre";
    }
    EXPECT_EQ(shown, target) << "the preview shows the squares the piece will take";
  }

  // Lift, drag over the spot with a preview, drop, and empty the slot, as the tray does with a finger.
  void dropAsTheTrayDoes(const Choice& choice, const Board& model, int move, Drop& drop) {
    Cell* piece = tray->getNextCellsVec()[static_cast<size_t>(choice.slot)];
    if (choice.turns > 0) {
      ASSERT_NO_FATAL_FAILURE(turnPiece(piece, choice));
    }
    const std::vector<Offset>& modelSquares = shapeOf(piece->getType()).squares;
    ASSERT_EQ(squaresOf(piece), std::set<Offset>(modelSquares.begin(), modelSquares.end()))
        << "kind " << piece->getType() << " has the squares of its picture";
    drop = dropFor(piece, choice);

    piece->setScale(1.0f);
    piece->setGridScale(0.9f, 0);
    board->showHint(piece);
    holdOver(piece, choice.row, choice.col, nudgeFor(move));
    board->preAddCell(piece);
    expectPreviewOf(drop, model);
    ASSERT_TRUE(board->addCell(piece)) << "kind " << drop.kind << " with its head on (" << choice.row << ", "
                                       << choice.col << ")\n" << boardsText(model);
    piece->setGridScale(1.0f, 0.2f);
    tray->removeCellFromSlot(choice.slot);
    if (survival) tray->endRotate();
    board->hideHint();
  }

  // --- checks -------------------------------------------------------------------------------------------

  std::string boardsText(const Board& model) const {
    std::string text = "game      model\n";
    for (int row = rules_model::kSide - 1; row >= 0; --row) {
      for (int col = 0; col < rules_model::kSide; ++col) {
        const eng::Sprite* gird = board->getGirdAt(row, col);
        text += markOf(gird, gird && gird->getChildByName("star"), gird && gird->getChildByName("bomb"));
      }
      text += "  ";
      for (int col = 0; col < rules_model::kSide; ++col) {
        const rules_model::Square& s = model.at(row, col);
        text += markOf(s.occupied, s.star, s.bomb);
      }
      text += '\n';
    }
    return text;
  }

  // One square against the model: its sprite, colour, markers, place and size.
  void compareSquare(int row, int col, const Board& model, bool greyed, std::vector<std::string>& faults) const {
    const rules_model::Square& expected = model.at(row, col);
    const eng::Sprite* gird = board->getGirdAt(row, col);
    const std::string where = "(" + std::to_string(row) + ", " + std::to_string(col) + ") ";
    if (!gird) {
      if (expected.occupied) faults.push_back(where + "is empty but the model has a square there");
      return;
    }
    if (!expected.occupied) faults.push_back(where + "holds a square the model has cleared");
    if (gird->getParent() != board) faults.push_back(where + "holds a sprite that is not the board's child");
    if (!expected.occupied) return;
    if (gird->getTag() != expected.colour) faults.push_back(where + "has colour " + std::to_string(gird->getTag()));
    if (!greyed && gird->getSpriteFrameName() != Cell::blockFrameName(expected.colour)) {
      faults.push_back(where + "shows " + gird->getSpriteFrameName());
    }
    if ((gird->getChildByName("star") != nullptr) != expected.star) faults.push_back(where + "star differs");
    if ((gird->getChildByName("bomb") != nullptr) != expected.bomb) faults.push_back(where + "bomb differs");
    if (gird->getPosition().distance(board->getPositionByRowCol(row, col)) > 0.01f) {
      faults.push_back(where + "is off its square's centre");
    }
    if (std::abs(gird->getScale() - 1.0f) > 1e-4f) faults.push_back(where + "is not back to full size");
  }

  // The grid agrees with the model square by square, and the board's block sprites are exactly the grid's.
  ::testing::AssertionResult boardAgrees(const Board& model, bool greyed) const {
    std::vector<std::string> faults;
    std::set<const eng::Node*> inGrid;
    for (int row = 0; row < rules_model::kSide; ++row) {
      for (int col = 0; col < rules_model::kSide; ++col) {
        compareSquare(row, col, model, greyed, faults);
        if (const eng::Sprite* gird = board->getGirdAt(row, col)) inGrid.insert(gird);
      }
    }
    int blocks = 0;
    for (const eng::Node* child : board->getChildren()) {
      const auto* sprite = dynamic_cast<const eng::Sprite*>(child);
      if (!sprite || !isBlockFrame(sprite->getSpriteFrameName())) continue;
      ++blocks;
      if (!inGrid.count(child)) faults.push_back("a block sprite on the board belongs to no square");
    }
    if (blocks != model.occupiedCount()) {
      faults.push_back(std::to_string(blocks) + " block sprites on the board, the model has " +
                       std::to_string(model.occupiedCount()) + " squares");
    }
    if (faults.empty()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    for (const std::string& fault : faults) failure << fault << '\n';
    return failure << boardsText(model);
  }

  // The tray holds exactly its slots' pieces, and every flown star has landed.
  ::testing::AssertionResult trayIsTidy() const {
    const std::vector<Cell*>& slots = tray->getNextCellsVec();
    const long pieces = std::count_if(slots.begin(), slots.end(), [](const Cell* piece) { return piece; });
    long cells = 0, stars = 0;
    for (const eng::Node* child : tray->getChildren()) {
      cells += dynamic_cast<const Cell*>(child) != nullptr;
      stars += child->getName() == "star";
    }
    if (cells == pieces && stars == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << cells << " pieces in the tray for " << pieces << " filled slots, "
                                         << stars << " stars still flying";
  }

  // A piece is greyed exactly when it fits nowhere unturned.
  void expectGreying(const Board& model) const {
    for (const Cell* piece : tray->getNextCellsVec()) {
      if (!piece) continue;
      EXPECT_EQ(piece->isGray(), !model.fits(shapeOf(piece->getType()))) << "kind " << piece->getType();
    }
  }

  // --- the loop -----------------------------------------------------------------------------------------

  void countOutcome(const Outcome& outcome, Tally& tally) const {
    tally.points += outcome.points;
    tally.lines += outcome.lines;
    tally.blasted += outcome.blasted;
    tally.bombs += outcome.bombsExploded;
    tally.chains += outcome.chainedBlasts;
    tally.starsCleared += outcome.starsCleared;
    tally.stars = std::min(kMaxStars, tally.stars + outcome.starsCleared);
  }

  // After the clear: a refill when the tray is empty, else the game ends exactly when the model says so,
  // at once after a move that cleared nothing and half a second after one that cleared lines.
  void expectWhatComesNext(const Board& model, const std::vector<Cell*>& left, const Outcome& outcome,
                           Tally& tally, bool& over) {
    auto fitsUnturned = [&](const std::vector<Cell*>& pieces) {
      return std::any_of(pieces.begin(), pieces.end(),
                         [&](const Cell* piece) { return piece && model.fits(shapeOf(piece->getType())); });
    };
    const bool refillDue = std::none_of(left.begin(), left.end(), [](const Cell* piece) { return piece; });
    over = !refillDue && !modelSaysPlayable(model, left, tally);
    if (!refillDue && !over && !fitsUnturned(left)) ++tally.rescues;
    step(kClearDelay, kFineStep);
    const std::vector<Cell*>& slots = tray->getNextCellsVec();
    if (refillDue) {
      ++tally.refills;
      ASSERT_TRUE(std::all_of(slots.begin(), slots.end(), [](const Cell* piece) { return piece; }))
          << "an emptied tray is refilled";
      ASSERT_TRUE(modelSaysPlayable(model, slots, tally)) << "a new set has a piece that fits\n" << boardsText(model);
      if (!fitsUnturned(slots)) ++tally.rescues;
    } else {
      ASSERT_EQ(slots, left) << "no refill while pieces are left";
    }
    const bool overAtOnce = over && outcome.lines == 0;
    ASSERT_EQ(layer->getGameOverCount(), overAtOnce ? 1 : 0)
        << (over ? "the model finds no piece that fits" : "the model finds a piece that fits") << "\n"
        << boardsText(model);
    if (!over || overAtOnce) return;
    step(kHalfGameOverWait, kFineStep);
    ASSERT_EQ(layer->getGameOverCount(), 0) << "the clearing is seen before the game ends";
    step(kHalfGameOverWait, kFineStep);
    ASSERT_EQ(layer->getGameOverCount(), 1) << "the game ends half a second after the clear";
  }

  void playMove(int move, Board& model, Tally& tally, bool& over) {
    ASSERT_FALSE(tray->getIsBusy()) << "the last set has settled";
    const Choice choice = choose(model, move, tally);
    ASSERT_TRUE(choice.found) << "the game goes on, but no tray piece can be placed, even turned\n"
                              << boardsText(model);
    Drop drop;
    ASSERT_NO_FATAL_FAILURE(dropAsTheTrayDoes(choice, model, move, drop));
    tally.turns += choice.turns;
    // The power is paid for as the piece lands; the stars this move clears land later.
    if (choice.turns > 0) tally.stars = std::max(0, tally.stars - kStarsPerTurn);
    const Outcome outcome = model.play(drop);
    const std::vector<Cell*> left = tray->getNextCellsVec();
    ASSERT_NO_FATAL_FAILURE(expectWhatComesNext(model, left, outcome, tally, over));
    countOutcome(outcome, tally);

    step(kSettle, kCoarseStep);
    ASSERT_TRUE(boardAgrees(model, over));
    ASSERT_EQ(score(), tally.points) << "squares, 5 a (a + 1) per move and one per blasted square";
    ASSERT_EQ(tray->getStarCount(), tally.stars) << "stars counted on arrival";
    ASSERT_TRUE(trayIsTidy());
    expectGreying(model);
  }

  // Replaces the tray's pieces with fresh ones of these kinds in their slots.
  void setTrayKinds(const std::vector<int>& kinds) {
    std::vector<Cell*>& slots = tray->getNextCellsVec();
    const std::vector<eng::Vec2> homes = tray->getNextCellsVecPos();
    for (size_t slot = 0; slot < slots.size(); ++slot) {
      tray->removeCellFromSlot(static_cast<int>(slot));
      if (slot >= kinds.size()) continue;
      Cell* piece = Cell::create(kinds[slot], 3, false, false);
      piece->setPosition(homes[slot]);
      piece->setScale(tray->getCellScale());
      piece->setTag(static_cast<int>(slot));
      tray->addChild(piece);
      tray->setSlotPiece(static_cast<int>(slot), piece);
    }
  }

  bool survival = false;
};

class WholeGameTest : public WholeGameFixture, public ::testing::WithParamInterface<GameCase> {};

TEST_P(WholeGameTest, PlaysFromTheFirstSetToGameOverAsTheRulesSay) {
  const GameCase& game = GetParam();
  buildGame(game);
  Board model;
  Tally tally;
  tally.stars = survival ? std::min(kMaxStars, game.storedStars) : 0;
  ASSERT_TRUE(boardAgrees(model, false));
  bool over = false;
  int moves = 0;
  for (; moves < kMaxMoves && !over; ++moves) {
    SCOPED_TRACE("move " + std::to_string(moves));
    ASSERT_NO_FATAL_FAILURE(playMove(moves, model, tally, over));
  }
  ASSERT_TRUE(over) << "the game has not ended after " << kMaxMoves << " moves";
  EXPECT_TRUE(layer->getIsGameOver());
  step(kSettle, kCoarseStep);
  EXPECT_EQ(layer->getGameOverCount(), 1) << "the game ends once";

  // A seed is only worth its row when the mode's own rules came into play.
  EXPECT_GT(tally.lines, 0);
  EXPECT_GT(tally.refills, 0);
  if (game.mode == GAMEMODE_BOMB) {
    EXPECT_GT(tally.blasted, 0);
  }
  if (game.mode == GAMEMODE_SURVIVAL) {
    EXPECT_GT(tally.starsCleared, 0);
    EXPECT_GT(tally.turns, 0);
  }
  if (game.shows & kChain) {
    EXPECT_GT(tally.chains, 0);
  }
  if (game.shows & kRescue) {
    EXPECT_GT(tally.rescues, 0);
  }
  // What the game went through, in the test report, for choosing seeds.
  RecordProperty("moves", moves);
  RecordProperty("score", tally.points);
  RecordProperty("lines", tally.lines);
  RecordProperty("blasted", tally.blasted);
  RecordProperty("chains", tally.chains);
  RecordProperty("stars", tally.starsCleared);
  RecordProperty("turns", tally.turns);
  RecordProperty("rescues", tally.rescues);
}

// A seed is worth its row only while the game it plays still shows what the row says; when a change to the
// game moves the random draws, pick seeds that do.
INSTANTIATE_TEST_SUITE_P(Modes, WholeGameTest,
                         ::testing::Values(GameCase{"classic_a", GAMEMODE_CLASSIC, 1000, 0, kNothingMore},
                                           GameCase{"classic_b", GAMEMODE_CLASSIC, 1012, 0, kNothingMore},
                                           GameCase{"classic_c", GAMEMODE_CLASSIC, 1021, 0, kNothingMore},
                                           GameCase{"survival_a", GAMEMODE_SURVIVAL, 1286, 0, kNothingMore},
                                           GameCase{"survival_b", GAMEMODE_SURVIVAL, 1292, 0, kNothingMore},
                                           GameCase{"survival_stored_stars", GAMEMODE_SURVIVAL, 1079, 54, kRescue},
                                           GameCase{"bomb_a", GAMEMODE_BOMB, 1002, 0, kChain},
                                           GameCase{"bomb_b", GAMEMODE_BOMB, 1011, 0, kChain},
                                           GameCase{"bomb_c", GAMEMODE_BOMB, 1014, 0, kChain}),
                         caseName);

// A restored tray may hold a kind the generator never offers. Here the room left takes the long T only turned
// a quarter, and the long T does not turn: six stars cannot help, so the game is over once the single square
// is down, and no hint points at a placement the player cannot reach.
TEST_F(WholeGameFixture, TurningCannotSaveAGameWhosePiecesDoNotTurn) {
  buildGame(GameCase{"stuck", GAMEMODE_SURVIVAL, 1, kStarsPerTurn, kNothingMore});
  const std::set<Offset> room = {{4, 2}, {4, 3}, {4, 4}, {3, 4}, {5, 4},  // the long T turned
                                 {0, 0}, {1, 6}, {2, 1}, {6, 7}, {7, 5},  // single holes keep every line open
                                 {7, 2}};                                 // where the single square goes
  Board model;
  for (int row = 0; row < rules_model::kSide; ++row) {
    for (int col = 0; col < rules_model::kSide; ++col) {
      if (room.count({row, col})) continue;
      ASSERT_NE(board->addGirdAt(row, col, 1), nullptr);
      model.put(row, col, 1);
    }
  }
  setTrayKinds({0, 35});
  Tally tally;
  tally.stars = kStarsPerTurn;
  bool over = false;
  ASSERT_NO_FATAL_FAILURE(playMove(0, model, tally, over));
  EXPECT_TRUE(over);
  EXPECT_EQ(tray->getStarCount(), kStarsPerTurn) << "no use was paid";
  for (const eng::Sprite* hint : board->getHintSprites()) {
    EXPECT_FALSE(hint->isVisible()) << "no hint for a turn that cannot be made";
  }
}
