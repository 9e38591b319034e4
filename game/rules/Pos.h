// One grid coordinate: a catalogue offset from a piece's head square, or a square of the 8 x 8 board.
#pragma once

#include <cstdint>

namespace eng {
class Sprite;
}

struct Pos {
  int32_t row = 0;  // rows grow upward; board row 0 is the bottom one
  int32_t col = 0;  // columns grow rightward
  bool carriesStar = false;
  bool carriesBomb = false;
  eng::Sprite* girdSprite = nullptr;    // not owned: the square's block sprite once drawn
  eng::Sprite* shadowSprite = nullptr;  // not owned: its shadow once drawn
};
