// The dialog base: modal touch swallowing, show on a parent or the running scene, the pop-in and shrink-out,
// custom show and hide actions, hide on touch, and moving the panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiFixture.h"
#include "engine/core/Actions.h"
#include "engine/render/Scale9Sprite.h"
#include "game/guilib/Classes/gui/zubUIDialog.h"
#include "game/guilib/Classes/gui/zubUISpriteEx.h"

// Each test builds a dialog, shows it, then feeds it touches or steps the clock and reads back its
// parent, its tint and its panel. The dialog is a full-window layer, while its background is the
// smaller panel that the animations and positions act on. The fixture puts a tappable sprite in
// the middle of the 720 × 1280 window before any dialog exists, and belowTaps counts the taps that
// get through to it. Hiding takes time unless animation is off, so tests step past the shrink
// before they expect the dialog to be gone.
class DialogTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    registerPlaceholderFrames({"panel.png", "btn.png"}, eng::Size(400, 300));
    below = zubUISpriteEx::create("btn.png");
    below->setPosition(360, 640);
    below->setEndTouchCallback(eng::CallFunc::create([this] { ++belowTaps; }));
    scene()->addChild(below);
  }

  // The animated flag has to be set before show, because show is what starts the pop-in. The
  // caller gets a plain pointer: a test that looks at the dialog after it has been removed must
  // hold a reference of its own.
  zubUIDialog* shownDialog(bool animated = true) {
    zubUIDialog* dialog = zubUIDialog::create("panel.png");
    EXPECT_NE(dialog, nullptr);
    dialog->setAnimated(animated);
    dialog->show(nullptr);
    return dialog;
  }

  zubUISpriteEx* below = nullptr;
  int belowTaps = 0;
};

TEST_F(DialogTest, AShownDialogSwallowsEveryTouchBelowIt) {
  // This tap proves that the sprite answers at this point, so a count that stays at 1 later is the
  // dialog's doing.
  tapAt(eng::Vec2(360, 640));
  ASSERT_EQ(belowTaps, 1);
  eng::RefPtr<zubUIDialog> dialog(shownDialog());
  EXPECT_EQ(dialog->getParent(), scene()) << "no parent: the running scene";
  EXPECT_EQ(dialog->getLocalZOrder(), 500);
  EXPECT_EQ(dialog->getColor(), eng::Color3B::black());
  EXPECT_EQ(dialog->getOpacity(), 170);
  // Only the first point lies on the sprite. The other two are near opposite corners of the
  // window, well outside the panel, and check that a touch there does not close the dialog.
  for (const eng::Vec2& at : {eng::Vec2(360, 640), eng::Vec2(5, 5), eng::Vec2(700, 1270)}) tapAt(at);
  EXPECT_EQ(belowTaps, 1);
  EXPECT_EQ(dialog->getParent(), scene()) << "hide-on-touch is off: touches do nothing";

  dialog->setVisible(false);
  tapAt(eng::Vec2(360, 640));
  EXPECT_EQ(belowTaps, 2) << "a hidden dialog is not modal";
  dialog->setVisible(true);
  dialog->hide();
  // The default shrink is over within 0.21 seconds, as the next test shows, so 0.3 is enough for
  // the removal.
  step(0.3);
  EXPECT_EQ(dialog->getParent(), nullptr);
  tapAt(eng::Vec2(360, 640));
  EXPECT_EQ(belowTaps, 3) << "a removed dialog stops listening";
}

TEST_F(DialogTest, ThePanelPopsInAndShrinksOutBeforeRemoval) {
  zubUIDialog* dialog = shownDialog();
  eng::Scale9Sprite* panel = dialog->getBackground();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getPosition(), eng::Vec2(360, 640));
  // No frame has run yet: show itself puts the panel at the starting scale. It then overshoots to
  // 1.05 at 0.15 seconds and settles at 1.0 by 0.25.
  EXPECT_FLOAT_EQ(panel->getScale(), 0.95f);
  step(0.15);
  EXPECT_NEAR(panel->getScale(), 1.05f, 1e-4);
  step(0.1);
  EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);

  // The extra reference keeps the dialog and its panel alive after removal, since both are read
  // and shown again below. The release at the end of the test balances it.
  dialog->retain();
  dialog->hide();
  step(0.1);
  EXPECT_EQ(dialog->getParent(), scene()) << "still shrinking";
  EXPECT_NEAR(panel->getScale(), 0.95f, 1e-4);
  // That makes 0.21 seconds since hide. The scale loses 0.05 in each 0.1 seconds, from 1.0 through
  // 0.95 to 0.9, and the extra hundredth carries the clock past the end, where the removal
  // happens.
  step(0.11);
  EXPECT_EQ(dialog->getParent(), nullptr);
  EXPECT_NEAR(panel->getScale(), 0.9f, 1e-4);

  dialog->show(scene());
  dialog->hide();
  step(0.1);
  // The shrink is half done here. If show left it running, its removal step would take the dialog
  // away during the 0.5 seconds that follow.
  dialog->show(scene());
  step(0.5);
  EXPECT_EQ(dialog->getParent(), scene()) << "showing again cancels a shrink that would remove it";
  dialog->release();
}

