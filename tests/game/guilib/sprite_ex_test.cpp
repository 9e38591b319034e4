// The touchable sprite: taps, drags, the pressed frame and zoom, hidden ancestors, the touch margin,
// sounds, the listener switches and the retained call-back properties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiFixture.h"
#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/guilib/Classes/gui/zubUISpriteEx.h"

namespace {
// Sends touches to a sprite in the middle of the scene and checks which callbacks, frames, scales
// and sounds follow. Most touch tests place the sprite with add(), whose callbacks append the node
// they receive to begins and ends, so the lengths of these lists count the touches that were
// accepted. Whole taps and drags go through the fixture's helpers, while tests that look at the
// state during a touch send its start and end separately. Other tests work on the sprite without
// touches: its creation forms and the reference counts of its callbacks.
const eng::Vec2 kCentre(360, 640);  // the sprite is 100 × 60 around it
// The sprite covers x 310 to 410 and y 610 to 670, so this point is 90 to the right of its edge.
const eng::Vec2 kOutside(500, 640);
}  // namespace

class SpriteExTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    registerPlaceholderFrames({"btn.png", "btn_down.png"}, eng::Size(100, 60));
  }

  // Installs both recording callbacks, replacing earlier ones; a test that needs its own callback
  // sets it after this call. The position is relative to the parent, so a parent has to stay at
  // the origin for kCentre to hit the sprite.
  zubUISpriteEx* add(zubUISpriteEx* sprite, eng::Node* parent = nullptr) {
    EXPECT_NE(sprite, nullptr);
    sprite->setPosition(kCentre);
    sprite->setBeginTouchCallback(eng::CallFuncN::create([this](eng::Node* n) { begins.push_back(n); }));
    sprite->setEndTouchCallback(eng::CallFuncN::create([this](eng::Node* n) { ends.push_back(n); }));
    (parent ? parent : scene())->addChild(sprite);
    return sprite;
  }

  std::vector<eng::Node*> begins, ends;
};

TEST_F(SpriteExTest, ATapRunsBothCallbacksWithTheTarget) {
  zubUISpriteEx* sprite = add(zubUISpriteEx::create("btn.png"));
  tapAt(kCentre);
  EXPECT_EQ(begins, std::vector<eng::Node*>{sprite});
  EXPECT_EQ(ends, std::vector<eng::Node*>{sprite});

  // Until a target is set the callbacks receive the sprite itself; afterwards they receive this
  // node, although the sprite is still what is touched.
  eng::Node* target = eng::Node::create();
  sprite->setCallbackTarget(target);
  tapAt(kCentre);
  EXPECT_EQ(ends.back(), target);
  tapAt(kOutside);
  EXPECT_EQ(ends.size(), 2u);
  EXPECT_EQ(begins.size(), 2u);
}

TEST_F(SpriteExTest, OnlySlowDragsThatEndInsideCount) {
  add(zubUISpriteEx::create("btn.png"));
  struct Case {
    const char* name;
    std::vector<eng::Vec2> path;
    bool taps;
  };
  // The limit of 30 applies to each single step, not to the whole way. A step of 35 or 40 spoils
  // the touch even if it ends inside, while steps of 25, 20, 25, 20 and 20 are accepted although
  // the finger was at 430 in between. Besides that only the release point counts: 420 lies beyond
  // the edge at 410, 390 does not.
  const std::vector<Case> cases = {
      {"slow drag inside", {{370, 640}, {380, 645}, {385, 650}}, true},
      {"one step over 30 points", {{395, 640}}, false},
      {"fast there and back", {{400, 640}, {360, 640}}, false},
      {"exactly 30 points", {{390, 640}}, true},
      {"released outside", {{385, 640}, {405, 640}, {420, 640}}, false},
      {"out and back in slowly", {{385, 640}, {405, 640}, {430, 640}, {410, 640}, {390, 640}}, true},
  };
  for (const Case& c : cases) {
    ends.clear();
    dragThrough(kCentre, c.path);
    EXPECT_EQ(ends.size(), c.taps ? 1u : 0u) << c.name;
  }
}

TEST_F(SpriteExTest, PressedFrameAndZoomLastWhileTouched) {
  zubUISpriteEx* sprite = add(zubUISpriteEx::create("btn.png"));
  sprite->setDownSpriteFrame("btn_down.png");
  sprite->setScale(2.0f);
  // Start and end are sent separately because the pressed frame and the zoom can be seen only
  // while the finger is down.
  input().touchBegan(0, kCentre);
  EXPECT_EQ(sprite->getSpriteFrameName(), "btn_down.png");
  step(0.2);
  EXPECT_FLOAT_EQ(sprite->getScale(), 2.2f) << "base scale plus the zoom amount";
  input().touchMoved(0, eng::Vec2(370, 640));
  input().touchEnded(0, kOutside);
  EXPECT_EQ(sprite->getSpriteFrameName(), "btn.png") << "released outside: the normal frame is back";
  EXPECT_TRUE(ends.empty());
  step(0.2);
  // The zoom returns to the scale the sprite had before the touch, 2.0, not to 1.
  EXPECT_FLOAT_EQ(sprite->getScale(), 2.0f);

  zubUISpriteEx* plain = zubUISpriteEx::create("btn.png", "btn_down.png");
  EXPECT_FALSE(plain->getZoomOnTouch()) << "the normal / pressed form does not zoom";
  EXPECT_EQ(plain->getNormalFrameName(), "btn.png");
  EXPECT_EQ(plain->getDownFrameName(), "btn_down.png");
}

