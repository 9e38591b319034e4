// The short praise pop-up ("good", "cool", "excellent") shown when one placement clears several lines.
#pragma once

#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"

enum REWARDMODE : int {
  GOOD = 0,
  COOL = 1,
  EXCELLENT = 2,
};

class Reward : public eng::Sprite {
 public:
  // Null for a value outside the enumeration or when the kind's frame is missing.
  static Reward* create(REWARDMODE mode);
  // By lines cleared at once: 2 good, 3 cool, 4 or more excellent; null for fewer than 2.
  static Reward* create(int lines);

  using eng::Sprite::init;
  bool init(REWARDMODE mode);
  REWARDMODE getMode() const { return mode; }

  // Pops up, rises and fades, then removes itself (about 1.7 s); the kind's sound starts with it.
  void play();

  // That animation, shared with the score texts. On the way it grows to just under kOvershoot of its size
  // (the back-out ease) and, back at full size, rises kRise.
  static constexpr float kOvershoot = 1.1f;
  static constexpr float kRise = 60;
  static eng::FiniteTimeAction* riseAndFade();

 private:
  REWARDMODE mode = GOOD;
};
