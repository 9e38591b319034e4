// Fixture for practice games: the full game screen with its watcher, played through the play intents as the
// keyboard plays it, and stepped until each move has settled.
#pragma once

#include "../play/ScreenFixture.h"
#include "engine/core/Random.h"
#include "game/input/PlayIntents.h"
#include "game/play/PlaySettle.h"
#include "game/practice/PlayVariant.h"
#include "game/practice/PlayWatcher.h"

class PracticeFixture : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    registerPlaceholderFrames({"game_power_1.png", "game_power_bord_circle.png", "game_power_arrow_common.png",
                               "game_power_arrow_light.png", "game_power_effect.png", "game_power_numbg.png",
                               "game_power_circle.png", "game_power_video.png", "game_power_bord.png",
                               "stats_chart_bg.png", "stats_bar.png", "stats_line.png", "common_btn_bg.png",
                               "game_btn_undo.png", "game_btn_hint.png"},
                              eng::Size(80, 80));
  }

  void TearDown() override {
    PlayVariant::shared().startNormal();
    ScreenFixture::TearDown();
  }

  // A new game of the mode and kind, its first set dealt from `seed`.
  void startGame(GAMEMODE mode, PLAYKIND kind, uint32_t seed) {
    setMode(mode);
    if (kind == PLAYKIND::PRACTICE) PlayVariant::shared().startPractice();
    if (kind == PLAYKIND::NORMAL) PlayVariant::shared().startNormal();
    if (kind == PLAYKIND::DAILY) PlayVariant::shared().startDaily(kDay, seed, true);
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

  // Moves the held piece's head onto the square (false when it would leave the board there).
  static bool moveHeldTo(int row, int col) {
    const Pos& at = PlayIntents::shared().cursor();
    return PlayIntents::shared().moveCursor(row - at.row, col - at.col);
  }

  // Moves the held piece to the first square where it fits and places it there.
  bool placeHeldWhereItFits() {
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        Pos head{row, col};
        if (!board->canPlaceAt(tray->getSelectCell(), head) || !moveHeldTo(row, col)) continue;
        bool placed = false;
        PlayIntents::shared().place(&placed);
        settle();
        return placed;
      }
    }
    return false;
  }

  GameSnapshot now() const { return *takeSnapshot(*layer); }

  static constexpr LocalDate kDay{2026, 5, 17};
  PlayWatcher* watcher = nullptr;
};