TEST_F(SpriteExTest, CreationFormsSetZoomAndSizes) {
  eng::Node* content = eng::Node::create();
  content->setContentSize(eng::Size(30, 20));
  struct Case {
    const char* name;
    zubUISpriteEx* sprite;
    bool zoom;
    eng::Size size;
  };
  // The image, node and string-only image forms zoom, while the frame forms and the empty one do
  // not. A null frame or a missing image still gives a sprite, with an empty size, so callers get
  // no null from these forms.
  const std::vector<Case> cases = {
      {"empty", zubUISpriteEx::create(), false, {}},
      {"frame name", zubUISpriteEx::createWithSpriteFrameName("btn.png"), false, {100, 60}},
      {"frame", zubUISpriteEx::createWithSpriteFrame(eng::SpriteFrameCache::shared().getSpriteFrameByName("btn.png")),
       false, {100, 60}},
      {"null frame", zubUISpriteEx::createWithSpriteFrame(nullptr), false, {}},
      {"image", zubUISpriteEx::create("btn.png"), true, {100, 60}},
      {"missing image", zubUISpriteEx::create("missing.png"), true, {}},
      {"node", zubUISpriteEx::createWitNode(content), true, {30, 20}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.sprite, nullptr) << c.name;
    EXPECT_EQ(c.sprite->getZoomOnTouch(), c.zoom) << c.name;
    EXPECT_EQ(c.sprite->getContentSize(), c.size) << c.name;
  }
  // The sprite takes the node's size, 30 × 20, and puts the node at its middle.
  EXPECT_EQ(content->getPosition(), eng::Vec2(15, 10));

  eng::Node* badge = eng::Node::create();
  zubUISpriteEx* withBadge = zubUISpriteEx::create("btn.png", badge);
  EXPECT_TRUE(withBadge->getZoomOnTouch());
  EXPECT_EQ(badge->getParent(), withBadge);
  // Here the image decides the size, and the badge goes to the middle of 100 × 60.
  EXPECT_EQ(badge->getPosition(), eng::Vec2(50, 30));

  zubUISpriteEx* text = zubUISpriteEx::createWithString("Play");
  ASSERT_NE(text->getStringLabel(), nullptr);
  EXPECT_EQ(text->getStringLabel()->getString(), "Play");
  EXPECT_EQ(text->getContentSize(), text->getStringLabel()->getContentSize());
  text->setString("Stop");
  EXPECT_EQ(text->getStringLabel()->getString(), "Stop");
}

TEST_F(SpriteExTest, HiddenAncestorsAndDisabledTouchIgnoreTouches) {
  eng::Node* parent = eng::Node::create();
  scene()->addChild(parent);
  zubUISpriteEx* sprite = add(zubUISpriteEx::create("btn.png"), parent);
  parent->setVisible(false);
  tapAt(kCentre);
  EXPECT_TRUE(begins.empty() && ends.empty());
  parent->setVisible(true);

  sprite->setTouchEnable(false);
  tapAt(kCentre);
  EXPECT_TRUE(ends.empty());
  sprite->setTouchEnable(true);
  tapAt(kCentre);
  EXPECT_EQ(ends.size(), 1u);

  sprite->setListenerEnabled(false);
  tapAt(kCentre);
  EXPECT_EQ(ends.size(), 1u);
  sprite->setListenerEnabled(true);

  // Removed without cleanup, so that the same sprite can go back into the scene. The tap while it
  // is out adds nothing, and the one after its return adds one, from 1 to 2; a listener registered
  // twice would give 3.
  sprite->removeFromParentAndCleanup(false);
  tapAt(kCentre);
  parent->addChild(sprite);
  tapAt(kCentre);
  EXPECT_EQ(ends.size(), 2u) << "listens again once back in the scene, exactly once";
}

