// Backdrop pictures on the GPU: a frame drawn from the picture has exactly the pixels of the frame drawn batch
// by batch, and whatever changes in the backdrop (a sprite, a render target's content) is drawn anew.
#include <gtest/gtest.h>

#include "engine/core/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "gl_fixture.h"

namespace eng {
namespace {

constexpr Color4B kNavy{20, 30, 90, 255};
constexpr Color4B kGold{230, 180, 40, 255};
constexpr Color4B kRed{255, 0, 0, 255};

class BackdropTest : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    if (IsSkipped()) return;
    renderer_->setBackdropPictures(true);
    // Backdrop: a full-window fill and a translucent panel over most of it (well over the screen and a
    // half a picture must be worth); above them a small sprite that moves every frame.
    LayerColor* fill = LayerColor::create(kNavy);
    fill->setContentSize(Size(kWidth, kHeight));
    scene()->addChild(fill, -2);
    panel_ = Sprite::createWithTexture(solidTexture(Color4B{kGold.r, kGold.g, kGold.b, 160}, 4, 4, true));
    panel_->setScale(kWidth / 2.f, kHeight * 0.8f / 4);
    panel_->setPosition(kWidth / 2.f, kHeight / 2.f);
    scene()->addChild(panel_);
    mover_ = Sprite::createWithTexture(solidTexture(kRed));
    scene()->addChild(mover_);
  }
  void TearDown() override {
    if (renderer_) renderer_->setBackdropPictures(false);
    GLFixture::TearDown();
  }
  // Frames with the mover one pixel further each time, at least one, until the picture stands in for the
  // backdrop.
  void drawUntilThePictureIsUsed() {
    for (int frame = 0; frame < 10; ++frame) {
      mover_->setPosition(8.f + float(frame), 8);
      drawFrame();
      if (renderer_->getBackdropBatchesReused() > 0) break;
    }
    ASSERT_GT(renderer_->getBackdropBatchesReused(), 0u);
  }

  Sprite* panel_ = nullptr;
  Sprite* mover_ = nullptr;
};

TEST_F(BackdropTest, ThePictureGivesExactlyThePixelsOfItsBatches) {
  drawUntilThePictureIsUsed();
  EXPECT_EQ(renderer_->getDrawCallCount(), 2);  // the picture, then the mover
  const std::vector<uint8_t> fromPicture = pixels_;
  renderer_->setBackdropPictures(false);
  drawFrame();
  EXPECT_EQ(renderer_->getBackdropBatchesReused(), 0u);
  EXPECT_EQ(renderer_->getDrawCallCount(), 3);
  EXPECT_EQ(pixels_, fromPicture);
}

TEST_F(BackdropTest, AChangedBackdropIsDrawnAnew) {
  drawUntilThePictureIsUsed();
  const Color4B before = pixel(kWidth / 4, kHeight / 2);
  panel_->setColor(Color3B{0, 255, 0});
  drawFrame();
  EXPECT_EQ(renderer_->getBackdropBatchesReused(), 0u);
  EXPECT_NE(pixel(kWidth / 4, kHeight / 2), before);
  // Left as it is, the new backdrop gets a picture of its own, with the new colour in it.
  const Color4B changed = pixel(kWidth / 4, kHeight / 2);
  drawUntilThePictureIsUsed();
  EXPECT_EQ(pixel(kWidth / 4, kHeight / 2), changed);
}

// The picture covers the whole window, so a frame drawn from it skips the clear; one that is not must still
// begin on the clear colour, not on what the frames before left.
TEST_F(BackdropTest, AFrameWithoutThePictureBeginsOnTheClearColour) {
  drawUntilThePictureIsUsed();
  scene()->removeAllChildren();
  drawFrame();
  EXPECT_EQ(renderer_->getBackdropBatchesReused(), 0u);
  for (int x : {0, kWidth / 4, kWidth - 1}) EXPECT_EQ(pixel(x, kHeight / 2), (Color4B{0, 0, 0, 255})) << x;
}

// Half the design resolution in the same window: the viewport stays, the same vertices land elsewhere.
TEST_F(BackdropTest, ANewDesignResolutionIsDrawnAnew) {
  drawUntilThePictureIsUsed();
  director().setDesignResolutionSize(Size(kWidth / 2.f, kHeight / 2.f));
  drawFrame();
  EXPECT_EQ(renderer_->getBackdropBatchesReused(), 0u);
}

