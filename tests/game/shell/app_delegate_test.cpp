// The application hooks: start-up sets up decoding, resolution, language and the loading screen; the
// background hook saves a game in progress and nothing else; the foreground hook restores decoding.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ShellFixture.h"
#include "engine/core/Device.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Scene.h"
#include "game/play/GameLayer.h"
#include "game/play/TouchBoard.h"
#include "game/rules/GameBoard.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/GameConfig.h"
#include "game/shell/SceneManager.h"

namespace {

// XORs each byte of the text with the low byte of BLOCKGRID_ASSET_KEY, then adds the trailer,
// which stays unscrambled because it is appended after the loop. XOR undoes itself, so a decoder
// using the same byte gets the text back; the tests also expect the trailer to be gone.
std::string scrambled(const std::string& plain) {
  std::string out = plain;
  for (char& c : out) c = char(static_cast<unsigned char>(c) ^ (BLOCKGRID_ASSET_KEY & 0xFF));
  return out + "dataencrypto";
}

}  // namespace

class AppDelegateTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    director().reset();
    eng::Device::setLanguageOverride("es");
  }
  // The background test ends with the director stopped, so animation is started again for whatever
  // runs next. The language override is cleared before initData, so the shared GameConfig is not
  // set up for Spanish again.
  void TearDown() override {
    eng::Device::setLanguageOverride("");
    director().startAnimation();
    ShellFixture::TearDown();
    GameConfig::getInstance()->initData();
  }

  // A failed read becomes a marker string instead of a crash, so it shows up as an ordinary
  // mismatch in EXPECT_EQ.
  std::string readText(const std::string& name) {
    auto bytes = eng::FileLoader::shared().readBytes(name);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<unreadable>";
  }
};

TEST_F(AppDelegateTest, StartUpPreparesEverythingThenShowsTheLoadingScreen) {
  writeAsset("img/picture.png", scrambled("png bytes"));
  writeAsset("img/photo.jpg", scrambled("jpg bytes"));
  writeAsset("spanish/strings.plist", "<plist><dict><key>ok</key><string>Vale</string></dict></plist>");
  director().setFrameSize(eng::Size(1080, 2340));
  AppDelegate app;
  ASSERT_TRUE(app.applicationDidFinishLaunching());

  EXPECT_EQ(readText("img/picture.png"), "png bytes");
  EXPECT_EQ(readText("img/photo.jpg"), "jpg bytes");
  // The width is fixed at 720 and the height follows the frame's shape: 2340 * 720 / 1080 = 1560.
  EXPECT_EQ(director().getWinSize(), eng::Size(720, 1560));
  EXPECT_EQ(GameConfig::getInstance()->getLocalString("ok"), "Vale");
  EXPECT_EQ(eng::FileLoader::shared().searchPaths().back(), folder().string() + "/spanish");
  ASSERT_NE(director().getRunningScene(), nullptr);
  EXPECT_NE(director().getRunningScene()->getChildByName("SplashLayer"), nullptr);
}

TEST_F(AppDelegateTest, AssetRootBecomesTheFirstSearchPathOnce) {
  // Replaces the fixture's path, which is the same folder, so that finding it in front proves the
  // constructor argument was used. The path already set moves to second place and the language
  // folder comes last.
  eng::FileLoader::shared().setSearchPaths({"/elsewhere"});
  AppDelegate app(folder().string());
  app.applicationDidFinishLaunching();
  const auto& paths = eng::FileLoader::shared().searchPaths();
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(paths[0], folder().string());
  EXPECT_EQ(paths[1], "/elsewhere");
  EXPECT_EQ(paths[2], folder().string() + "/spanish");
}

TEST_F(AppDelegateTest, BackgroundSavesAGameInProgressOnly) {
  AppDelegate app;
  // With only the loading screen running, the background hook still stops animation and pauses
  // music, but it must not raise the saved-game flag.
  SceneManager::getInstance()->replaceScene("SplashLayer");
  app.applicationDidEnterBackground();
  EXPECT_FALSE(director().isAnimating());
  EXPECT_TRUE(eng::AudioEngine::shared().getNullBackend()->musicPaused);
  EXPECT_FALSE(GameData::getInstance()->getIsNeedTipLoadGameInfo());
  app.applicationWillEnterForeground();
  EXPECT_TRUE(director().isAnimating());

  director().reset();
  GameData::getInstance()->setGameMode(GAMEMODE_CLASSIC);
  SceneManager::getInstance()->replaceScene("GameLayer");
  auto* game = dynamic_cast<GameLayer*>(director().getRunningScene()->getChildByName("GameLayer"));
  ASSERT_NE(game, nullptr);
  if (!game->getGameBoard()) {  // a screen that does not build its board yet gets the one it will have
    game->addChild(GameBoard::create("img/play/play_gamebord.png"), 1);
    game->addChild(TouchBoard::create(eng::Size(720, 280)), 101);
  }
  // The score goes into both the game data and the board's model, so the two agree when the hook
  // saves.
  GameData::getInstance()->setCurScoreNum(25);
  game->getGameBoard()->getModel().score = 25;
  app.applicationDidEnterBackground();
  EXPECT_TRUE(GameData::getInstance()->getIsNeedTipLoadGameInfo());
  // Drops the copy in memory and reopens the store, so the flag read next can only come from what
  // was written.
  GameData::resetInstance();
  eng::SettingsStore::reopenShared();
  EXPECT_TRUE(GameData::getInstance()->getIsNeedTipLoadGameInfo()) << "the save is in the store";
}

TEST_F(AppDelegateTest, ForegroundInstallsTheDecoderAgain) {
  writeAsset("img/picture.png", scrambled("png bytes"));
  AppDelegate app;
  app.applicationDidEnterBackground();
  // Start-up is never run in this test and the keys are cleared after the background hook, so a
  // readable picture shows that the foreground hook set up decoding by itself.
  eng::FileLoader::shared().clearDecodeKeys();
  app.applicationWillEnterForeground();
  EXPECT_EQ(readText("img/picture.png"), "png bytes");
  EXPECT_TRUE(director().isAnimating());
  EXPECT_FALSE(eng::AudioEngine::shared().getNullBackend()->musicPaused);
}

TEST_F(AppDelegateTest, DestructionShutsTheAudioEngineDown) {
  // Reports its own destruction through a reference to a flag outside it, since the object is gone
  // by the time the test looks.
  struct ProbeBackend : eng::NullAudioBackend {
    explicit ProbeBackend(bool& destroyed) : destroyed(destroyed) {}
    ~ProbeBackend() override { destroyed = true; }
    bool& destroyed;
  };
  bool destroyed = false;
  // The engine becomes the sole owner, so the flag turns true only when the engine lets the
  // backend go.
  eng::AudioEngine::shared().setBackend(std::make_unique<ProbeBackend>(destroyed));
  { AppDelegate app; }
  EXPECT_TRUE(destroyed);
  // The probe is itself a NullAudioBackend but has been destroyed, so this must be another one put
  // in its place.
  EXPECT_NE(eng::AudioEngine::shared().getNullBackend(), nullptr);
  EXPECT_EQ(AppDelegate::initGLContextAttrs().stencilBits, 8);
  EXPECT_EQ(AppDelegate::initGLContextAttrs().depthBits, 24);
}
