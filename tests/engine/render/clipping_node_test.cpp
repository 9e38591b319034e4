// Clipping nodes: the stencil is drawn into the mask before the content, nested clips nest their steps.
#include <gtest/gtest.h>

#include "engine/render/ClippingNode.h"
#include "render_fixture.h"

namespace eng {
namespace {

class ClippingNodeTest : public RenderFixture {};

TEST_F(ClippingNodeTest, StencilThenContentInTheirOwnBatches) {
  Texture2D* page = texture("page.png");
  Sprite* stencil = Sprite::createWithSpriteFrame(frame(page, Rect(0, 0, 10, 10)));
  ClippingNode* clip = ClippingNode::create(stencil);
  clip->setInverted(true);
  clip->setAlphaThreshold(0);
  addSprite(page);
  scene()->addChild(clip);
  addSprite(page, 0, clip);
  addSprite(page, 0, clip);
  addSprite(page);
  const RecordingRenderer& r = drawFrame();
  std::vector<std::string> steps = {"draw", "clip 0 begin inverted", "draw", "clip 0 content", "draw", "clip 0 end",
                                    "draw"};
  EXPECT_EQ(r.steps(), steps);
  ASSERT_EQ(r.batches().size(), 4u);
  EXPECT_TRUE(r.batches()[1].stencil);
  EXPECT_FALSE(r.batches()[2].stencil);
  EXPECT_EQ(r.batches()[2].indices.size(), 12u);  // both children in one call
  EXPECT_EQ(r.batches()[2].clipDepth, 1);
}

TEST_F(ClippingNodeTest, NestedClipsAndAClipWithoutStencil) {
  Texture2D* page = texture("page.png");
  ClippingNode* outer = ClippingNode::create(Sprite::createWithSpriteFrame(frame(page, Rect(0, 0, 10, 10))));
  ClippingNode* inner = ClippingNode::create(Sprite::createWithSpriteFrame(frame(page, Rect(0, 0, 5, 5))));
  ClippingNode* bare = ClippingNode::create();
  scene()->addChild(outer);
  outer->addChild(inner);
  inner->addChild(bare);
  addSprite(page, 0, bare);
  std::vector<std::string> steps = {"clip 0 begin", "draw", "clip 0 content", "clip 1 begin", "draw",
                                    "clip 1 content", "draw", "clip 1 end", "clip 0 end"};
  EXPECT_EQ(drawFrame().steps(), steps);
}

TEST_F(ClippingNodeTest, StencilMovesWithTheClipAndRunsItsActions) {
  Texture2D* page = texture("page.png");
  Sprite* stencil = Sprite::createWithSpriteFrame(frame(page, Rect(0, 0, 10, 10)));
  ClippingNode* clip = ClippingNode::create(stencil);
  clip->setPosition(100, 50);
  scene()->addChild(clip);
  EXPECT_TRUE(stencil->isRunning());
  const auto& v = drawFrame().batches().at(0).vertices;
  EXPECT_FLOAT_EQ(v[0].x, 95);
  EXPECT_FLOAT_EQ(v[0].y, 45);
  RefPtr<Sprite> keep(stencil);  // the clip goes with its removal; the stencil is looked at afterwards
  clip->removeFromParent();
  EXPECT_FALSE(stencil->isRunning());
}

}  // namespace
}  // namespace eng
