// Where each piece kind fits, as 64-bit masks of head squares: a piece fits with its head on h when every
// one of its squares' offsets from h lands on an empty square, so the set of such heads is the AND of the
// empty mask shifted by each offset, kept to the heads whose piece stays on the board. A few word operations
// per kind, where a scan of the 64 heads costs hundreds. The masks agree with game/model's fit tests
// (tests/sim check it on random boards); game over and dealing still call the model's own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/model/Board.h"
#include "game/model/Pieces.h"

namespace sim {

using model::Mask;

struct KindMasks {
  std::array<int8_t, 9> offsets{};  // 8 dr + dc of each square from the head
  int count = 0;
  int width = 0;
  int height = 0;
  Mask heads = 0;  // heads at which the whole piece lies on the board
};

const std::array<KindMasks, model::kPieceKindCount>& kindMasks();

// Heads at which `kind` fits on `occupied`, regardless of the game's size filter.
inline Mask fittingHeads(const KindMasks& kind, Mask occupied) {
  const Mask empty = ~occupied;
  Mask heads = kind.heads;
  for (int i = 0; i < kind.count; ++i) {
    const int offset = kind.offsets[static_cast<std::size_t>(i)];
    heads &= offset >= 0 ? empty >> offset : empty << -offset;
  }
  return heads;
}

// Whether some row holds `width` empty squares side by side, and some column `height` one above another:
// the board's longest empty runs reach the piece's size.
inline bool hasEmptyRowRun(Mask occupied, int width) {
  // Starts whose run would wrap into the next row are dropped: columns 0 .. 8 - width.
  static constexpr Mask kStarts[model::kSide + 1] = {
      0, 0xffffffffffffffffull, 0x7f7f7f7f7f7f7f7full, 0x3f3f3f3f3f3f3f3full, 0x1f1f1f1f1f1f1f1full,
      0x0f0f0f0f0f0f0f0full, 0x0707070707070707ull, 0x0303030303030303ull, 0x0101010101010101ull};
  Mask runs = ~occupied;
  for (int i = 1; i < width; ++i) runs &= ~occupied >> i;
  return (runs & kStarts[width]) != 0;
}

inline bool hasEmptyColRun(Mask occupied, int height) {
  Mask runs = ~occupied;
  for (int i = 1; i < height; ++i) runs &= ~occupied >> (model::kSide * i);
  return runs != 0;
}

// The game's playability rule for one unturned piece (model::fitsSomewhere) and, where it holds, the heads.
inline Mask playableHeads(int kind, Mask occupied) {
  const KindMasks& masks = kindMasks()[static_cast<std::size_t>(kind)];
  if (!hasEmptyRowRun(occupied, masks.width) || !hasEmptyColRun(occupied, masks.height)) return 0;
  return fittingHeads(masks, occupied);
}

}  // namespace sim