// A third layer over the backdrop (a board) gets a picture of its own, taken over the backdrop's: the
// frame drawn from it has the pixels of the batches, and a change in it leaves the backdrop's in use.
TEST_F(BackdropTest, ALayerOverTheBackdropIsAnExtensionOfItsPicture) {
  Sprite* board = Sprite::createWithTexture(solidTexture(Color4B{200, 60, 160, 200}, 4, 4, true));
  board->setScale(kWidth / 3.f, kHeight / 4.f);  // two thirds of the window, half of it drawn
  board->setPosition(kWidth / 2.f, kHeight / 2.f);
  scene()->addChild(board, 1);
  mover_->setLocalZOrder(2);
  drawUntilThePictureIsUsed();
  for (int frame = 0; frame < 10 && renderer_->getBackdropBatchesReused() < 3; ++frame) {
    mover_->setPosition(20.f + float(frame), 8);
    drawFrame();
  }
  EXPECT_EQ(renderer_->getBackdropBatchesReused(), 3u);
  EXPECT_EQ(renderer_->getDrawCallCount(), 2);  // the picture, then the mover
  const std::vector<uint8_t> fromPicture = pixels_;
  renderer_->setBackdropPictures(false);
  drawFrame();
  EXPECT_EQ(pixels_, fromPicture);
  renderer_->setBackdropPictures(true);
  drawUntilThePictureIsUsed();
  for (int frame = 0; frame < 10 && renderer_->getBackdropBatchesReused() < 3; ++frame) drawFrame();
  board->setPosition(kWidth / 2.f + 3, kHeight / 2.f);
  drawFrame();
  EXPECT_EQ(renderer_->getBackdropBatchesReused(), 2u);
  const std::vector<uint8_t> moved = pixels_;
  renderer_->setBackdropPictures(false);
  drawFrame();
  EXPECT_EQ(pixels_, moved);
}

// A jolt of the whole screen: a background larger than the window, a panel and a rim past the edge, moved
// together. Within the
// picture's margin (two pixels at this width) the picture, drawn shifted, gives the pixels of the batches
// drawn where they are; further, or with one part moved on its own, the batches are drawn.
TEST_F(BackdropTest, AScreenMovedWholeIsDrawnFromThePictureShifted) {
  scene()->removeAllChildren();
  Node* screen = Node::create();
  scene()->addChild(screen);
  Sprite* background = Sprite::createWithTexture(solidTexture(kNavy, 4, 4, true));  // left half navy
  background->setScale((kWidth + 8) / 4.f, (kHeight + 8) / 4.f);
  background->setPosition(kWidth / 2.f, kHeight / 2.f);
  screen->addChild(background);
  Sprite* panel = Sprite::createWithTexture(solidTexture(Color4B{kGold.r, kGold.g, kGold.b, 160}));
  panel->setScale(kWidth / 4.f, kHeight / 8.f);
  panel->setPosition(kWidth / 2.f, kHeight / 2.f);
  screen->addChild(panel);
  // Just past the left edge: only a picture with a margin has it to show when the screen moves right.
  Sprite* rim = Sprite::createWithTexture(solidTexture(kGold));
  rim->setScale(0.5f, kHeight / 4.f);
  rim->setPosition(-1, kHeight / 2.f);
  screen->addChild(rim);
  mover_ = Sprite::createWithTexture(solidTexture(kRed));
  scene()->addChild(mover_);
  drawUntilThePictureIsUsed();
  struct Case {
    const char* what;
    Vec2 screenAt, panelAt;
    bool fromPicture;
  } cases[] = {
      {"moved by a pixel", Vec2(1, -1), Vec2(kWidth / 2.f, kHeight / 2.f), true},
      {"moved by the margin", Vec2(-2, 2), Vec2(kWidth / 2.f, kHeight / 2.f), true},
      {"moved past the margin", Vec2(3, 0), Vec2(kWidth / 2.f, kHeight / 2.f), false},
      {"the panel moved on its own", Vec2(1, 0), Vec2(kWidth / 2.f + 1, kHeight / 2.f), false},
      {"back home", Vec2(0, 0), Vec2(kWidth / 2.f, kHeight / 2.f), true},
  };
  for (const Case& c : cases) {
    screen->setPosition(c.screenAt);
    panel->setPosition(c.panelAt);
    drawFrame();
    EXPECT_EQ(renderer_->getBackdropBatchesReused() > 0, c.fromPicture) << c.what;
    const std::vector<uint8_t> shown = pixels_;
    renderer_->setBackdropPictures(false);
    drawFrame();
    EXPECT_EQ(shown, pixels_) << c.what;
    renderer_->setBackdropPictures(true);
    panel->setPosition(kWidth / 2.f, kHeight / 2.f);
    screen->setPosition(0, 0);
    drawUntilThePictureIsUsed();
  }
}

// A render target keeps its texture object when drawn into again; what it shows must still be the new content.
TEST_F(BackdropTest, ARenderTargetDrawnIntoAgainIsNotTakenFromThePicture) {
  RefPtr<RenderTexture> target(RenderTexture::create(4, 4));  // kept past the frames' autorelease pools
  ASSERT_NE(target.get(), nullptr);
  ASSERT_TRUE(target->beginWithClear(kGold));
  target->end();
  Sprite* shown = Sprite::createWithTexture(target->getTexture());
  shown->setScale(4);
  shown->setPosition(kWidth / 4.f, kHeight / 2.f);
  scene()->addChild(shown, -1);  // under the panel, part of the backdrop
  drawUntilThePictureIsUsed();
  const Color4B before = pixel(kWidth / 4, kHeight / 2);
  ASSERT_TRUE(target->beginWithClear(kRed));
  target->end();
  drawFrame();
  EXPECT_NE(pixel(kWidth / 4, kHeight / 2), before);
}

}  // namespace
}  // namespace eng
