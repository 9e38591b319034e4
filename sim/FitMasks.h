// Where each piece kind fits, as 64-bit masks of head squares: a piece fits with its head on h when every
// one of its squares' offsets from h lands on an empty square, so the set of such heads is the AND of the
// empty mask shifted by each offset, kept to the heads whose piece stays on the board. A few word operations
// per kind, where a scan of the 64 heads costs hundreds. The masks agree with game/model's fit tests
// (tests/sim check it on random boards); game over and dealing still call the model's own.
#pragma once

#include <array>
#include <bit>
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

std::array<KindMasks, model::kPieceKindCount> buildKindMasks();

// Inline, so that a fit test reads the table without a call.
inline const std::array<KindMasks, model::kPieceKindCount>& kindMasks() {
  static const std::array<KindMasks, model::kPieceKindCount> table = buildKindMasks();
  return table;
}

// Heads at which `kind` fits on `occupied`, regardless of the game's size filter. A rotation stands for the
// shift either way: on the heads kept, a square's bit never wraps round.
inline Mask fittingHeads(const KindMasks& kind, Mask occupied) {
  const Mask empty = ~occupied;
  Mask heads = kind.heads;
  for (int i = 0; i < kind.count; ++i) heads &= std::rotr(empty, kind.offsets[static_cast<std::size_t>(i)]);
  return heads;
}

// The board's longest empty runs along rows and along columns, by shifting (as model::Board has them).
struct EmptyRuns {
  int row = 0;
  int col = 0;
};

inline EmptyRuns emptyRuns(Mask occupied) {
  constexpr Mask kNotLastCol = ~(model::colMask(model::kSide - 1));
  EmptyRuns runs;
  for (Mask r = ~occupied; r; r &= (r >> 1) & kNotLastCol) ++runs.row;
  for (Mask c = ~occupied; c; c &= c >> model::kSide) ++runs.col;
  return runs;
}

// The game's playability rule for one unturned piece (model::fitsSomewhere) and, where it holds, the heads.
inline Mask playableHeads(int kind, Mask occupied, const EmptyRuns& runs) {
  const KindMasks& masks = kindMasks()[static_cast<std::size_t>(kind)];
  if (masks.width > runs.row || masks.height > runs.col) return 0;
  return fittingHeads(masks, occupied);
}

inline Mask playableHeads(int kind, Mask occupied) { return playableHeads(kind, occupied, emptyRuns(occupied)); }

}  // namespace sim
