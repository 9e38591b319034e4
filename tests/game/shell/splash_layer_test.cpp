// The loading screen: layout, the bar's seven steps, and what the seventh completion sets off, whichever
// page it is for.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/render/ProgressTimer.h"
#include "game/shell/SceneManager.h"
#include "game/shell/SplashLayer.h"

namespace {

// Runs SplashLayer against a replaced texture loader and files written by the test. Asynchronous
// loads queue their callbacks in pending, so a test chooses the order in which pages finish and
// which one fails. The layer counts completions; the seventh registers the sheets, preloads the
// sounds, runs the daily reset and asks for the next screen, which appears one frame later. The
// loaders have to be installed before the layer is created or run.
const std::vector<std::string> kSheetNames = {"main", "gameover", "common", "game", "result", "reward", "languageEn"};

// Compared as a whole list, so the order of preloading counts as well as the names.
const std::vector<std::string> kSounds = {
    "audio/btn.mp3",      "audio/erase.mp3",   "audio/newRecord.mp3",        "audio/over.mp3",
    "audio/put1.mp3",     "audio/put2.mp3",    "audio/appear.mp3",           "audio/good.mp3",
    "audio/great.mp3",    "audio/amazing.mp3", "audio/result_add_score.mp3", "audio/start_game.mp3",
    "audio/revive.mp3",   "audio/star_1.mp3",  "audio/star_2.mp3",           "audio/star_3.mp3",
    "audio/star_4.mp3",   "audio/star_5.mp3",  "audio/star_enough.mp3",      "audio/useRotate.mp3",
    "audio/bomb.mp3"};

// Describes a page of 64 x 64 with one frame of 32 x 16 in its corner. The frame is named after
// the sheet, so finding it in the cache tells which sheet was registered.
std::string sheetPlist(const std::string& name) {
  return "<plist><dict><key>texture</key><string>" + name + ".png</string><key>width</key><integer>64</integer>"
         "<key>height</key><integer>64</integer><key>frames</key><dict><key>" + name + "_frame.png</key><dict>"
         "<key>x</key><integer>0</integer><key>y</key><integer>0</integer><key>w</key><integer>32</integer>"
         "<key>h</key><integer>16</integer><key>offsetX</key><integer>0</integer><key>offsetY</key><integer>0</integer>"
         "<key>sourceW</key><integer>32</integer><key>sourceH</key><integer>16</integer>"
         "<key>rotated</key><false/></dict></dict></dict></plist>";
}

}  // namespace

class SplashLayerTest : public ShellFixture {
 protected:
  void TearDown() override {
    // The texture cache is shared and the asynchronous loader holds a pointer to this fixture, so
    // it must be taken out before the fixture is destroyed.
    eng::TextureCache::shared().setLoader(nullptr, nullptr);
    ShellFixture::TearDown();
  }

  // Every page decodes to a 64 x 64 texture, the loading images to 500 x 40; asynchronous loads wait in
  // `pending` until the test completes them.
  void installLoaders() {
    // The first loader answers at once and serves the loading images; the second keeps the path
    // and the callback and returns without a texture.
    eng::TextureCache::shared().setLoader(
        [](const std::string& path) { return eng::Texture2D::create(path, 500, 40); },
        [this](const std::string& path, std::function<void(eng::Texture2D*)> done) {
          pending.emplace_back(path, std::move(done));
        });
  }

  void writeSheets() {
    for (const std::string& name : kSheetNames) {
      writeAsset("img/" + name + ".png", "page");
      writeAsset("img/" + name + ".plist", sheetPlist(name));
    }
  }

  // Passing false hands the callback a null texture, as a failed load does. Entries stay in
  // pending afterwards, so the indexes keep their meaning, and an index that was never requested
  // throws.
  void complete(size_t index, bool loaded = true) {
    auto& [path, done] = pending.at(index);
    done(loaded ? eng::Texture2D::create(path, 64, 64) : nullptr);
  }

