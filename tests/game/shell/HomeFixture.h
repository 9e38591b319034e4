// Fixture for the home screen and its dialogs: the shell fixture plus stand-in frames for every frame they
// use, an empty host registry with the few host methods they reach, a game screen that records what the
// dialogs call on it, and helpers to tap nodes as a player would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "game/platform/CAdsDelegate.h"
#include "game/platform/CPlatformDelegate.h"
#include "game/platform/HostRegistry.h"
#include "game/play/GameLayer.h"
#include "game/shell/HomeLayer.h"
#include "support/HostCalls.h"
#include "support/PlayerInput.h"

// A game screen that only records the dialogs' calls.
class RecordingGameLayer : public GameLayer {
 public:
  // The bare layer: the dialogs need only a screen to call back, not a board and tray.
  static RecordingGameLayer* create() { return eng::createAutoreleased<RecordingGameLayer>(false); }

  void continueGame() override { calls.push_back("continueGame"); }
  void playOverAni(bool allowInterstitial) override {
    calls.push_back(allowInterstitial ? "playOverAni(true)" : "playOverAni(false)");
  }
  void continueWithBomb() override { calls.push_back("continueWithBomb"); }
  void cancelWithBomb() override { calls.push_back("cancelWithBomb"); }
  void createOverLayer(float) override { calls.push_back("createOverLayer"); }
  void showOverLayer() override { calls.push_back("showOverLayer"); }
  void showFeedback(bool isAuto) override { calls.push_back(isAuto ? "showFeedback(true)" : "showFeedback(false)"); }
  void showFeedbackFinish(bool isAuto) override {
    calls.push_back(isAuto ? "showFeedbackFinish(true)" : "showFeedbackFinish(false)");
  }

  std::vector<std::string> calls;
};

class HomeFixture : public ShellFixture, protected PlayerInput, protected HostCalls {
 protected:
  using Calls = std::vector<std::string>;

  void SetUp() override {
    ShellFixture::SetUp();
    resetServices();
    registerPlaceholderFrames({"common_btn_play.png"}, eng::Size(380, 100));
    registerPlaceholderFrames({"common_exit_bg.png"}, eng::Size(560, 360));
    registerPlaceholderFrames({"video_bg.png"}, eng::Size(620, 420));
    registerPlaceholderFrames({"rate_btn_short.png"}, eng::Size(220, 80));
    registerPlaceholderFrames({"rate_bg_bottom.png", "rate_bg_top.png", "result_record_mask.png", "common_glow.png",
                               "video_bg_scale9.png"},
                              eng::Size(64, 64));
    registerPlaceholderFrames({"common_btn_bg.png", "common_btn_purple.png", "common_btn_red.png", "reward_btn.png",
                               "video_btn_close.png", "rate_btn_close.png", "common_loading_circle.png"},
                              eng::Size(90, 90));
    registerPlaceholderFrames({"rate_star_bg.png", "rate_star.png", "rate_check_box.png", "rate_checked.png"},
                              eng::Size(80, 80));
    registerPlaceholderFrames({"game_classic.png", "game_arcade.png", "game_bomb.png", "main_btn_sound_on.png",
                               "main_btn_sound_off.png", "main_btn_rate.png", "main_btn_rank.png",
                               "common_btn_cancel.png", "common_btn_confirm.png", "reward_continue.png",
                               "logo_glow_left.png", "logo_glow_top.png", "logo_glow_bottom.png",
                               "logo_glow_right.png"},
                              eng::Size(40, 40));
    host().add<void(HostRegistry::Text)>(kFunctions, "doEventByName", [](const std::string&) {});
    host().add<void()>(kFunctions, "doRate", [] {});
    host().add<void(HostRegistry::Text)>(kGameService, "showLeaderboard", [](const std::string&) {});
  }

  void TearDown() override {
    resetServices();
    ShellFixture::TearDown();
  }

  static HostRegistry& host() { return HostRegistry::shared(); }
  static GameData& gameData() { return *GameData::getInstance(); }
  static CAdsDelegate& ads() { return *CAdsDelegate::getInstance(); }

  // The screens as the scene manager would add them: named like their scene.
  HomeLayer* addHome() {
    HomeLayer* home = HomeLayer::create();
    home->setName("HomeLayer");
    scene()->addChild(home);
    return home;
  }
  RecordingGameLayer* addGameScreen() {
    RecordingGameLayer* screen = RecordingGameLayer::create();
    screen->setName("GameLayer");
    scene()->addChild(screen);
    return screen;
  }

  static int countBtnSounds() {
    int count = 0;
    for (const std::string& effect : played()) count += effect == "audio/btn.mp3" ? 1 : 0;
    return count;
  }

 private:
  static void resetServices() {
    host().clear();
    CPlatformDelegate::getInstance()->setEnableShake(false);
    ads().cleanRewardedCallbacks();
    ads().setIsCurrentSceneActive(false);
  }
};
