// The shared Mersenne Twister behind randomEngine().
#include "engine/core/Random.h"

namespace eng {

// Keeps two separate engines, each built on first use, and reseeds both from one number.
std::mt19937& randomEngine() {
  static std::mt19937 engine;
  return engine;
}

namespace {
std::mt19937& looksEngine() {
  static std::mt19937 engine;
  return engine;
}
}  // namespace

void seedRandom(uint32_t seed) {
  randomEngine().seed(seed);
  // The XOR gives the second engine a different seed, so the two sequences do not run alike.
  looksEngine().seed(seed ^ 0x9e3779b9u);
}

uint32_t randomU32() { return static_cast<uint32_t>(randomEngine()()); }

uint32_t looksRandomU32() { return static_cast<uint32_t>(looksEngine()()); }

}  // namespace eng