TEST_F(DialogTest, WithoutAnimationShowAndHideAreImmediate) {
  zubUIDialog* dialog = shownDialog(false);
  EXPECT_FLOAT_EQ(dialog->getBackground()->getScale(), 1.0f);
  EXPECT_EQ(dialog->getBackground()->getNumberOfRunningActions(), 0u);
  // If this one-second action were run, the dialog would still be in the scene at the check below,
  // because no time is stepped.
  dialog->setHideAct(eng::DelayTime::create(1));
  dialog->hide();
  EXPECT_EQ(scene()->getChildrenCount(), 1u) << "removed at once, the hide action unused";
}

TEST_F(DialogTest, ShowOnAGivenParentAtTheChosenZOrderMovingFromTheOldOne) {
  eng::Node* first = eng::Node::create();
  eng::Node* second = eng::Node::create();
  scene()->addChild(first);
  scene()->addChild(second);
  zubUIDialog* dialog = zubUIDialog::create("panel.png");
  dialog->setZOrder(42);
  dialog->show(first);
  EXPECT_EQ(dialog->getParent(), first);
  // There is no hide in between: show itself has to detach the dialog from the first parent before
  // adding it to the second.
  dialog->show(second);
  EXPECT_EQ(dialog->getParent(), second);
  EXPECT_EQ(dialog->getShownParent(), second);
  EXPECT_EQ(first->getChildrenCount(), 0u);
  EXPECT_EQ(dialog->getLocalZOrder(), 42);

  // The fourth component is the alpha and becomes the layer's opacity, 40 in place of the default
  // 170, once show is called again.
  dialog->setBgColor(eng::Color4B{10, 20, 30, 40});
  EXPECT_EQ(dialog->getOpacity(), 170) << "the tint waits for the next show";
  dialog->show(second);
  EXPECT_EQ(dialog->getColor(), (eng::Color3B{10, 20, 30}));
  EXPECT_EQ(dialog->getOpacity(), 40);
}

TEST_F(DialogTest, CustomShowAndHideActionsRunOnThePanel) {
  eng::RefPtr<zubUIDialog> dialog(zubUIDialog::create("panel.png"));
  eng::RefPtr<eng::FadeTo> fade(eng::FadeTo::create(0.2f, 100));
  // Only differences from this count matter, as it already includes the reference held by the
  // test.
  const unsigned base = fade->getReferenceCount();
  dialog->setShowAct(fade.get());
  EXPECT_EQ(fade->getReferenceCount(), base + 1) << "the dialog holds its show action";
  dialog->setShowAct(nullptr);
  EXPECT_EQ(fade->getReferenceCount(), base) << "and lets go of it when replaced";
  dialog->setShowAct(fade.get());
  dialog->setHideAct(eng::MoveBy::create(0.3f, eng::Vec2(0, -100)));
  dialog->show(nullptr);
  step(0.25);
  EXPECT_EQ(dialog->getBackground()->getOpacity(), 100);
  EXPECT_FLOAT_EQ(fade->getElapsed(), 0) << "a copy runs, not the held action";
  dialog->hide();
  // The hide action lasts 0.3 seconds, so at 0.2 the dialog is still there and at 0.35 it is gone.
  // Removal follows the custom action's own length, not that of the default shrink.
  step(0.2);
  EXPECT_EQ(dialog->getParent(), scene());
  step(0.15);
  EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(DialogTest, HideOnTouchClosesOnATouchAnywhere) {
  zubUIDialog* dialog = shownDialog(false);
  dialog->setHideOnTouch(true);
  dialog->setCleanupOnRemove(true);
  input().touchBegan(0, eng::Vec2(20, 20));
  EXPECT_EQ(dialog->getParent(), scene()) << "only a touch that ends hides it";
  input().touchEnded(0, eng::Vec2(20, 20));
  // The one child left is the sprite from SetUp. The dialog pointer is not used any more, since
  // nothing in the test keeps the dialog alive after removal.
  EXPECT_EQ(scene()->getChildrenCount(), 1u);
  EXPECT_EQ(belowTaps, 0);
}

TEST_F(DialogTest, PositionMovesThePanel) {
  zubUIDialog* dialog = zubUIDialog::create("panel.png");
  dialog->setPosition(100, 200);
  EXPECT_EQ(dialog->getBackground()->getPosition(), eng::Vec2(100, 200));
  EXPECT_EQ(dialog->getPosition(), eng::Vec2(100, 200));
  // The qualified call skips the dialog's own getPosition, which reports the panel, and reads
  // where the layer itself stands.
  EXPECT_EQ(dialog->eng::Node::getPosition(), eng::Vec2(0, 0)) << "the layer stays full-window";
  dialog->setBackgroundSize(220, 120);
  EXPECT_EQ(dialog->getBackgroundSize(), eng::Size(220, 120));
  EXPECT_EQ(dialog->getContentSize(), eng::Size(720, 1280));

  zubUIDialog* empty = zubUIDialog::create();
  ASSERT_NE(empty, nullptr);
  ASSERT_NE(empty->getBackground(), nullptr) << "no image: an empty panel";
  EXPECT_EQ(empty->getBackgroundSize(), eng::Size());
}

TEST_F(DialogTest, ShowingWithoutARunningSceneIsRefused) {
  eng::RefPtr<zubUIDialog> dialog(zubUIDialog::create("panel.png"));
  // After the reset there is no running scene to fall back on, so show with a null parent has
  // nowhere to put the dialog.
  director().reset();
  dialog->show(nullptr);
  EXPECT_EQ(dialog->getParent(), nullptr);
}
