// The shared Mersenne Twister behind randomEngine().
#include "engine/core/Random.h"

namespace eng {

std::mt19937& randomEngine() {
  static std::mt19937 engine;
  return engine;
}

void seedRandom(uint32_t seed) { randomEngine().seed(seed); }

uint32_t randomU32() { return static_cast<uint32_t>(randomEngine()()); }

}  // namespace eng
