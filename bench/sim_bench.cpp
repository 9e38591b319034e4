// The simulator's speed, as ratios and counts measured in one run (bench/run.sh prints the budgets):
// - random play: whole games with a uniform random policy over the legal moves, dealing and the playability
//   tests included, moves per second on one core;
// - against the test suite's plain rules model (tests/game/e2e/RulesModel.h): one recorded move sequence
//   replayed by both, each computing the legal heads of the three tray pieces and playing the move, with
//   dealing left out; timed in turns, PAIRS pairs, the median of the pair ratios;
// - heap allocations during the simulator's moves (none).
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "game/e2e/RulesModel.h"
#include "game/model/Pieces.h"
#include "sim/Agents.h"
#include "sim/FitMasks.h"
#include "sim/Simulator.h"

namespace {

// Counted on the benchmark's one thread.
long allocations = 0;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One recorded move: the tray the move chose from and the move itself.
struct Recorded {
  std::array<int, 3> kinds;
  std::array<int, 3> colours;
  std::array<model::Mark, 3> marks;
  sim::Move move;
  bool startsGame;
  model::Mode mode;
  uint32_t seed;
};

std::vector<Recorded> record(int games) {
  std::vector<Recorded> moves;
  sim::Simulator simulator;
  std::mt19937 rng(7);
  for (int game = 0; game < games; ++game) {
    const model::Mode mode = static_cast<model::Mode>(game % 3);
    simulator.reset(mode, static_cast<uint32_t>(game));
    bool first = true;
    while (!simulator.gameOver()) {
      Recorded r{};
      for (int slot = 0; slot < 3; ++slot) {
        const model::Piece& piece = simulator.state().tray[static_cast<std::size_t>(slot)];
        r.kinds[static_cast<std::size_t>(slot)] = piece.kind;
        r.colours[static_cast<std::size_t>(slot)] = piece.colour;
        r.marks[static_cast<std::size_t>(slot)] = piece.mark;
      }
      sim::Move move = sim::randomMove(simulator.legalMoves(), rng);
      // The plain model has no rotation power: keep to unturned moves.
      if (move.turns) {
        const sim::LegalMoves& legal = simulator.legalMoves();
        bool found = false;
        for (int slot = 0; slot < 3 && !found; ++slot) {
          if (legal.heads[0][static_cast<std::size_t>(slot)]) {
            move = {slot, std::countr_zero(legal.heads[0][static_cast<std::size_t>(slot)]), 0};
            found = true;
          }
        }
        if (!found) break;
      }
      r.move = move;
      r.startsGame = first;
      r.mode = mode;
      r.seed = static_cast<uint32_t>(game);
      first = false;
      moves.push_back(r);
      simulator.step(move);
    }
  }
  return moves;
}

// The simulator's part: the tray is set as recorded (no dealing), the legal heads found, the move played.
long replaySimulator(const std::vector<Recorded>& moves) {
  model::GameState state;
  long checksum = 0;
  for (const Recorded& r : moves) {
    if (r.startsGame) {
      state = model::GameState{};
      state.mode = r.mode;
    }
    for (int slot = 0; slot < 3; ++slot) {
      state.tray[static_cast<std::size_t>(slot)] = model::Piece{r.kinds[static_cast<std::size_t>(slot)],
                                                                r.colours[static_cast<std::size_t>(slot)],
                                                                r.marks[static_cast<std::size_t>(slot)], false};
    }
    const sim::EmptyRuns runs = sim::emptyRuns(state.board.occupied);
    for (int slot = 0; slot < 3; ++slot) {
      const int kind = r.kinds[static_cast<std::size_t>(slot)];
      if (kind >= 0) checksum ^= static_cast<long>(sim::playableHeads(kind, state.board.occupied, runs));
    }
    const model::Outcome outcome = model::play(state, {r.move.slot, r.move.square / 8, r.move.square % 8});
    checksum += outcome.points();
  }
  return checksum;
}

long replayRulesModel(const std::vector<Recorded>& moves) {
  rules_model::Board board;
  long checksum = 0;
  for (const Recorded& r : moves) {
    if (r.startsGame) board = rules_model::Board{};
    for (int slot = 0; slot < 3; ++slot) {
      const int kind = r.kinds[static_cast<std::size_t>(slot)];
      if (kind < 0) continue;
      const rules_model::Shape& shape = rules_model::shapeOf(kind);
      if (!board.fits(shape)) continue;
      long heads = 0;
      for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) heads |= static_cast<long>(board.canPlace(shape, row, col)) << (8 * row + col);
      }
      checksum ^= heads;
    }
    const int kind = r.kinds[static_cast<std::size_t>(r.move.slot)];
    const model::PieceKind& info = *model::findPieceKind(kind);
    rules_model::Drop drop;
    drop.kind = kind;
    drop.headRow = r.move.square / 8;
    drop.headCol = r.move.square % 8;
    drop.colour = r.colours[static_cast<std::size_t>(r.move.slot)];
    const model::Mark mark = r.marks[static_cast<std::size_t>(r.move.slot)];
    drop.hasMarker = mark != model::Mark::None;
    drop.marker = {info.squares[static_cast<std::size_t>(info.carrier)].row, info.squares[static_cast<std::size_t>(info.carrier)].col};
    drop.star = mark == model::Mark::Star;
    drop.bomb = mark == model::Mark::Bomb;
    checksum += board.play(drop).points;
  }
  return checksum;
}

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  const double randomSeconds = argc > 2 ? std::atof(argv[2]) : 2.0;

  // Random play, dealing included, single thread.
  sim::Simulator simulator;
  std::mt19937 rng(1);
  long moves = 0, games = 0;
  long allocated = 0;
  const auto start = Clock::now();
  while (secondsSince(start) < randomSeconds) {
    for (int i = 0; i < 100; ++i, ++games) {
      simulator.reset(static_cast<model::Mode>(games % 3), static_cast<uint32_t>(games));
      const long before = allocations;
      while (!simulator.gameOver()) {
        simulator.step(sim::randomMove(simulator.legalMoves(), rng));
        ++moves;
      }
      allocated += allocations - before;
    }
  }
  const double played = secondsSince(start);
  std::printf("random moves=%ld games=%ld seconds=%.3f moves_per_s=%.0f allocations=%ld\n", moves, games, played,
              static_cast<double>(moves) / played, allocated);

  const std::vector<Recorded> recorded = record(300);
  std::vector<double> ratios;
  long check = 0;
  for (int pair = 0; pair < pairs; ++pair) {
    auto t0 = Clock::now();
    check += replaySimulator(recorded);
    const double simSeconds = secondsSince(t0);
    t0 = Clock::now();
    check += replayRulesModel(recorded);
    const double modelSeconds = secondsSince(t0);
    ratios.push_back(modelSeconds / simSeconds);
    std::printf("pair %d sim_moves_per_s=%.0f rules_model_moves_per_s=%.0f ratio=%.2f\n", pair,
                static_cast<double>(recorded.size()) / simSeconds, static_cast<double>(recorded.size()) / modelSeconds,
                ratios.back());
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("versus_rules_model moves=%zu ratio_median=%.2f ratio_min=%.2f ratio_max=%.2f check=%ld\n", recorded.size(),
              ratios[ratios.size() / 2], ratios.front(), ratios.back(), check);
  return 0;
}
