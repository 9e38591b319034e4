// sim_trace --mode M --seed S [--games N] [--policy random|greedy|search] [--policy-seed P] [--stars K]
//           [--moves LIMIT]
// Plays N games (game i from seed S + i) with one of the agents (sim/Agents.h) and prints one JSON line
// per game start and per move: the move and the state after it. Survival games start with K stars; a game
// stops after LIMIT moves (the search plays long games, past the scores where the dealer's kinds widen).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "game/model/GameState.h"
#include "sim/Agents.h"
#include "sim/Simulator.h"

namespace {

const char* markName(model::Mark mark) {
  return mark == model::Mark::Star ? "star" : mark == model::Mark::Bomb ? "bomb" : "none";
}

void printState(const sim::Simulator& simulator) {
  const model::GameState& s = simulator.state();
  std::printf("\"board\":[");
  for (int row = 0; row < model::kSide; ++row) {
    std::printf("%s[", row ? "," : "");
    for (int col = 0; col < model::kSide; ++col) std::printf("%s%d", col ? "," : "", s.board.colourAt(row, col));
    std::printf("]");
  }
  std::printf("],\"marks\":[");
  for (int row = 0; row < model::kSide; ++row) {
    std::printf("%s[", row ? "," : "");
    for (int col = 0; col < model::kSide; ++col) std::printf("%s%d", col ? "," : "", static_cast<int>(s.board.markAt(row, col)));
    std::printf("]");
  }
  std::printf("],\"tray\":[");
  for (int slot = 0; slot < model::kTraySlots; ++slot) {
    const model::Piece& piece = s.tray[static_cast<std::size_t>(slot)];
    if (!piece.present()) {
      std::printf("%snull", slot ? "," : "");
    } else {
      std::printf("%s{\"kind\":%d,\"colour\":%d,\"mark\":\"%s\"}", slot ? "," : "", piece.kind, piece.colour,
                  markName(piece.mark));
    }
  }
  std::printf("],\"score\":%d,\"stars\":%d,\"gameOver\":%s", s.score, s.stars, simulator.gameOver() ? "true" : "false");
}

}  // namespace

int main(int argc, char** argv) {
  std::string modeName = "classic", policy = "random";
  long seed = 1, games = 1, policySeed = 1, stars = 0, limit = -1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--mode") modeName = argv[i + 1];
    else if (flag == "--seed") seed = std::atol(argv[i + 1]);
    else if (flag == "--games") games = std::atol(argv[i + 1]);
    else if (flag == "--policy") policy = argv[i + 1];
    else if (flag == "--policy-seed") policySeed = std::atol(argv[i + 1]);
    else if (flag == "--stars") stars = std::atol(argv[i + 1]);
    else if (flag == "--moves") limit = std::atol(argv[i + 1]);
    else {
      std::fprintf(stderr, "sim_trace: unknown flag %s\n", argv[i]);
      return 2;
    }
  }
  const auto mode = model::modeFromName(modeName);
  const sim::Agent* agent = sim::agentFromName(policy);
  if (!mode || !agent) {
    std::fprintf(stderr, "sim_trace: --mode classic|survival|bomb, --policy random|greedy|search\n");
    return 2;
  }
  sim::Simulator simulator;
  for (long game = 0; game < games; ++game) {
    const uint32_t gameSeed = static_cast<uint32_t>(seed + game);
    std::mt19937 rng(static_cast<uint32_t>(policySeed + game));
    simulator.reset(*mode, gameSeed, static_cast<int>(stars));
    std::printf("{\"game\":%ld,\"seed\":%u,", game, gameSeed);
    printState(simulator);
    std::printf("}\n");
    while (!simulator.gameOver() && simulator.moves() != limit) {
      const sim::Move move = sim::agentMove(*agent, simulator, rng);
      const sim::StepResult result = simulator.step(move);
      std::printf("{\"move\":{\"slot\":%d,\"row\":%d,\"col\":%d,\"turns\":%d},\"starsEarned\":%d,", move.slot,
                  move.square / 8, move.square % 8, move.turns, result.starsEarned);
      printState(simulator);
      std::printf("}\n");
    }
  }
  return 0;
}