TEST_F(SpriteExTest, TheMarginGrowsTheTouchArea) {
  zubUISpriteEx* sprite = add(zubUISpriteEx::create("btn.png"));
  sprite->setTouchMargin(eng::Rect(10, 0, 0, 20));  // left 10, top 20
  // The area is in the sprite's own coordinates: the left margin moves the origin to -10 and
  // widens 100 to 110, and the top margin raises 60 to 80 without moving the origin.
  EXPECT_EQ(sprite->touchArea(), eng::Rect(-10, 0, 110, 80));
  // These points are 5 left of the edge at 310 and 15 above the edge at 670, so both are hit
  // thanks to the margin.
  for (const eng::Vec2& at : {eng::Vec2(305, 640), eng::Vec2(360, 685)}) tapAt(at);
  EXPECT_EQ(ends.size(), 2u);
  // These are 5 beyond the right edge at 410 and 5 below the lower edge at 610, where the margin
  // is zero.
  for (const eng::Vec2& at : {eng::Vec2(415, 640), eng::Vec2(360, 605)}) tapAt(at);
  EXPECT_EQ(ends.size(), 2u) << "no growth to the right or below";
}

TEST_F(SpriteExTest, ATapPlaysItsOwnSoundOrTheSharedOne) {
  zubUISpriteEx* sprite = add(zubUISpriteEx::create("btn.png"));
  tapAt(kCentre);
  EXPECT_TRUE(played().empty()) << "no sound set";
  zubUISpriteEx::setTouchMusic("audio/btn");
  tapAt(kCentre);
  sprite->setOwnTouchMusic("audio/own.mp3");
  tapAt(kCentre);
  sprite->setPlayTouchSound(false);
  tapAt(kCentre);
  input().touchBegan(0, kCentre);
  input().touchEnded(0, kOutside);
  // The shared sound is given without an extension and played as .wav, while the sprite's own
  // sound is played under the name it was given and replaces the shared one.
  EXPECT_EQ(played(), (std::vector<std::string>{"audio/btn.wav", "audio/own.mp3"}));
}

TEST_F(SpriteExTest, SwallowingDecidesWhetherSpritesBelowSeeTheTouch) {
  zubUISpriteEx* below = add(zubUISpriteEx::create("btn.png"));
  zubUISpriteEx* above = zubUISpriteEx::create("btn.png");
  above->setPosition(kCentre);
  int aboveTaps = 0;
  above->setEndTouchCallback(eng::CallFunc::create([&] { ++aboveTaps; }));
  // The higher order puts this sprite in front, so it gets the touch first. It counts its own
  // taps, which leaves ends to the sprite below.
  scene()->addChild(above, 1);
  tapAt(kCentre);
  EXPECT_EQ(aboveTaps, 1);
  EXPECT_TRUE(ends.empty());
  above->setSwallowTouches(false);
  tapAt(kCentre);
  EXPECT_EQ(aboveTaps, 2);
  EXPECT_EQ(ends, std::vector<eng::Node*>{below});
}

TEST_F(SpriteExTest, AllAtOnceModeTapsToo) {
  zubUISpriteEx* sprite = add(zubUISpriteEx::create("btn.png"));
  sprite->setListenerMode(zubUISpriteEx::LISTENER_ALL_AT_ONCE);
  tapAt(kCentre);
  // The 40 point step is over the limit in this mode too, so the count stays at the one tap.
  dragThrough(kCentre, {{400, 640}});
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(SpriteExTest, CallbackPropertiesRetainTheNewActionAndReleaseTheOld) {
  zubUISpriteEx* sprite = zubUISpriteEx::create("btn.png");
  eng::RefPtr<eng::CallFunc> first(eng::CallFunc::create([] {}));
  eng::RefPtr<eng::CallFunc> second(eng::CallFunc::create([] {}));
  // Counts are compared with this starting value, because the RefPtr and possibly others already
  // hold references.
  const unsigned base = first->getReferenceCount();
  sprite->setEndTouchCallback(first.get());
  EXPECT_EQ(first->getReferenceCount(), base + 1);
  sprite->setEndTouchCallback(second.get());
  EXPECT_EQ(first->getReferenceCount(), base);
  EXPECT_EQ(second->getReferenceCount(), base + 1);
  EXPECT_EQ(sprite->getEndTouchCallback(), second.get());
  sprite->setEndTouchCallback(nullptr);
  EXPECT_EQ(second->getReferenceCount(), base);
  sprite->setBeginTouchCallback(first.get());
  EXPECT_EQ(sprite->getBeginTouchCallback(), first.get());
}

TEST_F(SpriteExTest, ACallbackMayRemoveTheSpriteItRunsFor) {
  zubUISpriteEx* sprite = add(zubUISpriteEx::create("btn.png"));
  // The sprite is taken out while its own touch is still being handled, so that handling must not
  // rely on it staying in the scene.
  sprite->setEndTouchCallback(eng::CallFuncN::create([](eng::Node* n) { n->removeFromParentAndCleanup(true); }));
  tapAt(kCentre);
  step(0.2);
  EXPECT_EQ(scene()->getChildrenCount(), 0u);
  // Nothing is left to hit; the tap checks that no listener of the removed sprite is still
  // reached.
  tapAt(kCentre);
}
