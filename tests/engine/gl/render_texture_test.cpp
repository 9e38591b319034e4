// Render targets: drawn offscreen, read back, saved as PNG and shown the right way up.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backends/sdl/ImageDecoder.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "gl_fixture.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Draws a small two-colour picture into an offscreen target and checks it in three forms: bytes
// read back, a PNG saved and decoded again, and the target shown in the scene. drawHalves()
// supplies the same picture each time, so what differs between these tests is the coordinate
// system and the alpha form. Saved files go to a directory per process, handed over through an
// environment variable that SetUp sets and TearDown unsets. The last test draws into a target in
// the middle of a frame and checks the window drawing around it.
class RenderTextureTest : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    // GTEST_SKIP in the base SetUp returns from that function only, so the skip has to be looked
    // for here.
    if (IsSkipped()) return;
    dataDir_ = fs::temp_directory_path() / ("render_texture_test_" + std::to_string(::getpid()));
    fs::create_directories(dataDir_);
    setenv("BLOCKGRID_DATA_DIR", dataDir_.c_str(), 1);
  }
  void TearDown() override {
    // Still empty if SetUp skipped before choosing a directory.
    if (!dataDir_.empty()) fs::remove_all(dataDir_);
    unsetenv("BLOCKGRID_DATA_DIR");
    GLFixture::TearDown();
  }

  // A 16 x 16 target whose top half is red and bottom half translucent blue.
  RenderTexture* drawHalves() {
    RenderTexture* target = RenderTexture::create(16, 16);
    Sprite* top = Sprite::createWithTexture(solidTexture(Color4B{255, 0, 0, 255}));
    // 4 x 4 texels become 16 x 8 units; centred on y = 12 they cover y 8 to 16, the upper half.
    top->setScale(4, 2);
    top->setPosition(8, 12);
    Sprite* bottom = Sprite::createWithTexture(solidTexture(Color4B{0, 0, 255, 128}));
    bottom->setScale(4, 2);
    bottom->setPosition(8, 4);
    // EXPECT, since the ASSERT macros need a function that returns void.
    EXPECT_TRUE(target->begin());
    target->drawNode(top);
    target->drawNode(bottom);
    target->end();
    return target;
  }

  fs::path dataDir_;
};

TEST_F(RenderTextureTest, DrawnTargetReadsBackTopRowFirst) {
  RenderTexture* target = drawHalves();
  std::vector<uint8_t> rgba = target->readPixels();
  ASSERT_EQ(rgba.size(), 16u * 16u * 4u);
  auto at = [&rgba](int x, int row) { return Color4B{rgba[(row * 16 + x) * 4], rgba[(row * 16 + x) * 4 + 1],
                                                      rgba[(row * 16 + x) * 4 + 2], rgba[(row * 16 + x) * 4 + 3]}; };
  // Row 2 from the top lies in the red half; counted from the bottom it would be blue.
  EXPECT_EQ(at(8, 2), (Color4B{255, 0, 0, 255}));
  Color4B blue = at(8, 13);
  EXPECT_EQ(blue.b, 255);  // straight alpha again after reading
  EXPECT_NEAR(blue.a, 128, 1);
}

TEST_F(RenderTextureTest, SavedPngDecodesToTheSamePixels) {
  RenderTexture* target = drawHalves();
  std::string savedAs;
  ASSERT_TRUE(target->saveToFile("shot.png", [&savedAs](RenderTexture*, const std::string& path) { savedAs = path; }));
  // No frame is stepped in between, so the callback must have run before saveToFile() returned.
  EXPECT_EQ(savedAs, (dataDir_ / "shot.png").string());
  auto bytes = FileLoader::shared().readBytes(savedAs);
  ASSERT_TRUE(bytes);
  auto image = decodeImage(*bytes, savedAs);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 16);
  EXPECT_EQ(image->rgba[(2 * 16 + 8) * 4], 255);  // top half red
  EXPECT_FALSE(target->saveToFile("../escape.png"));
  EXPECT_FALSE(target->saveToFile("/tmp/absolute.png"));
  EXPECT_FALSE(fs::exists(dataDir_.parent_path() / "escape.png"));
}

TEST_F(RenderTextureTest, ShownTargetIsTheRightWayUp) {
  RenderTexture* target = drawHalves();
  target->setPosition(10, 20);
  scene()->addChild(target);
  drawFrame();
  // (18, 32) less the target's position (10, 20) is (8, 12), the centre of the red sprite.
  EXPECT_EQ(pixel(18, 32), (Color4B{255, 0, 0, 255}));  // the target's top half, in window space
  Color4B lower = pixel(18, 24);
  EXPECT_EQ(lower.r, 0);
  // Multiplying by alpha a second time would give about 64.
  EXPECT_NEAR(lower.b, 128, 2);  // translucent blue over black
}

TEST_F(RenderTextureTest, DrawingInsideAFrameComesBackToTheWindow) {
  Sprite* marker = Sprite::createWithTexture(solidTexture(Color4B{0, 255, 0, 255}));
  marker->setPosition(50, 50);
  scene()->addChild(marker);
  RenderTexture* target = RenderTexture::create(8, 8);
  // A node that renders into the target during the frame, between window draws.
  struct Painter : Node {
    RenderTexture* target = nullptr;
    void draw(Renderer&, const AffineTransform&) override {
      target->beginWithClear(Color4B{255, 255, 255, 255});
      target->end();
    }
  };
  auto* painter = new Painter();
  painter->target = target;
  scene()->addChild(painter);
  painter->release();
  scene()->addChild(target);
  // Lies outside the 8 x 8 target's area, so it shows only if end() gave drawing back to the
  // window.
  Sprite* after = Sprite::createWithTexture(solidTexture(Color4B{255, 0, 0, 255}));
  after->setPosition(10, 80);
  scene()->addChild(after);
  drawFrame();
  EXPECT_EQ(pixel(50, 50), (Color4B{0, 255, 0, 255}));
  EXPECT_EQ(pixel(10, 80), (Color4B{255, 0, 0, 255}));
  EXPECT_EQ(pixel(4, 4), (Color4B{255, 255, 255, 255}));  // the cleared target, shown at the origin
}

}  // namespace
}  // namespace eng
