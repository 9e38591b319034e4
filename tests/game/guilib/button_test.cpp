// The button: a tap runs the call-back (after the shared sound), the pressed look while touched, titles
// on their states, and what disabling, hiding and leaving the scene do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiFixture.h"
#include "engine/core/Actions.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/guilib/Classes/gui/zubControlButton.h"
#include "game/guilib/Classes/gui/zubHelper.h"
#include "game/guilib/Classes/gui/zubUIButton.h"

namespace {
// The buttons span x 300 to 420 and y 615 to 665, so kOutside at y 700 lies 35 above the top edge
// and misses even a button zoomed to 1.1.
const eng::Vec2 kCentre(360, 640);  // buttons are 120 × 50 around it
const eng::Vec2 kOutside(360, 700);
}  // namespace

// Tests build a button, pass it through add(), send touches at design coordinates through the
// fixture's dispatcher and then read taps.
class ButtonTest : public GuiFixture {
 protected:
  void SetUp() override {
    // The base set-up must come first: it starts the engine and resets the class-wide toolkit
    // settings before frames are registered.
    GuiFixture::SetUp();
    registerPlaceholderFrames({"b_up.png", "b_down.png"}, eng::Size(120, 50));
    // Titles are smaller than the button frames, so a centred title has a position of its own to
    // check.
    registerPlaceholderFrames({"t_up.png", "t_down.png"}, eng::Size(60, 20));
  }

  // Puts the button at kCentre in the running scene, where touches can reach it, and records each
  // tap. A test that sets another end-touch call-back afterwards replaces the recording.
  zubUIButton* add(zubUIButton* button) {
    EXPECT_NE(button, nullptr);
    button->setPosition(kCentre);
    button->setEndTouchCallback(eng::CallFuncN::create([this](eng::Node* n) { taps.push_back(n); }));
    scene()->addChild(button);
    return button;
  }

  // The node handed to the call-back for each tap, in order: the button itself unless a call-back
  // target is set. It is not cleared within a test, so later counts are cumulative.
  std::vector<eng::Node*> taps;
};

TEST_F(ButtonTest, ATapInsideRunsTheCallbackAfterTheSharedSound) {
  zubUIButton* button = add(zubUIButton::create("b_up.png", "b_down.png"));
  // Set after the button exists, yet it still plays, because the sound is shared by the class and
  // not fixed at creation.
  zubUIButton::setTouchMusic("audio/click.mp3");
  input().touchBegan(0, kCentre);
  EXPECT_TRUE(taps.empty()) << "nothing until the touch is released";
  input().touchEnded(0, kCentre);
  EXPECT_EQ(taps, std::vector<eng::Node*>{button});
  EXPECT_EQ(played(), std::vector<std::string>{"audio/click.mp3"});

  // Neither a press dragged off the button nor a tap that starts outside counts, so the total
  // stays at one.
  input().touchBegan(0, kCentre);
  input().touchMoved(0, kOutside);
  input().touchEnded(0, kOutside);
  tapAt(kOutside);
  EXPECT_EQ(taps.size(), 1u);

  button->setPlayTouchSound(false);
  eng::Node* target = eng::Node::create();
  button->setCallbackTarget(target);
  tapAt(kCentre);
  EXPECT_EQ(taps.back(), target);
  EXPECT_EQ(played().size(), 1u);
}

TEST_F(ButtonTest, ThePressedStateShowsWhileTheTouchStaysInside) {
  zubUIButton* button = add(zubUIButton::create("b_up.png", "b_down.png", "t_up.png", "t_down.png"));
  zubControlButton* control = button->getControl();
  input().touchBegan(0, kCentre);
  EXPECT_TRUE(button->getDownNode()->isVisible());
  EXPECT_FALSE(button->getNormalNode()->isVisible());
  EXPECT_FLOAT_EQ(control->getScale(), 1.1f);
  input().touchMoved(0, kOutside);
  EXPECT_FALSE(button->getDownNode()->isVisible());
  EXPECT_TRUE(button->getNormalNode()->isVisible());
  input().touchMoved(0, kCentre);
  EXPECT_TRUE(control->isHighlighted());

  // The touch is still down here, so the release that follows must not count as a tap.
  button->removeFromParentAndCleanup(false);
  EXPECT_FALSE(control->isHighlighted()) << "leaving the scene clears the pressed state";
  EXPECT_FLOAT_EQ(control->getScale(), 1.0f);
  input().touchEnded(0, kCentre);
  EXPECT_TRUE(taps.empty());

  scene()->addChild(button);
  button->setZoomOnTouchDown(false);
  input().touchBegan(0, kCentre);
  EXPECT_FLOAT_EQ(control->getScale(), 1.0f);
  input().touchEnded(0, kCentre);
  EXPECT_EQ(taps.size(), 1u);
}

