// Policies that play the simulator: uniform random over the legal moves, the greedy pick of
// tools/automation/bot.py, and a search over the orders and placements of the pieces in the tray. They read
// only what a player sees (the board and the tray), so they play the real game the same way.
#pragma once

#include <random>
#include <string>

#include "sim/Simulator.h"

namespace sim {

enum class Agent { Random, Greedy, Search };

// Null for a name that is none of "random", "greedy", "search".
const Agent* agentFromName(const std::string& name);

Move randomMove(const LegalMoves& legal, std::mt19937& rng);
// Most lines, then the lowest top row left, then the lowest piece; a turned move only when nothing fits
// as it is, with the fewest turns.
Move greedyMove(const Simulator& simulator);
// The best first move of any order of the tray's pieces and their placements, scored by the points on the
// way and the board left: empty squares, its ragged edges and holes, and room for the largest pieces.
Move searchMove(const Simulator& simulator);

Move agentMove(Agent agent, const Simulator& simulator, std::mt19937& rng);

// The board heuristic of the search, for an occupancy mask: higher is better.
double boardValue(Mask occupied);

}  // namespace sim
