// The message box: one and two buttons laid out on the panel, a press hides the box and then runs that
// button's call-back, the title layout, the class-wide images and the one-call box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiFixture.h"
#include "engine/core/Actions.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "game/guilib/Classes/gui/zubUIButton.h"
#include "game/guilib/Classes/gui/zubUIMessageBox.h"

// Builds message boxes in the available ways and checks their layout in panel coordinates, then
// presses buttons through real taps at converted window positions. A press goes from the button to
// the box, which hides itself first and then runs that side's callback. Button images and the
// default panel are class-wide and not stored per box, so SetUp writes the button images again
// before each test and before a box is created. Titles and buttons are children of the panel, and
// the vertical offsets must be set before the content they are meant to move.
class MessageBoxTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    // The panel's own size differs from the 400 × 300 that most tests ask for, so a size that was
    // ignored shows up at once.
    registerPlaceholderFrames({"box.png", "lb_piece05.png"}, eng::Size(300, 200));
    registerPlaceholderFrames({"ok.png", "ok_down.png", "no.png", "no_down.png"}, eng::Size(80, 40));
    // State 0 is the normal image and state 1 the pressed one.
    for (int state = 0; state < 2; ++state) {
      zubUIMessageBox::setLeftButtonStateImageWithEvent(state, state == 0 ? "ok.png" : "ok_down.png");
      zubUIMessageBox::setRightButtonStateImageWithEvent(state, state == 0 ? "no.png" : "no_down.png");
    }
  }

  // Where a point of the panel lies on screen: the panel (400 × 300 here) is centred on the window.
  static eng::Vec2 onPanel(zubUIMessageBox* box, float x, float y) {
    // The panel's lower-left corner is half its size away from the window centre. For 400 × 300
    // that is (160, 490), so the panel point (300, 75) lies at (460, 565) in the window.
    const eng::Size size = box->getBackgroundSize();
    return eng::Vec2(360 - size.width / 2 + x, 640 - size.height / 2 + y);
  }
};

TEST_F(MessageBoxTest, TwoButtonsSitAtAQuarterAndThreeQuartersAQuarterUp) {
  zubUIMessageBox* box = zubUIMessageBox::createWithTwoButtons("box.png", 400, 300);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getBackgroundSize(), eng::Size(400, 300));
  EXPECT_EQ(box->getContentSize(), eng::Size(720, 1280));
  zubUIButton* left = box->getBtn(true);
  zubUIButton* right = box->getBtn(false);
  ASSERT_TRUE(left && right);
  // A quarter of each side: 400 / 4 is 100 and 300 / 4 is 75. The right button takes three
  // quarters of the width, 300, at the same height.
  EXPECT_EQ(left->getPosition(), eng::Vec2(100, 75));
  EXPECT_EQ(right->getPosition(), eng::Vec2(300, 75));
  // The tag is the button's index, with the left one first.
  EXPECT_EQ(left->getTag(), 0);
  EXPECT_EQ(right->getTag(), 1);
  // Buttons in a pair are enlarged to 1.3 by default, while a single button stays at 1.0.
  EXPECT_FLOAT_EQ(left->getScale(), 1.3f);
  EXPECT_EQ(left->getParent(), box->getBackground());
  EXPECT_EQ(box->getButtons().size(), 2u);
  EXPECT_EQ(static_cast<eng::Sprite*>(right->getNormalNode())->getSpriteFrameName(), "no.png");
  box->setRightBtnScale(0.5f);
  EXPECT_FLOAT_EQ(right->getScale(), 0.5f);

  zubUIMessageBox* one = zubUIMessageBox::createWithOneButton("box.png", 400, 300);
  ASSERT_NE(one->getBtn(true), nullptr);
  EXPECT_EQ(one->getBtn(false), nullptr);
  // A single button counts as the left one but sits at half the width.
  EXPECT_EQ(one->getBtn(true)->getPosition(), eng::Vec2(200, 75));
  EXPECT_FLOAT_EQ(one->getBtn(true)->getScale(), 1.0f);

  // One side of -1 is enough to drop the whole request; the height of 500 is not applied either.
  zubUIMessageBox* ownSize = zubUIMessageBox::createWithOneButton("box.png", -1, 500);
  EXPECT_EQ(ownSize->getBackgroundSize(), eng::Size(300, 200)) << "a size of -1 keeps the panel's own";
}

