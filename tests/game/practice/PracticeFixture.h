// Fixture for practice games: the full game screen with its watcher, played through the play intents as the
// keyboard plays it, and stepped until each move has settled.
#pragma once

#include "../play/ScreenFixture.h"
#include "engine/core/Random.h"
#include "game/input/PlayIntents.h"
#include "game/practice/PlaySettle.h"
#include "game/practice/PlayVariant.h"
#include "game/practice/PlayWatcher.h"

class PracticeFixture : public ScreenFixture {
 protected:
  void TearDown() override {
    PlayVariant::shared().startNormal();
    ScreenFixture::TearDown();
  }

  // A new game of the mode and kind, its first set dealt from `seed`.
  void startGame(GAMEMODE mode, PLAYKIND kind, uint32_t seed) {
    setMode(mode);
    if (kind == PLAYKIND::PRACTICE) PlayVariant::shared().startPractice();
    if (kind == PLAYKIND::NORMAL) PlayVariant::shared().startNormal();
    eng::seedRandom(seed);
    ASSERT_NO_FATAL_FAILURE(buildFullScreen());
    settle();
    watcher = PlayWatcher::attachTo(layer, false);
    ASSERT_NE(watcher, nullptr);
  }

  void settle() {
    for (int frame = 0; frame < 600 && !isPlaySettled(*layer); ++frame) step(kFrame);
    step(kFrame);
  }

  // The first tray piece that fits goes where the intents put it first. False when none fits.
  bool playOneMove() {
    PlayIntents& play = PlayIntents::shared();
    for (int slot = 0; slot < 3; ++slot) {
      if (!play.selectSlot(slot)) continue;
      bool placed = false;
      play.place(&placed);
      if (placed) {
        settle();
        return true;
      }
      play.cancel();
      settle();
    }
    return false;
  }

  GameSnapshot now() const { return *takeSnapshot(*layer); }

  PlayWatcher* watcher = nullptr;
};
