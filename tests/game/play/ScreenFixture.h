// Fixture for the game screen, its head-up display and the game-over layer: the rules fixture plus an asset
// folder with digit fonts (and, on request, the celebration's particle and armature files), stand-in frames
// for the screens' art, an empty host registry, and helpers to tap nodes and press the back key.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../rules/RulesFixture.h"
#include "engine/core/Director.h"
#include "engine/core/FileLoader.h"
#include "engine/fx/ArmatureData.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Label.h"
#include "game/platform/CAdsDelegate.h"
#include "game/platform/HostRegistry.h"
#include "game/play/ItemLayer.h"
#include "support/HostCalls.h"
#include "support/PlayerInput.h"

// Each test gets a private temporary asset folder, placeholder sprite frames and a registry
// holding a few do-nothing host methods, on top of what the rules fixture provides. A test then
// calls buildFullScreen to create the layer and fetch its parts, adding writeCelebrationFiles or
// setRewardedVideoReady first when it needs them. Fonts, armatures, search paths, host methods and
// ad callbacks are shared by the whole process, so they are reset both before and after each test.
// Screen switches take effect only when a frame is stepped, which the scene helpers do themselves.
class ScreenFixture : public RulesFixture, protected PlayerInput, protected HostCalls {
 protected:
  using Text = HostRegistry::Text;

  void SetUp() override {
    RulesFixture::SetUp();
    resetServices();
    // Loaded fonts and armatures outlive a test, so they are dropped here; otherwise a screen
    // could reuse data read from an earlier test's folder.
    eng::BitmapFont::clearCache();
    eng::ArmatureDataManager::shared().clear();
    // The process id keeps test programs running at the same time out of each other's folder.
    assets_ = std::filesystem::temp_directory_path() / ("blockgrid-screen-" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets_ / "fonts");
    std::filesystem::create_directories(assets_ / "effect");
    std::filesystem::create_directories(assets_ / "animation/NewBestAnimation");
    for (const char* font : {"fonts/fnt_add_score.fnt", "fonts/fnt_best_score.fnt"})
      std::ofstream(assets_ / font) << digitsFont();
    // The font text names digits.png as its page, so a file of that name must exist beside the
    // fonts. It holds a short word, not image data.
    std::ofstream(assets_ / "fonts/digits.png") << "page";
    // From here on a relative name such as "fonts/fnt_add_score.fnt" is found in the temporary
    // folder.
    eng::FileLoader::shared().setSearchPaths({assets_.string()});

    registerPlaceholderFrames({"game_top_bg.png"}, eng::Size(700, 140));
    registerPlaceholderFrames({"game_score_bg.png", "game_best_score_bg.png"}, eng::Size(200, 70));
    registerPlaceholderFrames({"newbest_crown.png", "game_block_gray.png", "game_score_text_spr.png",
                               "game_score_best_text_spr.png"},
                              eng::Size(60, 40));
    registerPlaceholderFrames({"new_btn_small.png", "game_btn_pause.png"}, eng::Size(90, 90));
    registerPlaceholderFrames({"main_btn_sound_on.png", "main_btn_sound_off.png", "game_btn_replay.png",
                               "game_btn_home.png", "game_btn_shake_on.png", "game_btn_shake_off.png",
                               "main_btn_rank.png", "main_btn_rate.png"},
                              eng::Size(40, 40));
    registerPlaceholderFrames({"game_center_bg.png"}, eng::Size(720, 720));
    registerPlaceholderFrames({"game_bottom_bg.png"}, eng::Size(700, 240));
    registerPlaceholderFrames({"newgameover_bg.png"}, eng::Size(600, 800));
    registerPlaceholderFrames({"newgameover_playbtn.png"}, eng::Size(420, 90));
    registerPlaceholderFrames({"newgameover_btn.png", "newgameover_closebtn.png"}, eng::Size(100, 100));
    registerPlaceholderFrames({"result_record_bg.png"}, eng::Size(500, 200));
    registerPlaceholderFrames({"rate_star.png", "result_record_swing.png", "game_new_record.png",
                               "result_record_mask.png", "common_glow.png", "newgameover_glow.png",
                               "newgameover_common_glow.png", "newgameover_cup.png", "newgameover_newbest.png"},
                              eng::Size(64, 64));
    registerPlaceholderFrames({"video_bg.png", "reward_btn.png", "video_btn_close.png", "rate_bg_bottom.png",
                               "rate_bg_top.png", "rate_btn_close.png", "rate_btn_short.png", "rate_star_bg.png",
                               "common_loading_circle.png"},
                              eng::Size(100, 80));
  }

  // Cached data and the search path go before the folder they refer to is deleted, and the base
  // fixture is taken down last, in the reverse order of SetUp.
  void TearDown() override {
    resetServices();
    eng::ArmatureDataManager::shared().clear();
    eng::BitmapFont::clearCache();
    eng::FileLoader::shared().setSearchPaths({});
    std::filesystem::remove_all(assets_);
    RulesFixture::TearDown();
  }

