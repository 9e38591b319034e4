// Clipping nodes: the stencil is drawn into the mask before the content, nested clips nest their steps; a
// rectangular stencil cuts the content instead.
#include <gtest/gtest.h>

#include <algorithm>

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

// The x and y range of a batch's vertices, and of its texture coordinates.
struct Extent {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minU = 1e9f, maxU = -1e9f;
};
Extent extentOf(const std::vector<Vertex2D>& vertices) {
  Extent e;
  for (const Vertex2D& v : vertices) {
    e.minX = std::min(e.minX, v.x), e.maxX = std::max(e.maxX, v.x);
    e.minY = std::min(e.minY, v.y), e.maxY = std::max(e.maxY, v.y);
    e.minU = std::min(e.minU, v.u), e.maxU = std::max(e.maxU, v.u);
  }
  return e;
}

TEST_F(ClippingNodeTest, RectangularStencilCutsTheContentInTheSameBatch) {
  Texture2D* page = texture("page.png");
  ClippingNode* clip = ClippingNode::create(Sprite::createWithSpriteFrame(frame(page, Rect(0, 0, 10, 10))));
  clip->setStencilIsRectangle(true);
  clip->setPosition(100, 50);  // the mask covers 95..105 x 45..55
  addSprite(page);
  scene()->addChild(clip);
  addSprite(page, 0, clip);                           // 84..116 x 34..66: cut on every side
  addSprite(page, 0, clip)->setPosition(200, 0);      // wholly outside: gone
  const RecordingRenderer& r = drawFrame();
  EXPECT_EQ(r.steps(), std::vector<std::string>{"draw"});
  ASSERT_EQ(r.batches().size(), 1u);
  const std::vector<Vertex2D>& all = r.batches()[0].vertices;
  Extent cut = extentOf(std::vector<Vertex2D>(all.begin() + 4, all.end()));
  EXPECT_FLOAT_EQ(cut.minX, 95);
  EXPECT_FLOAT_EQ(cut.maxX, 105);
  EXPECT_FLOAT_EQ(cut.minY, 45);
  EXPECT_FLOAT_EQ(cut.maxY, 55);
  EXPECT_NEAR(cut.minU, 11 / 256.f, 1e-6);  // the texture is cut where the quad is, not squeezed
  EXPECT_NEAR(cut.maxU, 21 / 256.f, 1e-6);
  EXPECT_EQ(r.batches()[0].indices.size() % 3, 0u);
}

TEST_F(ClippingNodeTest, RectangularStencilsNestAndFollowMirroredOrTurnedClips) {
  Texture2D* page = texture("page.png");
  ClippingNode* outer = ClippingNode::create(Sprite::createWithSpriteFrame(frame(page, Rect(0, 0, 20, 20))));
  ClippingNode* inner = ClippingNode::create(Sprite::createWithSpriteFrame(frame(page, Rect(0, 0, 20, 20))));
  for (ClippingNode* clip : {outer, inner}) clip->setStencilIsRectangle(true);
  outer->setPosition(100, 100);  // 90..110
  outer->setScaleX(-1);          // mirrored: the same square, wound the other way
  inner->setPosition(10, 10);    // 100..120 before the mirror, 80..100 x 100..120 after it
  inner->setRotation(90);        // a square turned a quarter covers the same square
  scene()->addChild(outer);
  outer->addChild(inner);
  addSprite(page, 0, inner);
  const RecordingRenderer& r = drawFrame();
  ASSERT_EQ(r.batches().size(), 1u);
  Extent cut = extentOf(r.batches()[0].vertices);
  EXPECT_NEAR(cut.minX, 90, 1e-4);
  EXPECT_NEAR(cut.maxX, 100, 1e-4);
  EXPECT_NEAR(cut.minY, 100, 1e-4);
  EXPECT_NEAR(cut.maxY, 110, 1e-4);
}

}  // namespace
}  // namespace eng
