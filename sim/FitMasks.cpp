// The per-kind offset tables, read from the model's catalogue and placement masks.
#include "sim/FitMasks.h"

#include "game/model/Fits.h"

namespace sim {

// One entry per kind, indexed by the kind's own number. Slots of offsets past count stay zero and
// are not read.
std::array<KindMasks, model::kPieceKindCount> buildKindMasks() {
  std::array<KindMasks, model::kPieceKindCount> all{};
  for (int kind = 0; kind < model::kPieceKindCount; ++kind) {
    const model::PieceKind& info = *model::findPieceKind(kind);
    KindMasks& masks = all[static_cast<std::size_t>(kind)];
    masks.count = info.count;
    masks.width = info.width;
    masks.height = info.height;
    for (int i = 0; i < info.count; ++i) {
      const model::PieceSquare& square = info.squares[static_cast<std::size_t>(i)];
      // With kSide 8, a square one row up and two columns right of the head gives 8 + 2 = 10.
      masks.offsets[static_cast<std::size_t>(i)] = static_cast<int8_t>(model::kSide * square.row + square.col);
    }
    for (int square = 0; square < model::kSquares; ++square) {
      // Heads with a zero mask are left out, so fittingHeads can rotate without wrapped bits
      // counting.
      if (model::placementMask(kind, square / model::kSide, square % model::kSide) != 0) masks.heads |= Mask{1} << square;
    }
  }
  return all;
}

}  // namespace sim
