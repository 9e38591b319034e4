// Batching and quad geometry: draw-call counts for known trees, sprite vertices, colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/GLProgram.h"
#include "engine/render/SpriteQuad.h"
#include "render_fixture.h"

namespace eng {
namespace {

class BatchRendererTest : public RenderFixture {};

TEST_F(BatchRendererTest, SpritesOfOnePageAreOneDrawCall) {
  Texture2D* page = texture("page.png");
  for (int i = 0; i < 50; ++i) addSprite(page)->setPosition(float(i * 10), 100);
  const RecordingRenderer& r = drawFrame();
  ASSERT_EQ(r.getDrawCallCount(), 1);
  EXPECT_EQ(r.batches()[0].vertices.size(), 200u);
  EXPECT_EQ(r.batches()[0].indices.size(), 300u);
}

// Batches follow draw order (z-order, then arrival), so only runs of equal state merge.
TEST_F(BatchRendererTest, DrawOrderDecidesWhatMerges) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> pageAndZ;  // one sprite each, added in this order
    int drawCalls;
  };
  const Case cases[] = {
      {"alternating pages", {{0, 0}, {1, 0}, {0, 0}, {1, 0}}, 4},
      {"z-order groups the pages", {{0, 0}, {1, 1}, {0, 0}, {1, 1}}, 2},
      {"negative z goes first", {{0, 0}, {1, -1}, {0, 0}}, 2},
      {"one page", {{0, 3}, {0, -2}, {0, 0}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Texture2D* pages[2] = {texture("a.png"), texture("b.png")};
    Node* holder = Node::create();
    scene()->addChild(holder);
    for (auto [page, z] : c.pageAndZ) addSprite(pages[page], z, holder);
    EXPECT_EQ(drawFrame().getDrawCallCount(), c.drawCalls);
    holder->removeFromParent();
  }
}

// A draw joins an earlier batch of its state when nothing drawn since touches its area: the pixels are the
// same, the draw calls fewer. Anything in between that it overlaps keeps it in order.
TEST_F(BatchRendererTest, DrawsThatCannotOverlapShareABatch) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> pageAndX;  // 32 x 32 sprites at (x, 0), in draw order
    std::vector<int> batchPages;
  };
  const Case cases[] = {
      {"apart: pages gather", {{0, 0}, {1, 100}, {0, 200}, {1, 300}}, {0, 1}},
      {"the one between overlaps", {{0, 0}, {1, 190}, {0, 200}}, {0, 1, 0}},
      {"edges touching count as overlap", {{0, 0}, {1, 32}, {0, 64}}, {0, 1, 0}},
      {"a batch's area spans all its draws", {{0, 0}, {1, 0}, {1, 100}, {0, 100}}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Texture2D* pages[2] = {texture("a.png"), texture("b.png")};
    Node* holder = Node::create();
    scene()->addChild(holder);
    for (auto [page, x] : c.pageAndX) addSprite(pages[page], 0, holder)->setPosition(x, 0);
    const RecordingRenderer& r = drawFrame();
    std::vector<int> batchPages;
    for (const auto& batch : r.batches()) batchPages.push_back(batch.state.texture == pages[0] ? 0 : 1);
    EXPECT_EQ(batchPages, c.batchPages);
    holder->removeFromParent();
  }
}

TEST_F(BatchRendererTest, BlendProgramAndFlatColourSplitBatches) {
  Texture2D* page = texture("page.png");
  addSprite(page);
  addSprite(page)->setBlendFunc(BlendFunc::additive());
  addSprite(page);
  Sprite* grey = addSprite(page);
  grey->setShaderProgram(GLProgramCache::shared().getGrayProgram());
  scene()->addChild(LayerColor::create(Color4B{0, 0, 0, 128}));
  addSprite(page);
  const RecordingRenderer& r = drawFrame();
  ASSERT_EQ(r.getDrawCallCount(), 6);
  EXPECT_EQ(r.batches()[1].state.blend, BlendFunc::additive());
  EXPECT_NE(r.batches()[3].state.program, nullptr);
  EXPECT_EQ(r.batches()[4].state.texture, nullptr);
  GLProgramCache::shared().removeAllPrograms();
}

// Stands in for a particle burst: a sprite that may trade places with its keyed siblings.
class KeyedSprite : public Sprite {
 public:
  uint64_t key = 0;
  uint64_t getBatchKey() const override { return key; }
};

// Keyed siblings of one z-order are drawn grouped by key (ascending, arrival order within a key); an
// unkeyed sibling or another z-order bounds the group.
TEST_F(BatchRendererTest, KeyedSiblingsDrawGroupedByKey) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint64_t, int>> keyAndZ;  // one sprite each, in order of arrival
    std::vector<int> drawOrder;                     // arrival indices as drawn
  } cases[] = {
      {"grouped by key", {{2, 0}, {1, 0}, {2, 0}, {1, 0}}, {1, 3, 0, 2}},
      {"an unkeyed sibling keeps its place", {{2, 0}, {1, 0}, {0, 0}, {2, 0}, {1, 0}}, {1, 0, 2, 4, 3}},
      {"z-orders do not mix", {{2, 0}, {1, 1}, {1, 0}, {2, 1}}, {2, 0, 1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Texture2D* page = texture("page.png");
    Node* holder = Node::create();
    scene()->addChild(holder);
    std::vector<const Node*> sprites;
    for (auto [key, z] : c.keyAndZ) {
      auto* sprite = createAutoreleased<KeyedSprite>();
      sprite->initWithSpriteFrame(frame(page, Rect(0, 0, 32, 32)));
      sprite->key = key;
      // Keys stand for blend modes here, so a group is one batch.
      if (key == 2) sprite->setBlendFunc(BlendFunc::additive());
      holder->addChild(sprite, z);
      sprites.push_back(sprite);
    }
    std::vector<const Node*> expected;
    for (int i : c.drawOrder) expected.push_back(sprites[size_t(i)]);
    const RecordingRenderer& r = drawFrame();
    std::vector<const Node*> drawn(r.drawnNodes().end() - std::ptrdiff_t(sprites.size()), r.drawnNodes().end());
    EXPECT_EQ(drawn, expected);
    holder->removeFromParent();
  }
}

// What drawQuads hands over merges with sprites of the same state, with the indices of plain quads.
TEST_F(BatchRendererTest, QuadsMergeWithSpritesOfTheSameState) {
  class Quads : public Node {
   public:
    const Texture2D* page = nullptr;
    void draw(Renderer& renderer, const AffineTransform&) override {
      Vertex2D vertices[8];
      for (int i = 0; i < 8; ++i) vertices[i] = Vertex2D{float(i), float(i % 2), 0, 0, Color4B{255, 255, 255, 255}};
      renderer.drawQuads(*this, DrawState{page, nullptr, BlendFunc()}, vertices, 2);
    }
  };
  Texture2D* page = texture("page.png");
  addSprite(page);
  auto* quads = createAutoreleased<Quads>();
  quads->page = page;
  scene()->addChild(quads);
  addSprite(page);
  const RecordingRenderer& r = drawFrame();
  ASSERT_EQ(r.getDrawCallCount(), 1);
  const std::vector<uint16_t> indices = r.batches()[0].indices;
  ASSERT_EQ(indices.size(), 24u);
  for (size_t i = 0; i < indices.size(); ++i) {
    const uint16_t corner[6] = {0, 1, 2, 2, 1, 3};
    EXPECT_EQ(indices[i], uint16_t(i / 6 * 4 + corner[i % 6])) << i;
  }
  // Triangles of the same state join too: the quads keep those indices and the triangles' follow theirs.
  class Triangle : public Node {
   public:
    const Texture2D* page = nullptr;
    void draw(Renderer& renderer, const AffineTransform&) override {
      const Vertex2D vertices[3] = {{0, 0, 0, 0, {}}, {1, 0, 0, 0, {}}, {0, 1, 0, 0, {}}};
      const uint16_t order[3] = {2, 1, 0};
      renderer.drawTriangles(*this, DrawState{page, nullptr, BlendFunc()}, vertices, 3, order, 3);
    }
  };
  auto* triangle = createAutoreleased<Triangle>();
  triangle->page = page;
  scene()->addChild(triangle);
  const RecordingRenderer& mixed = drawFrame();
  ASSERT_EQ(mixed.getDrawCallCount(), 1);
  const std::vector<uint16_t>& all = mixed.batches()[0].indices;
  ASSERT_EQ(all.size(), 27u);
  EXPECT_TRUE(std::equal(indices.begin(), indices.end(), all.begin()));
  EXPECT_EQ(std::vector<uint16_t>(all.end() - 3, all.end()), (std::vector<uint16_t>{18, 17, 16}));
}

TEST_F(BatchRendererTest, NothingToShowIsNotDrawn) {
  Texture2D* page = texture("page.png");
  addSprite(page)->setVisible(false);
  scene()->addChild(Sprite::createWithSpriteFrameName("missing.png"));
  scene()->addChild(Sprite::createWithSpriteFrame(SpriteFrame::createPlaceholder("ph.png", Size(10, 10))));
  addSprite(page)->setOpacity(0);
  addSprite(page, 1)->setBlendFunc(BlendFunc::additive());
  scene()->getChildren().back()->setOpacity(0);
  EXPECT_EQ(drawFrame().getDrawCallCount(), 0);
}

// A faded-out sprite still counts where zero is not nothing: replacing what lies below, or taking a mask.
TEST_F(BatchRendererTest, FadedOutSpritesThatStillChangePixelsAreDrawn) {
  RefPtr<Texture2D> held(texture("page.png"));  // outlives the first sprite
  Texture2D* page = held.get();
  Sprite* opaque = addSprite(page);
  opaque->setOpacity(0);
  opaque->setBlendFunc(BlendFunc::opaque());
  EXPECT_EQ(drawFrame().getDrawCallCount(), 1);
  opaque->removeFromParent();
  Sprite* mask = Sprite::createWithSpriteFrame(frame(page, Rect(0, 0, 32, 32)));
  mask->setOpacity(0);
  auto* clip = ClippingNode::create(mask);
  clip->setAlphaThreshold(1);
  clip->addChild(Sprite::createWithSpriteFrame(frame(page, Rect(0, 0, 32, 32))));
  scene()->addChild(clip);
  const RecordingRenderer& r = drawFrame();
  ASSERT_EQ(r.getDrawCallCount(), 2);
  EXPECT_TRUE(r.batches()[0].stencil);
}

// Zero colour is not zero alpha: an opaque black sprite darkens what lies below, so it is drawn.
TEST_F(BatchRendererTest, AnOpaqueBlackSpriteIsDrawn) {
  Sprite* black = addSprite(texture("page.png"));
  black->setColor(Color3B{0, 0, 0});
  const RecordingRenderer& r = drawFrame();
  ASSERT_EQ(r.getDrawCallCount(), 1);
  ASSERT_EQ(r.batches()[0].vertices.size(), 4u);
  EXPECT_EQ(r.batches()[0].vertices[0].color.a, 255);
}

// Geometry that covers no pixel (a pop-in at scale 0) still joins the batches: dropping it once split the
// moving sprites of play from a batch that had settled earlier in the frame.
TEST_F(BatchRendererTest, ASpriteAtScaleZeroStillJoinsItsBatch) {
  Texture2D* page = texture("page.png");
  addSprite(page);
  addSprite(page)->setScale(0);
  addSprite(page);
  const RecordingRenderer& r = drawFrame();
  ASSERT_EQ(r.getDrawCallCount(), 1);
  EXPECT_EQ(r.batches()[0].vertices.size(), 12u) << "three quads, the empty one included";
}

TEST_F(BatchRendererTest, ABatchHoldsAtMostSixteenBitIndices) {
  Texture2D* page = texture("page.png");
  for (int i = 0; i < 20000; ++i) addSprite(page);
  const RecordingRenderer& r = drawFrame();
  ASSERT_EQ(r.getDrawCallCount(), 2);
  EXPECT_EQ(r.batches()[0].vertices.size(), 65536u);
  EXPECT_EQ(r.batches()[1].vertices.size(), 80000u - 65536u);
  EXPECT_EQ(r.batches()[1].indices.front(), 0);
}

TEST_F(BatchRendererTest, SpriteQuadInWorldSpace) {
  Texture2D* page = texture("page.png", 128, 64);
  Sprite* sprite = Sprite::createWithSpriteFrame(frame(page, Rect(32, 16, 40, 20)));
  sprite->setPosition(100, 200);
  sprite->setScale(2);
  scene()->addChild(sprite);
  const auto& v = drawFrame().batches().at(0).vertices;
  ASSERT_EQ(v.size(), 4u);
  // Bottom-left, bottom-right, top-left, top-right around the centre anchor, doubled.
  EXPECT_FLOAT_EQ(v[0].x, 60);
  EXPECT_FLOAT_EQ(v[0].y, 180);
  EXPECT_FLOAT_EQ(v[3].x, 140);
  EXPECT_FLOAT_EQ(v[3].y, 220);
  // The bottom of the image is the larger v (textures run top down).
  EXPECT_FLOAT_EQ(v[0].u, 32 / 128.f);
  EXPECT_FLOAT_EQ(v[0].v, 36 / 64.f);
  EXPECT_FLOAT_EQ(v[3].u, 72 / 128.f);
  EXPECT_FLOAT_EQ(v[3].v, 16 / 64.f);
}

// A sprite keeps its quad between frames; a new frame, texture or flip is drawn with its own.
TEST_F(BatchRendererTest, ASpriteChangedSinceItsLastFrameIsDrawnAnew) {
  Texture2D* page = texture("page.png", 128, 64);
  Sprite* sprite = Sprite::createWithSpriteFrame(frame(page, Rect(32, 16, 40, 20)));
  scene()->addChild(sprite);
  // The texture column shown at the sprite's left edge, and the sprite's width.
  const auto leftU = [&] {
    const auto& v = drawFrame().batches().at(0).vertices;
    return std::min_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.x < b.x; })->u;
  };
  const auto width = [&] {
    const auto& v = drawFrame().batches().at(0).vertices;
    return std::abs(v.at(1).x - v.at(0).x);
  };
  EXPECT_FLOAT_EQ(leftU(), 32 / 128.f);
  sprite->setFlippedX(true);
  EXPECT_FLOAT_EQ(leftU(), 72 / 128.f);
  sprite->setSpriteFrame(frame(page, Rect(0, 0, 8, 8)));
  EXPECT_FLOAT_EQ(leftU(), 8 / 128.f);
  sprite->setFlippedX(false);
  EXPECT_FLOAT_EQ(leftU(), 0);
  EXPECT_FLOAT_EQ(width(), 8);
  sprite->setTexture(texture("whole.png", 16, 16));
  EXPECT_FLOAT_EQ(width(), 16);
}

