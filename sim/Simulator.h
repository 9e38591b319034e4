// The game's rules without a screen, a clock or a store: a seeded game played move by move, as fast as the
// rules allow, for bots and learning agents. Built on game/model, so the same seed and the same moves give
// the same boards, trays, scores, stars and game over as the real game (tests/sim compares the two).
//
// What a move is: a tray slot and the board square its head lands on, and in survival how many quarter
// turns the rotation power gives the piece first (the power is switched on, the piece turned, and the six
// stars paid when it lands). A turned move is offered only when it changes the piece and the power is paid
// for with stars that have landed. Moves are also numbered as actions: turns x 192 + slot x 64 + square.
//
// Stars: the rules count a star when its square clears, and the power spends only stars that have reached
// the gauge. On the screen they fly there in a second or so, after the move's refill and its game-over test,
// so those two see the move's own stars still in flight. The simulator does the same and lands every star
// at the end of the move: its games are the real game's when the player lets the stars land before the
// next move (tools/agents and the comparison test wait for them).
//
// Not simulated: tutorials, practice undo and the rewarded video (a continue at game over, a video piece
// for a stuck 3 x 3 block): the real game offers it only with ads on, so compare with --no-ads or decline it.
// Survival's stars, which the real game carries from one game into the next, are reset's to give.
#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "game/model/GameState.h"
#include "game/model/Play.h"

namespace sim {

using model::Mask;

constexpr int kSlots = model::kTraySlots;
constexpr int kMaxTurns = 3;
constexpr int kActionsPerTurn = kSlots * model::kSquares;  // 192
constexpr int kActions = (kMaxTurns + 1) * kActionsPerTurn;  // 768; only survival uses the turned ones

struct Move {
  int slot = 0;
  int square = 0;  // 8 row + col of the head square, row 0 at the bottom
  int turns = 0;   // 0..3 quarter turns with the rotation power (survival)

  int action() const { return turns * kActionsPerTurn + slot * model::kSquares + square; }
  static Move fromAction(int action) {
    return {(action % kActionsPerTurn) / model::kSquares, action % model::kSquares, action / kActionsPerTurn};
  }
};

// Legal head squares per slot, as it is and after 1..3 quarter turns.
struct LegalMoves {
  std::array<std::array<Mask, kSlots>, kMaxTurns + 1> heads{};  // [turns][slot]

  bool allows(const Move& move) const;
  bool any() const;
  int count() const;
};

struct StepResult {
  bool legal = false;  // false: the move was refused and nothing changed
  int points = 0;      // what the move scored: its squares, its lines, its blasts
  int lines = 0;
  int starsEarned = 0;
  bool turnPaid = false;
  bool refilled = false;
  bool gameOver = false;
};

class Simulator {
 public:
  Simulator() { reset(model::Mode::Classic, 0); }

  // A new game of `mode`, dealt from a fresh engine seeded with `seed`, as `blockgrid --seed` seeds it.
  // The real game carries survival's stars from one game into the next; `stars` starts a game with some.
  void reset(model::Mode mode, uint32_t seed, int stars = 0);
  // Takes over a position (a bot reading the real game's screen); the dealer's engine is left as it is.
  void load(const model::GameState& state);
  const LegalMoves& legalMoves() const { return legal_; }
  StepResult step(const Move& move);
  const model::GameState& state() const { return state_; }
  bool gameOver() const { return over_; }
  int moves() const { return moves_; }
  // The outcome of the last legal move, in the model's terms (removals in order, lines, blasts).
  const model::Outcome& lastOutcome() const { return outcome_; }
  Simulator clone() const { return *this; }

  // The kind a slot's piece becomes after `turns` quarter turns.
  static int turnedKind(int kind, int turns);

 private:
  void findLegalMoves();

  model::GameState state_;
  std::mt19937 rng_;
  LegalMoves legal_;
  model::Outcome outcome_;
  bool over_ = false;
  int moves_ = 0;
};

}  // namespace sim
