// The view's catalogue, derived once from the rules' table: a piece is drawn centred on its bounding box.
#include "game/rules/CellCatalogue.h"

#include <algorithm>

namespace {

eng::Vec2 headFromBoxCentre(const model::PieceKind& kind) {
  int minRow = 0, minCol = 0, maxCol = 0;
  for (int i = 0; i < kind.count; ++i) {
    minRow = std::min<int>(minRow, kind.squares[i].row);
    minCol = std::min<int>(minCol, kind.squares[i].col);
    maxCol = std::max<int>(maxCol, kind.squares[i].col);
  }
  // The head is on the top row, so the box spans rows minRow..0.
  return eng::Vec2(-0.5f * kGirdSize * static_cast<float>(minCol + maxCol), -0.5f * kGirdSize * static_cast<float>(minRow));
}

std::array<CellKindInfo, kCellKindCount> buildCatalogue() {
  std::array<CellKindInfo, kCellKindCount> table{};
  for (int kind = 0; kind < kCellKindCount; ++kind) {
    const model::PieceKind& info = *model::findPieceKind(kind);
    table[kind] = {info.squares, info.count, info.carrier, info.width, info.height, headFromBoxCentre(info),
                   info.rotatesTo};
  }
  return table;
}

}  // namespace

const CellKindInfo* findCellKind(int kind) {
  static const std::array<CellKindInfo, kCellKindCount> catalogue = buildCatalogue();
  if (kind < 0 || kind >= kCellKindCount) return nullptr;
  return &catalogue[kind];
}
