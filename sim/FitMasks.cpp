// The per-kind offset tables, read from the model's catalogue and placement masks.
#include "sim/FitMasks.h"

#include "game/model/Fits.h"

namespace sim {

const std::array<KindMasks, model::kPieceKindCount>& kindMasks() {
  static const std::array<KindMasks, model::kPieceKindCount> table = [] {
    std::array<KindMasks, model::kPieceKindCount> all{};
    for (int kind = 0; kind < model::kPieceKindCount; ++kind) {
      const model::PieceKind& info = *model::findPieceKind(kind);
      KindMasks& masks = all[static_cast<std::size_t>(kind)];
      masks.count = info.count;
      masks.width = info.width;
      masks.height = info.height;
      for (int i = 0; i < info.count; ++i) {
        masks.offsets[static_cast<std::size_t>(i)] =
            static_cast<int8_t>(model::kSide * info.squares[static_cast<std::size_t>(i)].row + info.squares[static_cast<std::size_t>(i)].col);
      }
      for (int square = 0; square < model::kSquares; ++square) {
        if (model::placementMask(kind, square / model::kSide, square % model::kSide) != 0) masks.heads |= Mask{1} << square;
      }
    }
    return all;
  }();
  return table;
}

}  // namespace sim
