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
  // Frames with the mover one pixel further each time, until the picture stands in for the backdrop.
  void drawUntilThePictureIsUsed() {
    for (int frame = 0; frame < 10 && renderer_->getBackdropBatchesReused() == 0; ++frame) {
      mover_->setPosition(8.f + float(frame), 8);
      drawFrame();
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