TEST_F(MessageBoxTest, APressHidesTheBoxThenRunsThatButtonsCallbackWithTheBox) {
  zubUIMessageBox* box = zubUIMessageBox::createWithTwoButtons("box.png", 400, 300);
  // Without animation the hide takes the box out of the scene at once, so the callbacks can tell
  // by the missing parent that the hide came first.
  box->setAnimated(false);
  std::vector<std::string> events;
  // The node passed in has to be the box, not the button that was pressed.
  box->setLeftBtnTouchCallback(eng::CallFuncN::create([&](eng::Node* n) {
    events.push_back(n == box && !box->getParent() ? "left after hide" : "left");
  }));
  box->setRightBtnTouchCallback(eng::CallFuncN::create([&](eng::Node* n) {
    events.push_back(n == box && !box->getParent() ? "right after hide" : "right");
  }));
  // Each press takes the box out of the scene, and this reference keeps it alive until it is shown
  // again.
  eng::RefPtr<zubUIMessageBox> keep(box);
  box->show(nullptr);
  tapAt(onPanel(box, 300, 75));
  EXPECT_EQ(events, std::vector<std::string>{"right after hide"});
  box->show(nullptr);
  tapAt(onPanel(box, 100, 75));
  EXPECT_EQ(events.back(), "left after hide");
  box->show(nullptr);
  tapAt(onPanel(box, 200, 150));
  EXPECT_EQ(events.size(), 2u) << "the panel between the buttons does nothing";
  // The box stays open here, and the last tap of the test relies on that.
  EXPECT_EQ(box->getParent(), scene());

  box->setLeftBtnTouchCallback(nullptr);
  tapAt(onPanel(box, 100, 75));
  EXPECT_EQ(box->getParent(), nullptr) << "without a call-back the press still hides the box";
}

TEST_F(MessageBoxTest, ButtonCallbackPropertiesAreRetained) {
  zubUIMessageBox* box = zubUIMessageBox::createWithTwoButtons("box.png", 400, 300);
  eng::RefPtr<eng::CallFunc> first(eng::CallFunc::create([] {}));
  const unsigned base = first->getReferenceCount();
  box->setLeftBtnTouchCallback(first.get());
  box->setRightBtnTouchCallback(first.get());
  // Each side holds a reference of its own, even to the same object, so replacing the left
  // callback gives back exactly one and leaves the right side as it was.
  EXPECT_EQ(first->getReferenceCount(), base + 2);
  box->setLeftBtnTouchCallback(eng::CallFunc::create([] {}));
  EXPECT_EQ(first->getReferenceCount(), base + 1);
  EXPECT_NE(box->getLeftBtnTouchCallback(), first.get());
  EXPECT_EQ(box->getRightBtnTouchCallback(), first.get());
}