  SplashLayer* runSplash() {
    // With no scene running, the replacement takes effect immediately and the splash scene can be
    // read on the next line.
    director().reset();
    SceneManager::getInstance()->replaceScene("SplashLayer");
    splashScene = director().getRunningScene();
    return splashScene ? dynamic_cast<SplashLayer*>(splashScene->getChildByName("SplashLayer")) : nullptr;
  }

  static bool hasFrame(const std::string& sheet) {
    return eng::SpriteFrameCache::shared().hasSpriteFrame(sheet + "_frame.png");
  }

  std::vector<std::pair<std::string, std::function<void(eng::Texture2D*)>>> pending;
  eng::Scene* splashScene = nullptr;
};

TEST_F(SplashLayerTest, LayoutPlacesBarGlowAndCaption) {
  for (const char* image : {"loading_bar.png", "sprite_loading_text.png", "loading_point.png"})
    writeAsset(std::string("img/loading/") + image, "image");
  installLoaders();
  SplashLayer* splash = SplashLayer::create();
  ASSERT_NE(splash, nullptr);
  eng::ProgressTimer* bar = splash->getProgressBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getPosition(), eng::Vec2(360, 0.32f * 1280));
  EXPECT_EQ(bar->getType(), eng::ProgressTimer::Type::BAR);
  // The midpoint at the left and a change rate in x alone make the bar fill from left to right.
  EXPECT_EQ(bar->getMidpoint(), eng::Vec2(0, 0));
  EXPECT_EQ(bar->getBarChangeRate(), eng::Vec2(1, 0));
  EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
  ASSERT_NE(splash->getBarGlow(), nullptr);
  EXPECT_EQ(splash->getBarGlow()->getParent(), bar);
  EXPECT_FALSE(splash->getBarGlow()->isVisible());

  // Caption 500 wide and 40 high, dots 500 wide: gaps of 10 between them.
  ASSERT_EQ(splash->getPoints().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    eng::Sprite* dot = splash->getPoints()[size_t(i)];
    // The dots are anchored at their left edge, at x = 510, 1020 and 1530. The last one ends at
    // 2030, which is the group width of 500 + 3 x 510 expected below.
    EXPECT_EQ(dot->getPosition(), eng::Vec2(500 + 10.0f * float(i + 1) + 500.0f * float(i), -4.0f)) << i;
    EXPECT_EQ(dot->getAnchorPoint(), eng::Vec2(0, 0.5f));
  }
  eng::Node* group = splash->getPoints()[0]->getParent();
  EXPECT_EQ(group->getContentSize(), eng::Size(500 + 3 * 510, 40));
  EXPECT_EQ(group->getPosition(), eng::Vec2(360, 0.27f * 1280));
}

TEST_F(SplashLayerTest, BarStepsInSeventhsAndTheGlowFollowsItsFrontEdge) {
  writeAsset("img/loading/loading_bar.png", "image");
  installLoaders();
  SplashLayer* splash = SplashLayer::create();
  ASSERT_NE(splash, nullptr);
  eng::ProgressTimer* bar = splash->getProgressBar();
  ASSERT_EQ(bar->getContentSize(), eng::Size(500, 40));
  const float expected[] = {14.2857f, 28.5714f, 42.8571f, 57.1429f, 71.4286f, 85.7143f};
  for (int i = 0; i < 6; ++i) {
    // Calls the completion directly with a null texture, which moves the bar just as a loaded page
    // would.
    splash->loadedCallback(nullptr);
    EXPECT_NEAR(bar->getPercentage(), expected[i], 1e-3f) << i;
    ASSERT_TRUE(splash->getBarGlow()->isVisible());
    // The glow sits at the bar's width times the filled share: after the first completion 500 / 7
    // = 71.4.
    EXPECT_NEAR(splash->getBarGlow()->getPosition().x, 500.0f * float(i + 1) / 7, 1e-3f);
    EXPECT_NEAR(splash->getBarGlow()->getPosition().y, 0.502f * 40, 1e-4f);
  }
  splash->loadedCallback(nullptr);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
  EXPECT_FALSE(splash->getBarGlow()->isVisible());
  splash->loadedCallback(nullptr);
  EXPECT_EQ(splash->getLoadedCount(), 7) << "an extra completion changes nothing";
}

