// The one random engine all game code draws from, so a seeded run repeats exactly. Main thread only.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

// Starts from the standard default seed until someone seeds it; whoever owns the run seeds it.
std::mt19937& randomEngine();
void seedRandom(uint32_t seed);
uint32_t randomU32();  // one draw from randomEngine()

// Draws for looks alone (timings of effects): a separate engine, seeded with the shared one, so effects
// never change what the shared engine deals next.
uint32_t looksRandomU32();

}  // namespace eng
