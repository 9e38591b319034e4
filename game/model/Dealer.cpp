// The dealer's rules and the order of its draws.
#include "game/model/Dealer.h"

#include <algorithm>

#include "game/model/Fits.h"
#include "game/model/Pieces.h"

namespace model {

namespace {

constexpr int kTallFiveLine = 12;       // never offered after the first set
constexpr int kSmallCornerFirst = 3;    // the three-square corners 3..6 only come in a first set
constexpr int kSmallCornerLast = 6;
constexpr int kLargeCornerFirst = 14;   // the five-square corners 14..17 wait for 200 points
constexpr int kLargeCornerLast = 17;
constexpr int kLargeCounted = 23;       // counts against the large pieces but is never refused
constexpr int kLargeCornerMinScore = 200;
constexpr int kStarOneIn = 4;
constexpr int kBombOneIn = 7;
constexpr int kBaseCeiling = 19;
constexpr int kTopCeiling = 35;

bool isLargeLimited(int kind) { return kind >= kLargeCornerFirst && kind <= kBigSquareKind; }
bool countsAsLarge(int kind) { return isLargeLimited(kind) || kind == kLargeCounted; }

bool inTray(const GameState& state, int kind) {
  return std::any_of(state.tray.begin(), state.tray.end(), [kind](const Piece& p) { return p.kind == kind; });
}

// Per attempt the marker is drawn before the kind, and a refused kind redraws both.
Piece drawPiece(const GameState& state, std::mt19937& rng, int slot, bool firstIsSingle) {
  for (;;) {
    bool marked = false;
    if (state.mode == Mode::Survival) marked = kStarOneIn * unitFromDraw(rng()) < 1.0f;
    if (state.mode == Mode::Bomb) marked = kBombOneIn * unitFromDraw(rng()) < 1.0f;
    int kind = kindFromDraw(kindCeiling(state.mode, state.score), rng());
    if (slot == 0 && firstIsSingle) kind = kSingleSquareKind;
    if (!mayDeal(state, kind)) continue;
    // A star never rides on the 3 x 3 block, which a video may turn into a video piece.
    if (state.mode == Mode::Survival && kind == kBigSquareKind) marked = false;
    return Piece{kind, drawColour(rng), marked ? state.modeMark() : Mark::None, false};
  }
}

bool drawSet(GameState& state, std::mt19937& rng, bool firstIsSingle) {
  for (int slot = 0; slot < kTraySlots; ++slot) state.tray[slot] = drawPiece(state, rng, slot, firstIsSingle);
  if (!trayPlayability(state.board, state.tray, state.mayTurn()).playable()) return false;
  if (state.refillsOwed > 0) {
    if (!allFit(state.board, state.tray)) return false;
    --state.refillsOwed;
  }
  return true;
}

void recordSet(GameState& state) {
  for (int slot = 0; slot < kTraySlots; ++slot) state.lastSetKinds[slot] = state.tray[slot].kind;
}

}  // namespace

int largePieces(const GameState& state) {
  int count = static_cast<int>(std::count_if(state.lastSetKinds.begin(), state.lastSetKinds.end(), countsAsLarge));
  for (const Piece& piece : state.tray) {
    if (piece.present() && countsAsLarge(piece.kind)) ++count;
  }
  return count;
}

int kindCeiling(Mode mode, int score) {
  const long long threshold = mode == Mode::Classic ? 1000 : 800;
  const long long past = static_cast<long long>(score) - threshold;
  long long kind = kBaseCeiling;
  if (past >= 0) kind = kBaseCeiling + 2 * (past / 200) + 2;
  return static_cast<int>(std::min<long long>(kind, kTopCeiling));
}

float unitFromDraw(uint32_t draw) { return static_cast<float>(draw) * 0x1p-32f; }

int kindFromDraw(int ceiling, uint32_t draw) {
  if (ceiling < 1) return 0;
  const int kind = static_cast<int>(static_cast<float>(ceiling) * unitFromDraw(draw));
  return std::min(kind, ceiling - 1);
}

int drawColour(std::mt19937& rng) {
  // Scaled in double precision so that the largest draw still stays below 8.
  const double unit = static_cast<double>(rng()) * (1.0 / 4294967296.0);
  return static_cast<int>(unit * 7 + 1);
}

int drawFirstSetKind(std::mt19937& rng, int ceiling) {
  int kind = kindFromDraw(ceiling, rng());
  while (kind == kTallFiveLine) kind = kindFromDraw(ceiling, rng());
  return kind;
}

bool mayDeal(const GameState& state, int kind) {
  if (kind == kTallFiveLine) return false;
  if (kind >= kLargeCornerFirst && kind <= kLargeCornerLast && state.score < kLargeCornerMinScore) return false;
  if (kind >= kSmallCornerFirst && kind <= kSmallCornerLast) return false;
  if (isLargeLimited(kind) && largePieces(state) > 0) return false;
  if (kind == kBigSquareKind && inTray(state, kBigSquareKind)) return false;
  return true;
}

void dealFirstSet(GameState& state, std::mt19937& rng) {
  for (int slot = 0; slot < kTraySlots; ++slot) {
    const int kind = drawFirstSetKind(rng, kindCeiling(state.mode, state.score));
    state.tray[slot] = Piece{kind, drawColour(rng), Mark::None, false};
    state.lastSetKinds[slot] = kind;
  }
}

bool refill(GameState& state, std::mt19937& rng, bool firstIsSingle) {
  if (!trayEmpty(state.tray)) return false;
  // A redrawn set starts with the single square, which fits wherever one square is empty, so with any empty
  // square a redraw succeeds sooner or later; a full board never would.
  bool single = firstIsSingle;
  while (!drawSet(state, rng, single)) {
    if (state.board.occupied == ~Mask{0}) break;
    state.tray = Tray{};
    single = true;
  }
  recordSet(state);
  return true;
}

void dealSinglesAfterContinue(GameState& state, std::mt19937& rng) {
  for (int slot = 0; slot < kTraySlots; ++slot) {
    state.tray[slot] = Piece{kSingleSquareKind, drawColour(rng), Mark::None, false};
    state.lastSetKinds[slot] = kSingleSquareKind;
  }
  state.videoUsed = true;
  state.refillsOwed = kRefillsOwedAfterContinue;
}

}  // namespace model