TEST_F(ButtonTest, DisabledOrHiddenButtonsDoNotTap) {
  zubUIButton* button = add(zubUIButton::create("b_up.png"));
  // Disabling is undone before hiding, so each is tested alone. The last tap shows that the
  // position was right and that both can be reversed.
  button->setEnable(false);
  tapAt(kCentre);
  button->setEnable(true);
  button->setVisible(false);
  tapAt(kCentre);
  EXPECT_TRUE(taps.empty());
  button->setVisible(true);
  tapAt(kCentre);
  EXPECT_EQ(taps.size(), 1u);
}

TEST_F(ButtonTest, TitlesAreCentredOnTheirStates) {
  zubUIButton* images = zubUIButton::create("b_up.png", "", "t_up.png");
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->getContentSize(), eng::Size(120, 50));
  EXPECT_EQ(static_cast<eng::Sprite*>(images->getDownNode())->getSpriteFrameName(), "b_up.png")
      << "no pressed image: the normal one";
  ASSERT_NE(images->getNormalTitle(), nullptr);
  EXPECT_EQ(images->getNormalTitle()->getParent(), images->getNormalNode());
  // The position is in the state node's own space: half of 120 × 50 is (60, 25).
  EXPECT_EQ(images->getNormalTitle()->getPosition(), eng::Vec2(60, 25));
  // No pressed title was given, so the normal image serves both states, with a title node under
  // each.
  ASSERT_NE(images->getDownTitle(), nullptr);
  EXPECT_EQ(images->getDownTitle()->getParent(), images->getDownNode());
  EXPECT_EQ(images->getNormalTitleLabel(), nullptr);
  images->setNormalTitlePosition(eng::Vec2(10, 5));
  EXPECT_EQ(images->getNormalTitle()->getPosition(), eng::Vec2(10, 5));

  zubUIButton* texts = zubUIButton::create(zub_CreateSprite("b_up.png"), zub_CreateSprite("b_down.png"), "OK");
  ASSERT_NE(texts->getNormalTitleLabel(), nullptr);
  ASSERT_NE(texts->getDownTitleLabel(), nullptr);
  EXPECT_EQ(texts->getNormalTitleLabel()->getString(), "OK");

  eng::Node* pressedTitle = eng::Node::create();
  // A lone title node goes to the pressed state and leaves the normal state untitled.
  zubUIButton* nodes = zubUIButton::create(zub_CreateSprite("b_up.png"), zub_CreateSprite("b_down.png"), pressedTitle);
  EXPECT_EQ(nodes->getNormalTitle(), nullptr);
  EXPECT_EQ(nodes->getDownTitle(), pressedTitle);

  zubUIButton* colours = zubUIButton::create(eng::Color4B{255, 0, 0, 255}, eng::Color4B{0, 255, 0, 255},
                                             eng::Size(80, 40), "Go");
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(colours->getContentSize(), eng::Size(80, 40));
  EXPECT_EQ(colours->getNormalNode()->getColor(), (eng::Color3B{255, 0, 0}));
  add(colours);
  // The 80 × 40 area spans x 320 to 400 and y 620 to 660, so this point is only 5 inside the top
  // right corner.
  tapAt(eng::Vec2(395, 655));
  EXPECT_EQ(taps.size(), 1u) << "a coloured button's whole area taps";

  zubUIButton* font = zubUIButton::createWithFntTitle("b_up.png", "b_down.png", "Hi", "fonts/none.fnt");
  ASSERT_NE(font->getNormalTitleLabel(), nullptr);
  // The font name is toolkit-wide, so a value left behind would affect labels made later.
  EXPECT_EQ(zubUiGlobalData::getInstance()->fontName, "DengXian") << "the shared font is put back";
}

TEST_F(ButtonTest, ACallbackMayRemoveItsButton) {
  zubUIButton* button = add(zubUIButton::create("b_up.png"));
  // This replaces the recording call-back and removes the button while its own touch is still
  // being handled, so the scene's child count is checked instead of taps.
  button->setEndTouchCallback(eng::CallFuncN::create([](eng::Node* n) { n->removeFromParentAndCleanup(true); }));
  tapAt(kCentre);
  EXPECT_EQ(scene()->getChildrenCount(), 0u);
  // Runs the engine on after the removal, so that work still tied to the removed button would show
  // up inside this test.
  step(0.1);
}
