// Sprites from frames, files and textures; missing frames; drawing order through the null renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Renderer.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

// Checks how sprites get their frame, size and name from the shared frame and texture caches, and
// in what order the renderer receives nodes. Tests register placeholder frames or set a texture
// loader, build sprites by name or path, then read back their state. Where work is deferred to a
// frame, such as drawing, async completion or draining the pool, step(kFrame) has to run before
// the result is checked. The fixture gathers log lines in logLines_, so a test can demand silence
// or an exact number of messages.
class SpriteTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Installed after the base setup, so logLines_ starts without that setup's messages. The
    // lambda holds this, which is why TearDown has to detach it before the fixture object goes
    // away.
    setLogSink([this](const std::string& line) { logLines_.push_back(line); });
  }
  void TearDown() override {
    setLogSink(nullptr);
    // The cache outlives each test, and a test's loader may refer to that test's locals. Clearing
    // it also gives the test that expects no loader its starting state.
    TextureCache::shared().setLoader(nullptr);
    EngineFixture::TearDown();
  }
  std::vector<std::string> logLines_;
};

TEST_F(SpriteTest, PresentFrameGivesItsOriginalSize) {
  registerPlaceholderFrames({"block.png"}, Size(82, 82));
  Sprite* sprite = Sprite::createWithSpriteFrameName("block.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getSpriteFrameName(), "block.png");
  EXPECT_EQ(sprite->getContentSize(), Size(82, 82));
  EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_TRUE(sprite->isCascadeOpacityEnabled());
  EXPECT_TRUE(sprite->isCascadeColorEnabled());
  // Compares pointers: the sprite refers to the very frame object in the cache, not to an equal
  // copy.
  EXPECT_EQ(sprite->getSpriteFrame(), SpriteFrameCache::shared().getSpriteFrameByName("block.png"));
  EXPECT_TRUE(logLines_.empty());
}

TEST_F(SpriteTest, MissingFrameGivesAnEmptyNamedSpriteAndOneLogLine) {
  Sprite* sprite = Sprite::createWithSpriteFrameName("nope.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getSpriteFrameName(), "nope.png");
  EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
  // A fatal assertion, because the next line indexes the first entry.
  ASSERT_EQ(logLines_.size(), 1u);
  EXPECT_NE(logLines_[0].find("nope.png"), std::string::npos);

  EXPECT_EQ(Sprite::createWithSpriteFrameName(""), nullptr);
}

TEST_F(SpriteTest, SetSpriteFrameByNameSwitchesAndEmpties) {
  registerPlaceholderFrames({"small"}, Size(10, 10));
  // The two frames differ in size, so the content size alone shows which one the sprite is using.
  registerPlaceholderFrames({"big"}, Size(40, 30));
  Sprite* sprite = Sprite::createWithSpriteFrameName("small");
  sprite->setSpriteFrame("big");
  EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
  EXPECT_EQ(sprite->getSpriteFrameName(), "big");
  // An unknown name is still recorded, but the old frame is let go and the size falls from 40 x 30
  // to 0 x 0 instead of keeping stale values.
  sprite->setSpriteFrame("gone");
  EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
  EXPECT_EQ(sprite->getSpriteFrameName(), "gone");
  EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
}

TEST_F(SpriteTest, SpriteKeepsItsFrameAfterTheCacheDropsIt) {
  registerPlaceholderFrames({"f"}, Size(5, 6));
  // The sprite has no parent, so this RefPtr is what keeps it alive when the step below drains the
  // pool. The raw pointers used in other tests would not do here.
  RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("f");
  SpriteFrameCache::shared().removeAllSpriteFrames();
  step(kFrame);  // drains the pool too
  ASSERT_NE(sprite->getSpriteFrame(), nullptr);
  EXPECT_EQ(sprite->getSpriteFrame()->getOriginalSize(), Size(5, 6));
}

TEST_F(SpriteTest, ImageFileWithoutALoaderGivesAnEmptySpriteNamedAfterTheFile) {
  Sprite* sprite = Sprite::create("img/background.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getSpriteFrameName(), "img/background.png");
  EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
  EXPECT_EQ(sprite->getTexture(), nullptr);
}

TEST_F(SpriteTest, ImageFileThroughTheLoaderIsCachedByPath) {
  std::string path = ::testing::TempDir() + "sprite_test_image.png";
  // An empty file is enough: the loader below only asks whether it exists and makes up a 64 x 32
  // texture without reading it.
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  int loads = 0;
  TextureCache::shared().setLoader([&](const std::string& fullPath) -> Texture2D* {
    if (!FileLoader::shared().exists(fullPath)) return nullptr;
    // Counted after the existence check, so only loads that produce a texture add to the total.
    // Two sprites from one path must leave it at 1.
    ++loads;
    return Texture2D::create(fullPath, 64, 32);
  });
  Sprite* first = Sprite::create(path);
  Sprite* second = Sprite::create(path);
  ASSERT_NE(first->getTexture(), nullptr);
  EXPECT_EQ(first->getTexture(), second->getTexture());
  EXPECT_EQ(first->getContentSize(), Size(64, 32));
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(TextureCache::shared().addImage(path + ".missing"), nullptr);
  std::remove(path.c_str());
}

TEST_F(SpriteTest, AsyncLoadWithoutAnAsyncLoaderCompletesNextFrame) {
  bool called = false;
  // Starts as a non-null marker that is never dereferenced, so the final null check proves that
  // the callback wrote the value.
  Texture2D* result = reinterpret_cast<Texture2D*>(1);
  TextureCache::shared().addImageAsync("img/sheet.png", [&](Texture2D* texture) {
    called = true;
    result = texture;
  });
  // Even with nothing to load, the callback must not run inside addImageAsync; callers can rely on
  // it coming in a later frame.
  EXPECT_FALSE(called);
  step(kFrame);
  EXPECT_TRUE(called);
  EXPECT_EQ(result, nullptr);  // headless: no decoder
}

// Visits children below zero, then the node, then the rest; invisible subtrees are skipped.
TEST_F(SpriteTest, NullRendererSeesDrawOrderByZ) {
  NullRenderer renderer;
  director().setRenderer(&renderer);
  registerPlaceholderFrames({"f"}, Size(1, 1));
  // All the sprites share one frame, so the name is what tells them apart in the recorded list.
  auto make = [](const std::string& name) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("f");
    sprite->setName(name);
    return sprite;
  };
  Sprite* parent = make("parent");
  // Added out of z order on purpose, so insertion order alone cannot give the expected result. The
  // two children at 0 check that equal z keeps the order of adding.
  parent->addChild(make("above"), 2);
  parent->addChild(make("below"), -1);
  parent->addChild(make("level"), 0);
  parent->addChild(make("level2"), 0);
  Sprite* hidden = make("hidden");
  hidden->addChild(make("hiddenChild"));
  hidden->setVisible(false);
  // At z 1 it would fall between "level2" and "above"; its absence there, and that of its child,
  // shows that the whole subtree is skipped.
  parent->addChild(hidden, 1);
  scene()->addChild(parent);
  Sprite* overlay = make("overlay");
  director().getOverlayRoot()->addChild(overlay);

  step(kFrame);
  std::vector<std::string> drawn;
  for (const Node* node : renderer.drawnNodes()) drawn.push_back(node->getName());
  // The child at -1 precedes its parent, those at 0 and 2 follow it, and the overlay root comes
  // after the entire scene.
  EXPECT_EQ(drawn, (std::vector<std::string>{"below", "parent", "level", "level2", "above", "overlay"}));
}

TEST_F(SpriteTest, LayerColorDrawsItsColourAndOpacity) {
  // Keeps the arguments of the latest drawColorRect call. Opacity has no field of its own: it
  // arrives as the fourth colour component, here 128.
  struct Recorder : Renderer {
    Color4B color;
    Size size;
    void drawColorRect(const Node&, const Size& s, const Color4B& c, const AffineTransform&) override {
      color = c;
      size = s;
    }
  } renderer;
  director().setRenderer(&renderer);
  scene()->addChild(LayerColor::create(Color4B{10, 20, 30, 128}));
  step(kFrame);
  EXPECT_EQ(renderer.color, (Color4B{10, 20, 30, 128}));
  EXPECT_EQ(renderer.size, Size(720, 1280));
}

}  // namespace
}  // namespace eng
