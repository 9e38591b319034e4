// XOR scramble with the trailing tag; both directions, so the preview and tests read what the game reads.
#include "core/Scramble.h"

#include <algorithm>

namespace assetgen {

Bytes scramble(const Bytes& plain, uint32_t key) {
  const uint8_t mask = static_cast<uint8_t>(key & 0xffu);
  Bytes out;
  out.reserve(plain.size() + kScrambleTag.size());
  for (uint8_t b : plain) out.push_back(b ^ mask);
  out.insert(out.end(), kScrambleTag.begin(), kScrambleTag.end());
  return out;
}

bool hasScrambleTag(const Bytes& stored) {
  if (stored.size() < kScrambleTag.size()) return false;
  return std::equal(kScrambleTag.begin(), kScrambleTag.end(), stored.end() - kScrambleTag.size());
}

Bytes unscramble(const Bytes& stored, uint32_t key) {
  if (!hasScrambleTag(stored)) return stored;
  const uint8_t mask = static_cast<uint8_t>(key & 0xffu);
  Bytes out(stored.begin(), stored.end() - kScrambleTag.size());
  for (uint8_t& b : out) b ^= mask;
  return out;
}

}  // namespace assetgen
