// The tray of three pieces on offer, as plain data.
#pragma once

#include <array>

#include "game/model/Board.h"

namespace model {

constexpr int kTraySlots = 3;

struct Piece {
  int kind = -1;  // -1: the slot is empty
  int colour = 0;
  Mark mark = Mark::None;
  bool video = false;  // survival's video piece: may cover squares, blasts what lies under it

  bool present() const { return kind >= 0; }
  bool operator==(const Piece&) const = default;
};

using Tray = std::array<Piece, kTraySlots>;

inline bool trayEmpty(const Tray& tray) {
  for (const Piece& piece : tray) {
    if (piece.present()) return false;
  }
  return true;
}

}  // namespace model