TEST_F(MessageBoxTest, TheTitleIsCentredTwoThirdsUpAndWraps) {
  zubUIMessageBox* box = zubUIMessageBox::createWithOneButton("box.png", 400, 300);
  // After a box is created the shared style reads white at size 25. The title made below from
  // plain text comes out in that white.
  EXPECT_EQ(zubUiGlobalData::getInstance()->textColor, eng::Color3B::white());
  EXPECT_FLOAT_EQ(zubUiGlobalData::getInstance()->fontSize, 25);
  // The offset is set first so that setTitle can include it: 300 × 0.67 + 10 puts the title at y =
  // 211. The text wraps at 360, which is 40 less than the panel's width.
  box->setTitelSpaceY(10);
  box->setTitle("A long question for the player?");
  auto* label = dynamic_cast<eng::Label*>(box->getTitle());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getParent(), box->getBackground());
  EXPECT_EQ(label->getPosition(), eng::Vec2(200, 300 * 0.67f + 10));
  EXPECT_FLOAT_EQ(label->getDimensions().width, 360);
  EXPECT_EQ(label->getHorizontalAlignment(), eng::TextHAlignment::CENTER);
  EXPECT_EQ(label->getVerticalAlignment(), eng::TextVAlignment::CENTER);
  EXPECT_EQ(label->getTextColor(), (eng::Color4B{255, 255, 255, 255}));

  eng::Node* picture = eng::Node::create();
  box->setTitle(picture);
  EXPECT_EQ(box->getTitle(), picture);
  EXPECT_EQ(label->getParent(), nullptr) << "the old title is removed";
  // A node's anchor is moved to its middle, so a picture is centred in the same way as a text
  // title.
  EXPECT_EQ(picture->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));

  box->setBtnSpaceY(20);
  eng::Node* a = eng::Node::create();
  eng::Node* b = eng::Node::create();
  // Handing over nodes replaces the existing buttons. Two nodes get the usual pair layout, raised
  // by the spacing set above: 75 + 20 is 95.
  box->initWithNode({a, b});
  EXPECT_EQ(b->getPosition(), eng::Vec2(300, 95));
  EXPECT_EQ(box->getBtn(true), nullptr) << "the old left button is gone";
  eng::Node* c = eng::Node::create();
  c->setPosition(5, 5);
  // With three nodes there is no set layout, so each keeps its x and is only lifted by the
  // spacing: 5 + 20 is 25.
  box->initWithNode({a, b, c});
  EXPECT_EQ(c->getPosition(), eng::Vec2(5, 25)) << "three nodes keep their positions, raised";
  EXPECT_EQ(c->getTag(), 2);
}

TEST_F(MessageBoxTest, TheDefaultPanelAndTheOneCallBox) {
  // The default belongs to the class and stays in force for boxes created later.
  zubUIMessageBox::setMessageBoxBackground("box.png");
  zubUIMessageBox* fromDefault = zubUIMessageBox::create("", -1, -1);
  EXPECT_EQ(fromDefault->getBackgroundSize(), eng::Size(300, 200));
  EXPECT_EQ(fromDefault->getBtn(true), nullptr);

  zubUIMessageBox* shown = zubShowMessageBox("Saved");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getParent(), scene());
  // The one-call box brings its own panel image and size and does not use the default set above.
  EXPECT_EQ(shown->getBackground()->getSpriteFrameName(), "lb_piece05.png");
  EXPECT_EQ(shown->getBackgroundSize(), eng::Size(400, 420));
  EXPECT_EQ(static_cast<eng::Label*>(shown->getTitle())->getString(), "Saved");
  EXPECT_NE(shown->getBtn(true), nullptr);

  // Unlike setBgColor on the dialog, which waits for the next show, this tints the layer at once
  // and is also kept for later shows.
  shown->initColor(eng::Color4B{0, 0, 80, 90});
  EXPECT_EQ(shown->getOpacity(), 90);
  shown->show(nullptr);
  EXPECT_EQ(shown->getOpacity(), 90) << "the colour lasts past the next show";

  // Asking for an input box gives null, so a caller has to check the result.
  EXPECT_EQ(zubUIMessageBox::createWithInputBox("name", 10), nullptr);
  // There is no state 9, and an index out of range must leave the stored images as they were.
  zubUIMessageBox::setLeftButtonStateImageWithEvent(9, "x.png");
  EXPECT_EQ(zubUIMessageBox::m_leftBtnImages[0], "ok.png");
}

TEST_F(MessageBoxTest, BoxesWithoutImagesStillWork) {
  // Both sets are emptied for the whole class, so the buttons created next find no image for
  // either state.
  zubUIMessageBox::m_leftBtnImages = {};
  zubUIMessageBox::m_rightBtnImages = {};
  zubUIMessageBox* box = zubUIMessageBox::createWithTwoButtons("", 300, 200);
  ASSERT_NE(box, nullptr);
  box->show(nullptr);
  // Nothing is asserted from here on: the touch and half a second of frames only have to run
  // through on a box without pictures.
  tapAt(eng::Vec2(360, 640));
  step(0.5);
}
