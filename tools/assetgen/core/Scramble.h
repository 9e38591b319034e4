// The light scramble every shipped PNG/JPEG carries: bytes XORed with the key's low byte, then a 12-byte ASCII tag.
#pragma once

#include "core/Image.h"

#include <cstdint>
#include <string_view>

namespace assetgen {

inline constexpr std::string_view kScrambleTag = "dataencrypto";

Bytes scramble(const Bytes& plain, uint32_t key);
// Mirrors the game's decoder: without the trailing tag the bytes are returned as they are.
Bytes unscramble(const Bytes& stored, uint32_t key);
bool hasScrambleTag(const Bytes& stored);

}  // namespace assetgen
