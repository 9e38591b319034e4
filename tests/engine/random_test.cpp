// The shared random engine: seeding makes a run repeat, and every helper draws from the same engine.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<uint32_t> draws(int count) {
  std::vector<uint32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(eng::randomU32());
  return out;
}
}  // namespace

TEST(Random, TheSameSeedRepeatsTheSameDraws) {
  eng::seedRandom(42);
  auto first = draws(20);
  eng::seedRandom(42);
  EXPECT_EQ(draws(20), first);
  eng::seedRandom(43);
  EXPECT_NE(draws(20), first);
}

TEST(Random, DrawsComeFromTheSharedMersenneTwister) {
  eng::seedRandom(7);
  std::mt19937 reference(7);
  EXPECT_EQ(eng::randomU32(), reference());
  EXPECT_EQ(eng::randomEngine()(), reference());  // the helper and direct use advance one engine
  EXPECT_EQ(eng::randomU32(), reference());
}
