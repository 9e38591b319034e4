// The dialog veil: it covers the window and no touch gets past it, with or without its art.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Sprite.h"
#include "engine/render/Scale9Sprite.h"
#include "game/shell/BackgroundLayer.h"

// Stacks a veil at z 10 over a listening node at z 0 and tells by a counter whether taps get
// through. Scene graph priority offers a touch to the upper node first, so the counter rises only
// when the veil is absent or lets the touch pass. The later tests reuse the same stack without the
// veil's picture, then check the optional background sprite and the colour setters.
class BackgroundLayerTest : public ShellFixture {
 protected:
  // A listener below the veil that counts the touches reaching it.
  void addCounterBelow() {
    auto* below = eng::Node::create();
    below->setContentSize(eng::Size(720, 1280));
    scene()->addChild(below, 0);
    auto* listener = eng::EventListenerTouchOneByOne::create();
    // The callback ignores the touch position, so each touch offered to it counts, wherever it
    // lands.
    listener->onTouchBegan = [this](eng::Touch*, eng::Event*) {
      ++touchesBelow;
      return true;
    };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, below);
  }

  void tap(const eng::Vec2& at) {
    director().getEventDispatcher().touchBegan(0, at);
    director().getEventDispatcher().touchEnded(0, at);
  }

  int touchesBelow = 0;
};

TEST_F(BackgroundLayerTest, VeilCoversTheWindowAndSwallowsEveryTouch) {
  registerPlaceholderFrames({"result_record_mask.png"}, eng::Size(8, 8));
  addCounterBelow();
  // A tap before the veil exists proves that the counter works; without it, an unchanged count
  // later would prove nothing.
  tap(eng::Vec2(100, 100));
  ASSERT_EQ(touchesBelow, 1);

  BackgroundLayer* veil = BackgroundLayer::create();
  ASSERT_NE(veil, nullptr);
  scene()->addChild(veil, 10);
  ASSERT_EQ(veil->getChildrenCount(), 1u);
  auto* mask = dynamic_cast<eng::Scale9Sprite*>(veil->getChildren().front());
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->getPreferredSize(), eng::Size(720, 1280));
  EXPECT_EQ(mask->getPosition(), eng::Vec2(360, 640));
  EXPECT_EQ(mask->getOpacity(), 130);
  EXPECT_EQ(mask->getCapInsets(), eng::Rect(2, 2, 2, 2));

  // Two of the points are opposite corners of the window, so a veil even slightly too small or off
  // centre would let one through and raise the count above 1.
  for (const eng::Vec2& at : {eng::Vec2(0, 0), eng::Vec2(360, 640), eng::Vec2(720, 1280)}) tap(at);
  EXPECT_EQ(touchesBelow, 1);

  veil->removeFromParent();
  tap(eng::Vec2(100, 100));
  EXPECT_EQ(touchesBelow, 2) << "a removed veil lets touches through again";
}

TEST_F(BackgroundLayerTest, WithoutItsFrameTheVeilIsInvisibleButStillSwallows) {
  addCounterBelow();
  BackgroundLayer* veil = BackgroundLayer::create();
  ASSERT_NE(veil, nullptr);
  scene()->addChild(veil, 10);
  // No frame was registered in this test, so the veil is created without its mask child.
  EXPECT_EQ(veil->getChildrenCount(), 0u);
  tap(eng::Vec2(360, 640));
  EXPECT_EQ(touchesBelow, 0);
}

TEST_F(BackgroundLayerTest, BackgroundSpriteAndColour) {
  registerPlaceholderFrames({"dialog_bg.png"}, eng::Size(500, 300));
  BackgroundLayer* veil = BackgroundLayer::create();
  veil->setBgSpriteScale(2);  // no sprite yet: nothing happens
  veil->addBgSpriteByFrameName("dialog_bg.png");
  ASSERT_NE(veil->getBgSprite(), nullptr);
  EXPECT_EQ(veil->getBgSprite()->getPosition(), eng::Vec2(360, 640));
  veil->setBgSpriteScale(1.5f);
  EXPECT_FLOAT_EQ(veil->getBgSprite()->getScale(), 1.5f);
  // The four values are split: 10, 20, 30 become the node's colour and the alpha of 40 becomes its
  // opacity.
  veil->setColor4B(eng::Color4B{10, 20, 30, 40});
  EXPECT_EQ(veil->getColor(), (eng::Color3B{10, 20, 30}));
  EXPECT_EQ(veil->getOpacity(), 40);
  veil->addSwallowTouches(true);
  EXPECT_TRUE(veil->getSwallowFlag());
}
