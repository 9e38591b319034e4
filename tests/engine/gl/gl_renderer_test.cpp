// Pixels that matter, drawn offscreen: sprites where they should be, blending, clipping, grey filter.
#include <gtest/gtest.h>

#include "engine/core/Sprite.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/GLProgram.h"
#include "gl_fixture.h"

namespace eng {
namespace {

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

class GLRendererTest : public GLFixture {
 protected:
  // A square of `size` units at `centre`, of one colour.
  Sprite* square(Color4B color, Vec2 centre, float size, Node* parent = nullptr, bool rightHalfClear = false) {
    Sprite* sprite = Sprite::createWithTexture(solidTexture(color, 4, 4, rightHalfClear));
    sprite->setScale(size / 4);
    sprite->setPosition(centre);
    if (parent) parent->addChild(sprite);
    return sprite;
  }
  LayerColor* fill(Color4B color, Node* parent) {
    LayerColor* layer = LayerColor::create(color);
    layer->setContentSize(Size(kWidth, kHeight));
    parent->addChild(layer);
    return layer;
  }
};

TEST_F(GLRendererTest, SpriteColourWhereItShouldBe) {
  square(kRed, Vec2(20, 30), 10, scene());
  drawFrame();
  EXPECT_EQ(pixel(20, 30), kRed);
  EXPECT_EQ(pixel(16, 26), kRed);
  EXPECT_EQ(pixel(13, 30), kBlack);  // just left of it
  EXPECT_EQ(pixel(20, 36), kBlack);  // just above it
  EXPECT_EQ(renderer_->getDrawCallCount(), 1);
}

TEST_F(GLRendererTest, TranslucencyAndTintArePremultiplied) {
  fill(Color4B{255, 255, 255, 255}, scene());
  Sprite* half = square(kRed, Vec2(16, 16), 8, scene());
  half->setOpacity(128);
  Sprite* tinted = square(Color4B{255, 255, 255, 255}, Vec2(40, 16), 8, scene());
  tinted->setColor(Color3B{0, 0, 255});
  drawFrame();
  Color4B blended = pixel(16, 16);
  EXPECT_EQ(blended.r, 255);
  EXPECT_NEAR(blended.g, 127, 2);
  EXPECT_NEAR(blended.b, 127, 2);
  EXPECT_EQ(pixel(40, 16), kBlue);
}

// Opaque drawing replaces what lies below instead of blending with it: a half-faded red square over white
// comes out half red on black, not pink.
TEST_F(GLRendererTest, OpaqueBlendReplacesTheBackground) {
  fill(Color4B{255, 255, 255, 255}, scene());
  Sprite* opaque = square(kRed, Vec2(16, 16), 8, scene());
  opaque->setOpacity(128);
  opaque->setBlendFunc(BlendFunc::opaque());
  square(kBlue, Vec2(40, 16), 8, scene());  // blending is back on for what follows
  Sprite* faded = square(kRed, Vec2(40, 16), 8, scene());
  faded->setOpacity(128);
  drawFrame();
  Color4B replaced = pixel(16, 16);
  EXPECT_NEAR(replaced.r, 128, 2);
  EXPECT_EQ(replaced.g, 0);
  EXPECT_EQ(replaced.b, 0);
  Color4B blended = pixel(40, 16);
  EXPECT_NEAR(blended.r, 128, 2);
  EXPECT_NEAR(blended.b, 127, 2);
}

TEST_F(GLRendererTest, ClippedRegionLeftUntouched) {
  struct Case {
    const char* name;
    bool inverted;
    Color4B inside, outside;
  };
  const Case cases[] = {{"normal", false, kRed, kGreen}, {"inverted", true, kGreen, kRed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* holder = Node::create();
    scene()->addChild(holder);
    fill(kGreen, holder);
    ClippingNode* clip = ClippingNode::create(square(kBlue, Vec2(32, 48), 16));
    clip->setInverted(c.inverted);
    holder->addChild(clip);
    fill(kRed, clip);
    drawFrame();
    EXPECT_EQ(pixel(32, 48), c.inside);
    EXPECT_EQ(pixel(25, 41), c.inside);
    EXPECT_EQ(pixel(22, 48), c.outside);
    EXPECT_EQ(pixel(2, 2), c.outside);
    EXPECT_EQ(pixel(60, 90), c.outside);
    holder->removeFromParent();
  }
}

TEST_F(GLRendererTest, AlphaThresholdAndNestedClipsIntersect) {
  fill(kGreen, scene());
  // The stencil's right half is transparent: with threshold 0 only its left half clips.
  ClippingNode* outer = ClippingNode::create(square(kBlue, Vec2(32, 48), 32, nullptr, true));
  outer->setAlphaThreshold(0);
  scene()->addChild(outer);
  ClippingNode* inner = ClippingNode::create(square(kBlue, Vec2(32, 40), 16));
  outer->addChild(inner);
  fill(kRed, inner);
  drawFrame();
  EXPECT_EQ(pixel(28, 40), kRed);    // in both masks
  EXPECT_EQ(pixel(36, 40), kGreen);  // in the inner square, but on the outer's transparent half
  EXPECT_EQ(pixel(28, 56), kGreen);  // in the outer mask only
}

TEST_F(GLRendererTest, GreyFilterKeepsAlphaAndLuminance) {
  Sprite* sprite = square(kRed, Vec2(16, 16), 8, scene());
  GLProgram* grey = GLProgramCache::shared().getGrayProgram();
  ASSERT_NE(grey, nullptr);
  sprite->setShaderProgram(grey);
  square(kRed, Vec2(40, 16), 8, scene());
  drawFrame();
  Color4B g = pixel(16, 16);
  EXPECT_NEAR(g.r, 76, 2);
  EXPECT_EQ(g.r, g.g);
  EXPECT_EQ(g.g, g.b);
  EXPECT_EQ(pixel(40, 16), kRed);
  EXPECT_EQ(renderer_->getDrawCallCount(), 2);
}

TEST_F(GLRendererTest, BrokenShaderProgramIsRejected) {
  GLProgram* broken = GLProgram::createWithSources("broken", "not glsl", "not glsl either");
  ASSERT_NE(broken, nullptr);
  EXPECT_FALSE(renderer_->prepareProgram(*broken));
  // A sprite given it anyway draws with the standard program.
  Sprite* sprite = square(kRed, Vec2(16, 16), 8, scene());
  sprite->setShaderProgram(broken);
  drawFrame();
  EXPECT_EQ(pixel(16, 16), kRed);
}

// States readied ahead of their first use are drawn at the next frame's start and show nothing: not the
// blended ones (zero colour), nor the opaque one or the custom program's, which are left out. Their texture
// is held until then.
TEST_F(GLRendererTest, PreparedStatesLeaveNoPixel) {
  constexpr Color4B kNavy{20, 30, 90, 255};
  renderer_->setClearColor(kNavy);
  RefPtr<Texture2D> texture(solidTexture(kRed));
  DrawState state;
  state.texture = texture.get();
  for (BlendFunc blend : {BlendFunc{1, 1}, BlendFunc::alphaPremultiplied(), BlendFunc::opaque()}) {
    state.blend = blend;
    renderer_->prepareDrawState(state);
  }
  state.program = GLProgramCache::shared().getGrayProgram();
  renderer_->prepareDrawState(state);
  texture.reset();
  AutoreleasePool::shared().drain();  // only the renderer holds the texture now
  drawFrame();
  renderer_->setClearColor(kBlack);
  EXPECT_EQ(renderer_->getDrawCallCount(), 0);
  const std::vector<uint8_t> navy = [&] {
    std::vector<uint8_t> all;
    for (int i = 0; i < kWidth * kHeight; ++i) all.insert(all.end(), {kNavy.r, kNavy.g, kNavy.b, kNavy.a});
    return all;
  }();
  EXPECT_EQ(pixels_, navy);
}

TEST_F(GLRendererTest, DesignResolutionIsLetterboxedIntoTheWindow) {
  director().setDesignResolutionSize(Size(kWidth, kWidth));  // square design in a tall window
  fill(kRed, scene())->setContentSize(Size(kWidth, kWidth));
  drawFrame();
  EXPECT_EQ(pixel(32, 48), kRed);
  EXPECT_EQ(pixel(32, 10), kBlack);  // the bar below
  EXPECT_EQ(pixel(32, 85), kBlack);  // the bar above
}

}  // namespace
}  // namespace eng