  // The screen as the scene manager builds it, named like its scene so the dialogs find it, in the running
  // scene.
  void buildFullScreen() {
    layer = GameLayer::create();
    ASSERT_NE(layer, nullptr);
    layer->setName("GameLayer");
    director().getRunningScene()->addChild(layer);
    board = layer->getGameBoard();
    tray = layer->getTouchBoard();
    display = layer->getItemLayer();
    // A failed ASSERT leaves only this helper, not the test that called it, so the test body would
    // continue with a null pointer.
    ASSERT_NE(board, nullptr);
    ASSERT_NE(tray, nullptr);
    ASSERT_NE(display, nullptr);
  }

  // The celebration's three bursts and an armature whose two movements last 1.0 s and 0.4 s.
  void writeCelebrationFiles() const {
    // Each burst emits 50 particles a second for 0.2 s, which is just the 10 it may hold. With a
    // life of 0.3 s the last ones are gone after about 0.5 s, well inside the 1.0 s "appear"
    // movement.
    for (int k = 1; k <= 3; ++k) {
      std::ofstream(assets_ / ("effect/particle_newBest" + std::to_string(k) + ".plist"))
          << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>duration</key><real>0.2</real>"
             "<key>maxParticles</key><integer>10</integer><key>emissionRate</key><real>50</real>"
             "<key>life</key><real>0.3</real><key>speed</key><real>50</real></dict></plist>";
    }
    // Frames and tracks are empty because only the names and lengths of the movements matter here;
    // nothing is drawn or moved.
    std::ofstream(assets_ / "animation/NewBestAnimation/NewAnimation.ExportJson") << R"({
      "format": "blockgrid-armature", "version": 1, "name": "NewAnimation", "frames": [],
      "bones": [{"name": "root", "parent": "", "frame": "", "x": 0, "y": 0}],
      "movements": {
        "appear": {"duration": 1.0, "loop": false, "tracks": {}},
        "disappear": {"duration": 0.4, "loop": false, "tracks": {}}
      }})";
  }

  // May be called again to change the answer, since adding a method replaces the one under the
  // same key. Showing the ad is recorded but reports nothing back. Until the first call neither
  // method exists, so the ad counts as not loaded.
  static void setRewardedVideoReady(bool ready) {
    HostRegistry::shared().add<bool()>(kRewarded, "isRewardedAdLoaded", [ready] { return ready; });
    HostRegistry::shared().add<void()>(kRewarded, "showReardedAd", [] {});
  }
  static size_t callsTo(const std::string& name) { return HostRegistry::shared().callsNamed(name).size(); }

  // An empty running scene again, after a test switched screens.
  void restartScene() {
    // The switch happens on the next frame, so one is stepped before the test goes on.
    director().replaceScene(eng::Scene::create());
    step(kFrame);
  }

  // The name of the running scene's screen once pending switches have happened.
  std::string runningScreen() {
    // Calling this advances time by one frame. The answer is the name of the scene's first child,
    // or an empty string when there is no scene or it has no children.
    step(kFrame);
    eng::Scene* running = director().getRunningScene();
    if (!running || running->getChildren().empty()) return "";
    return running->getChildren().front()->getName();
  }
  // Counts exact name matches in the recorded sounds, so a sound that was never played gives 0.
  static long played(const std::string& sound) {
    long count = 0;
    for (const std::string& effect : sounds()) count += effect == sound ? 1 : 0;
    return count;
  }

  // Null until buildFullScreen has run. The pointer is borrowed from the game layer and is not
  // released here.
  ItemLayer* display = nullptr;
  std::filesystem::path assets_;

 private:
  // Builds a text font description with the ten digits only, so labels in these fonts can show
  // numbers but no letters or signs.
  static std::string digitsFont() {
    std::string fnt =
        "info face=\"Digits\" size=24\ncommon lineHeight=30 base=24 scaleW=256 scaleH=256 pages=1\n"
        "page id=0 file=\"digits.png\"\nchars count=10\n";
    for (char c = '0'; c <= '9'; ++c) {
      // Glyphs lie 12 units apart in one row: '3' has character code 51 and starts at x = 36. The
      // advance is also 12, so a three-digit number is about 36 units wide.
      fnt += "char id=" + std::to_string(int(c)) + " x=" + std::to_string((c - '0') * 12) +
             " y=0 width=10 height=20 xoffset=0 yoffset=4 xadvance=12 page=0 chnl=15\n";
    }
    return fnt;
  }

  // Leaves the registry with six do-nothing methods, not empty, so these calls are found and
  // recorded and tests can count them.
  static void resetServices() {
    HostRegistry::shared().clear();
    // Rewarded callbacks may refer to objects of a finished test, so none may survive into the
    // next one.
    CAdsDelegate::getInstance()->cleanRewardedCallbacks();
    CAdsDelegate::getInstance()->setIsCurrentSceneActive(false);
    HostRegistry& host = HostRegistry::shared();
    host.add<void(Text)>(kFunctions, "doEventByName", [](const std::string&) {});
    host.add<void(bool)>(kFunctions, "doShowFullAd", [](bool) {});
    host.add<void()>(kFunctions, "doRequestFullAd", [] {});
    host.add<void()>(kFunctions, "doRate", [] {});
    host.add<void(Text, int)>(kGameService, "submitScore", [](const std::string&, int) {});
    host.add<void(Text)>(kGameService, "showLeaderboard", [](const std::string&) {});
  }
};
