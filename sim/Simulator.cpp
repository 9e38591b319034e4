// One move of the real game in the order its screen runs it: the power switched on and the piece turned,
// the drop played, then the game-over test of the pieces left or the refill of an empty tray, and last the
// stars landing on the gauge.
#include "sim/Simulator.h"

#include <algorithm>
#include <bit>

#include "game/model/Dealer.h"
#include "game/model/Fits.h"
#include "game/model/Pieces.h"
#include "sim/FitMasks.h"

namespace sim {

bool LegalMoves::allows(const Move& move) const {
  if (move.slot < 0 || move.slot >= kSlots || move.square < 0 || move.square >= model::kSquares) return false;
  if (move.turns < 0 || move.turns > kMaxTurns) return false;
  return (heads[static_cast<std::size_t>(move.turns)][static_cast<std::size_t>(move.slot)] >> move.square) & 1u;
}

bool LegalMoves::any() const {
  for (const auto& slots : heads) {
    for (Mask mask : slots) {
      if (mask) return true;
    }
  }
  return false;
}

int LegalMoves::count() const {
  int total = 0;
  for (const auto& slots : heads) {
    for (Mask mask : slots) total += std::popcount(mask);
  }
  return total;
}

int Simulator::turnedKind(int kind, int turns) {
  for (int i = 0; i < turns; ++i) kind = model::turnedKind(kind);
  return kind;
}

void Simulator::reset(model::Mode mode, uint32_t seed, int stars) {
  state_ = model::GameState{};
  state_.mode = mode;
  if (mode == model::Mode::Survival) state_.stars = std::clamp(stars, 0, model::kMaxStars);
  rng_.seed(seed);
  model::dealFirstSet(state_, rng_);
  over_ = false;
  moves_ = 0;
  findLegalMoves();
}

void Simulator::load(const model::GameState& state) {
  state_ = state;
  over_ = !model::trayPlayability(state_.board, state_.tray, state_.mayTurn()).playable();
  moves_ = 0;
  findLegalMoves();
  if (!legal_.any()) over_ = true;
}

// A piece the screen greys (it fits nowhere by the game's rule) cannot be picked up, turned or not; a turn
// that gives the piece back its own kind would only spend stars.
void Simulator::findLegalMoves() {
  legal_ = LegalMoves{};
  if (over_) return;
  const Mask occupied = state_.board.occupied;
  const EmptyRuns runs = emptyRuns(occupied);
  const bool mayTurn = state_.canTurn() && !state_.videoPieces;
  for (int slot = 0; slot < kSlots; ++slot) {
    const model::Piece& piece = state_.tray[static_cast<std::size_t>(slot)];
    if (!piece.present()) continue;
    legal_.heads[0][static_cast<std::size_t>(slot)] = playableHeads(piece.kind, occupied, runs);
    if (!mayTurn || !model::kindTurns(piece.kind)) continue;
    int kind = piece.kind;
    for (int turns = 1; turns <= kMaxTurns; ++turns) {
      kind = model::turnedKind(kind);
      if (kind == piece.kind) break;
      legal_.heads[static_cast<std::size_t>(turns)][static_cast<std::size_t>(slot)] = playableHeads(kind, occupied, runs);
    }
  }
}

StepResult Simulator::step(const Move& move) {
  StepResult result;
  if (!legal_.allows(move)) return result;
  result.legal = true;
  if (move.turns > 0) {
    model::switchTurningOn(state_);
    for (int i = 0; i < move.turns; ++i) model::turnPiece(state_, move.slot);
  }
  outcome_ = model::play(state_, {move.slot, move.square / model::kSide, move.square % model::kSide});
  ++moves_;
  result.points = outcome_.points();
  result.lines = outcome_.lineCount;
  result.starsEarned = outcome_.starsEarned;
  result.turnPaid = outcome_.turnPaid;

  if (model::trayEmpty(state_.tray)) {
    model::refill(state_, rng_);
    result.refilled = true;
  }
  // The screen tests the tray before it refills it; a refilled tray always has a piece that fits.
  over_ = !model::trayPlayability(state_.board, state_.tray, state_.mayTurn()).playable();
  model::landStars(state_, state_.starsInFlight);
  findLegalMoves();
  // A tray the rules call playable always offers a move; should one ever not, the game cannot go on.
  if (!legal_.any()) over_ = true;
  result.gameOver = over_;
  return result;
}

}  // namespace sim