TEST_F(SplashLayerTest, SeventhCompletionRegistersSheetsPreloadsSoundsAndOpensHome) {
  writeSheets();
  installLoaders();
  // An old date and a count of 2 are planted first, so that the reset set off by the last
  // completion leaves a visible change.
  GameData::getInstance()->setLastDate("2000-1-1");
  GameData::getInstance()->setAutoRateCountToday(2);
  SplashLayer* splash = runSplash();
  ASSERT_NE(splash, nullptr);
  ASSERT_EQ(pending.size(), 7u);

  // Completed out of order; one page fails and still counts.
  const size_t order[] = {6, 2, 0, 5, 1, 3};
  for (size_t index : order) complete(index, index != 5);
  // A frame passes with six pages done, to show that neither the sheets, the sounds nor the next
  // screen come early.
  step(kFrame);
  EXPECT_EQ(splash->getLoadedCount(), 6);
  EXPECT_FALSE(hasFrame("main"));
  EXPECT_EQ(director().getRunningScene(), splashScene);
  EXPECT_TRUE(eng::AudioEngine::shared().getNullBackend()->preloaded.empty());

  complete(4);
  EXPECT_EQ(splash->getLoadedCount(), 7);
  for (const std::string& sheet : kSheetNames) EXPECT_EQ(hasFrame(sheet), sheet != "reward") << sheet;
  EXPECT_EQ(eng::SpriteFrameCache::shared().getSpriteFrameByName("game_frame.png")->getOriginalSize(),
            eng::Size(32, 16));
  EXPECT_EQ(eng::AudioEngine::shared().getNullBackend()->preloaded, kSounds);
  EXPECT_EQ(GameData::getInstance()->getAutoRateCountToday(), 0) << "the daily reset ran";
  EXPECT_NE(GameData::getInstance()->getLastDate(), "2000-1-1");

  // The switch was requested within the last completion but takes place on this frame.
  step(kFrame);
  eng::Scene* home = director().getRunningScene();
  ASSERT_NE(home, splashScene);
  EXPECT_EQ(home->getChildByName("SplashLayer"), nullptr);
}

TEST_F(SplashLayerTest, HeadlessLoadingStillFinishesWithoutFrames) {
  writeSheets();
  SplashLayer* splash = runSplash();
  ASSERT_NE(splash, nullptr);
  // No loaders are installed here, so the loads finish within one frame without a texture. The
  // sheet files exist, yet no frame is registered, while the sounds are still preloaded. The
  // second step below is for the change of scene.
  step(kFrame);
  EXPECT_EQ(splash->getLoadedCount(), 7);
  EXPECT_FALSE(hasFrame("game"));
  EXPECT_EQ(eng::AudioEngine::shared().getNullBackend()->preloaded.size(), 21u);
  step(kFrame);
  EXPECT_NE(director().getRunningScene(), splashScene);
}

TEST_F(SplashLayerTest, CompletionsAfterTheLayerLeftAreDropped) {
  installLoaders();
  SplashLayer* splash = runSplash();
  ASSERT_NE(splash, nullptr);
  // Resetting the director drops the scene, so the test keeps the layer alive to read its count
  // after the late callbacks; the release at the end balances this.
  splash->retain();
  director().reset();
  for (size_t i = 0; i < pending.size(); ++i) complete(i);
  EXPECT_EQ(splash->getLoadedCount(), 0);
  EXPECT_TRUE(eng::AudioEngine::shared().getNullBackend()->preloaded.empty());
  splash->release();
}