// The corners of a quad, by position, mapped to the texture point (in pixels) they show.
struct Corner {
  Vec2 position;
  Vec2 pagePixel;
};

void expectCorners(const LocalQuad& quad, const Size& page, std::initializer_list<Corner> corners) {
  for (const Corner& corner : corners) {
    bool found = false;
    for (int i = 0; i < 4; ++i) {
      if (quad.position[i] == corner.position) {
        found = true;
        EXPECT_NEAR(quad.texCoord[i].x * page.width, corner.pagePixel.x, 1e-3) << corner.position.x;
        EXPECT_NEAR(quad.texCoord[i].y * page.height, corner.pagePixel.y, 1e-3) << corner.position.y;
      }
    }
    EXPECT_TRUE(found) << "no corner at " << corner.position.x << "," << corner.position.y;
  }
}

TEST(FrameQuadTest, RotatedTrimmedAndFlippedFrames) {
  Size page(100, 100);
  FrameGeometry upright{page, Rect(10, 20, 30, 40), false, Vec2(), Size(30, 40)};
  expectCorners(frameQuad(upright, false, false), page,
                {{{0, 0}, {10, 60}}, {{30, 0}, {40, 60}}, {{0, 40}, {10, 20}}, {{30, 40}, {40, 20}}});
  // Stored turned clockwise: the upright top-left is the stored top-right, 40 wide and 30 high.
  FrameGeometry rotated{page, Rect(10, 20, 30, 40), true, Vec2(), Size(30, 40)};
  expectCorners(frameQuad(rotated, false, false), page,
                {{{0, 40}, {50, 20}}, {{30, 40}, {50, 50}}, {{0, 0}, {10, 20}}, {{30, 0}, {10, 50}}});
  // Trimmed 30 x 40 out of 50 x 60, centre moved 5 right and 2 up.
  FrameGeometry trimmed{page, Rect(10, 20, 30, 40), false, Vec2(5, 2), Size(50, 60)};
  expectCorners(frameQuad(trimmed, false, false), page, {{{15, 12}, {10, 60}}, {{45, 52}, {40, 20}}});
  // Flipped: the image is mirrored inside the untrimmed frame.
  expectCorners(frameQuad(trimmed, true, false), page, {{{35, 12}, {10, 60}}, {{5, 52}, {40, 20}}});
  expectCorners(frameQuad(upright, false, true), page, {{{0, 40}, {10, 60}}, {{30, 0}, {40, 20}}});
}

TEST_F(BatchRendererTest, ColourAndOpacityCascadePremultiplied) {
  Texture2D* page = texture("page.png");
  Node* parent = Sprite::create();
  scene()->addChild(parent);
  parent->setOpacity(128);
  Sprite* child = addSprite(page, 0, parent);
  child->setColor(Color3B{255, 0, 100});
  const Vertex2D& v = drawFrame().batches().at(0).vertices.at(0);
  EXPECT_EQ(v.color, (Color4B{128, 0, 50, 128}));
}

TEST_F(BatchRendererTest, ColourLayerFillsItsRectangle) {
  LayerColor* layer = LayerColor::create(Color4B{255, 255, 255, 51});
  layer->setContentSize(Size(720, 1280));
  scene()->addChild(layer);
  const auto& v = drawFrame().batches().at(0).vertices;
  ASSERT_EQ(v.size(), 4u);
  EXPECT_FLOAT_EQ(v[3].x, 720);
  EXPECT_FLOAT_EQ(v[3].y, 1280);
  EXPECT_EQ(v[0].color, (Color4B{51, 51, 51, 51}));
}

}  // namespace
}  // namespace eng
