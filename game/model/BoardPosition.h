// One position of a game in plain values (the form a practice game's snapshot keeps): the squares with their markers, the score, the move counter and
// the tray. What the board and tray show can be taken as a position and put back exactly.
#pragma once

#include <array>
#include <vector>

namespace model {

struct BoardPosition {
  static constexpr int kSquares = 64;  // 8 x 8, row-major, row 0 first

  std::array<int, kSquares> colours{};  // -1 for an empty square
  std::array<int, kSquares> marks{};    // 1 where the block carries the mode's marker (star or bomb)
  int score = 0;
  int moveSteps = 0;
  // One entry per tray slot; kind -1 for an empty slot.
  std::vector<int> kinds;
  std::vector<int> fileNums;
  std::vector<bool> markBits;

  BoardPosition() {
    colours.fill(-1);
    marks.fill(0);
  }
  bool operator==(const BoardPosition&) const = default;
};

}  // namespace model
