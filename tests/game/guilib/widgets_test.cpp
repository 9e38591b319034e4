// The smaller widgets: check box, progress bar, page dots, glyph label, framed box, list and scene base.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiFixture.h"
#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/render/Scale9Sprite.h"
#include "game/guilib/Classes/gui/CPagePoint.h"
#include "game/guilib/Classes/gui/CSceneEx.h"
#include "game/guilib/Classes/gui/zubNodeFrame.h"
#include "game/guilib/Classes/gui/zubUICheckBox.h"
#include "game/guilib/Classes/gui/zubUILabel.h"
#include "game/guilib/Classes/gui/zubUIProgressBar.h"
#include "game/guilib/Classes/gui/zubUITableView.h"

// Puts the smaller widgets through their public calls and checks the child nodes they build:
// positions, frames, order and size. The placeholder images are 40 × 20, and several expected
// positions follow from that size. The check box, list and progress bar tests also record what
// their callbacks saw and when, and time is moved on by hand where something animates. The last
// test uses a scene that logs its hooks to check keys, touches and the moment a scene becomes
// active.
class WidgetsTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    registerPlaceholderFrames({"off.png", "on.png", "bar_bg.png", "bar.png", "dot_on.png", "dot.png"},
                              eng::Size(40, 20));
  }
};

TEST_F(WidgetsTest, ACheckBoxTogglesOnEachTapAndReportsAfterwards) {
  zubUICheckBox* box = zubUICheckBox::create("off.png", "on.png");
  ASSERT_NE(box, nullptr);
  box->setPosition(360, 640);
  scene()->addChild(box);
  std::vector<bool> seen;
  // Reads the state at the moment of the call. The first entry is true, so the box has already
  // toggled by then; a callback run before the change would have seen false.
  box->setEndTouchCallback(eng::CallFuncN::create([&](eng::Node* n) {
    seen.push_back(static_cast<zubUICheckBox*>(n)->isChecked());
  }));
  EXPECT_FALSE(box->isChecked());
  EXPECT_TRUE(box->getUncheckedImage()->isVisible());
  EXPECT_FALSE(box->getCheckedImage()->isVisible());
  for (int i = 0; i < 3; ++i) tapAt(eng::Vec2(360, 640));
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(box->getCheckedImage()->isVisible());
  EXPECT_FALSE(box->getUncheckedImage()->isVisible());

  box->setChecked(false);
  EXPECT_EQ(seen.size(), 3u) << "setting the state runs no call-back";
  EXPECT_TRUE(box->getUncheckedImage()->isVisible());

  box->setTouchApped(eng::Rect(30, 0, 0, 0));
  // The image is 40 wide around 360, so its left edge is at 340 and this point is 5 outside it,
  // within the margin of 30.
  tapAt(eng::Vec2(335, 640));  // left of the image, inside the margin
  EXPECT_EQ(seen.size(), 4u);

  // The first name is for the unchecked image and the second for the checked one, the same order
  // as in create.
  box->updateImage("on.png", "off.png");
  EXPECT_EQ(box->getUncheckedImage()->getSpriteFrameName(), "on.png");
  box->setFlippedX(true);
  EXPECT_TRUE(box->getCheckedImage()->isFlippedX());

  for (zubUICheckBox* other : {zubUICheckBox::create(), zubUICheckBox::createWithString("no", "yes"),
                               zubUICheckBox::createWithNode(eng::Node::create(), eng::Node::create())})
    EXPECT_NE(other, nullptr);
}

TEST_F(WidgetsTest, AProgressBarFillsFromItsSideAndAnimates) {
  zubUIProgressBar* bar = zubUIProgressBar::create("bar_bg.png", "bar.png");
  ASSERT_NE(bar, nullptr);
  scene()->addChild(bar);
  EXPECT_FLOAT_EQ(bar->getBackground()->getPercentage(), 100);
  EXPECT_EQ(bar->getBackground()->getLocalZOrder(), 0);
  EXPECT_EQ(bar->getBar()->getLocalZOrder(), 1);
  bar->setPercentage(40);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 40);
  // Values over 100 are cut to 100.
  bar->setPercentage(140);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 100);

  struct Case {
    eProgressDirection direction;
    eng::Vec2 midpoint, rate;
  };
  // The midpoint is the side that stays fixed while the bar grows, and the rate names the axis
  // that changes: from the left means x 0 and growth along x. The y axis points up, so the top is
  // 1.
  for (const Case& c : std::vector<Case>{{PROGRESS_FROM_LEFT, {0, 0.5f}, {1, 0}},
                                         {PROGRESS_FROM_RIGHT, {1, 0.5f}, {1, 0}},
                                         {PROGRESS_FROM_TOP, {0.5f, 1}, {0, 1}},
                                         {PROGRESS_FROM_BOTTOM, {0.5f, 0}, {0, 1}}}) {
    bar->setDirection(c.direction);
    EXPECT_EQ(bar->getBar()->getMidpoint(), c.midpoint) << c.direction;
    EXPECT_EQ(bar->getBar()->getBarChangeRate(), c.rate) << c.direction;
    EXPECT_EQ(bar->getBackground()->getMidpoint(), c.midpoint) << "the background follows the bar";
  }

  int done = 0;
  bar->setPercentage(20);
  bar->animToVal(1.0f, 80, eng::CallFunc::create([&] { ++done; }));
  step(0.5);
  // Halfway from 20 to 80 is 50; the tolerance allows for the length of a frame.
  EXPECT_NEAR(bar->getPercentage(), 50, 1);
  // This callback adds 10 and the first one adds 1, so the total shows which of them ran: 11 would
  // mean that the replaced animation reported as well.
  bar->animFromValToVal(1.0f, 0, 10, eng::CallFunc::create([&] { done += 10; }));
  step(0.5);
  EXPECT_NEAR(bar->getPercentage(), 5, 0.5) << "a new animation replaces the running one";
  step(0.6);
  EXPECT_EQ(done, 10) << "only the finished animation's call-back ran";
  EXPECT_FLOAT_EQ(bar->getPercentage(), 10);
  // An animation may be started without a callback.
  bar->animToVal(0.1f, 30, nullptr);
  step(0.2);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 30);
}

TEST_F(WidgetsTest, PageDotsSitSideBySideAndShowTheSelectedOne) {
  // The frame of the selected dot comes first, then that of the others, the number of dots and the
  // selected index, which counts from 0.
  CPagePoint* dots = CPagePoint::create("dot_on.png", "dot.png", 3, 1);
  ASSERT_NE(dots, nullptr);
  ASSERT_EQ(dots->getDots().size(), 3u);
  std::vector<float> xs;
  std::vector<std::string> frames;
  for (eng::Sprite* dot : dots->getDots()) {
    xs.push_back(dot->getPositionX());
    frames.push_back(dot->getSpriteFrameName());
  }
  // The dots are one image width of 40 apart and the row starts half its width of 120 to the left:
  // -60, then -20, then 20.
  EXPECT_EQ(xs, (std::vector<float>{-60, -20, 20}));
  EXPECT_EQ(frames, (std::vector<std::string>{"dot.png", "dot_on.png", "dot.png"}));
  dots->setShowIndex(2);
  EXPECT_EQ(dots->getDots()[1]->getSpriteFrameName(), "dot.png");
  EXPECT_EQ(dots->getDots()[2]->getSpriteFrameName(), "dot_on.png");
  // An index past the end is not moved to the last dot; it leaves no dot selected.
  dots->setShowIndex(7);
  for (eng::Sprite* dot : dots->getDots()) EXPECT_EQ(dot->getSpriteFrameName(), "dot.png");
  // A negative count is refused with null, while zero gives a valid widget without dots.
  EXPECT_EQ(CPagePoint::create("dot_on.png", "dot.png", -1, 0), nullptr);
  EXPECT_TRUE(CPagePoint::create("dot_on.png", "dot.png", 0, 0)->getDots().empty());
}

TEST_F(WidgetsTest, AGlyphLabelShowsOneGlyphPerCharacter) {
  registerPlaceholderFrames({"digits.png"}, eng::Size(100, 14));
  // The strip is 100 wide and each glyph 10, which makes room for ten glyphs starting at '0'.
  zubUILabel* label = zubUILabel::create("digits.png", 10, 14, '0');
  ASSERT_NE(label, nullptr);
  // Set before there is any text, so the glyphs made later have to take over the colour.
  label->setColor(eng::Color3B{200, 10, 10});
  label->setString("307");
  EXPECT_EQ(label->getContentSize(), eng::Size(30, 14));
  ASSERT_EQ(label->getGlyphs().size(), 3u);
  std::vector<float> sourceX, centreX;
  for (eng::Sprite* glyph : label->getGlyphs()) {
    sourceX.push_back(glyph->getSpriteFrame()->getRect().getMinX());
    centreX.push_back(glyph->getPositionX());
    EXPECT_EQ(glyph->getColor(), (eng::Color3B{200, 10, 10}));
    EXPECT_EQ(glyph->getContentSize(), eng::Size(10, 14));
  }
  // A glyph's place in the strip is its distance from the first character times the width: '3' is
  // 3 × 10 = 30, '0' is 0 and '7' is 70.
  EXPECT_EQ(sourceX, (std::vector<float>{30, 0, 70}));
  EXPECT_EQ(centreX, (std::vector<float>{5, 15, 25}));

  label->setAlignment(zubUILabel::H_CENTER, zubUILabel::V_BELOW);
  // Centring moves the text of width 30 left by 15, so the first glyph goes from 5 to -10. Below
  // the origin, its middle is at half the height of 14, at -7.
  EXPECT_FLOAT_EQ(label->getGlyphs()[0]->getPositionX(), -10);
  EXPECT_FLOAT_EQ(label->getGlyphs()[0]->getPositionY(), -7);
  label->setAlignment(zubUILabel::H_RIGHT, zubUILabel::V_ABOVE);
  // Aligned right, the text ends at the origin: the last glyph moves from 25 by the full width of
  // 30 to -5.
  EXPECT_FLOAT_EQ(label->getGlyphs()[2]->getPositionX(), -5);
  EXPECT_FLOAT_EQ(label->getGlyphs()[2]->getPositionY(), 7);

  label->setString("9");
  EXPECT_EQ(label->getGlyphs().size(), 1u);
  EXPECT_EQ(label->getChildrenCount(), 1u) << "glyphs no longer needed are removed";
  EXPECT_EQ(label->getContentSize(), eng::Size(10, 14));
  label->setString("");
  EXPECT_EQ(label->getChildrenCount(), 0u);
  // A glyph width of zero is refused with null.
  EXPECT_EQ(zubUILabel::create("digits.png", 0, 14, '0'), nullptr);
}

TEST_F(WidgetsTest, AFramedBoxPutsContentBetweenItsTwoImages) {
  zubNodeFrame* frame = zubNodeFrame::create(eng::Size(200, 100), "bar_bg.png", "bar.png");
  ASSERT_NE(frame, nullptr);
  eng::Node* content = eng::Node::create();
  // Added after both images exist, yet it has to end up between them, over the frame and under the
  // front.
  frame->addChild(content);
  ASSERT_EQ(frame->getChildrenCount(), 3u);
  EXPECT_EQ(frame->getChildren()[0], frame->getFrame());
  EXPECT_EQ(frame->getChildren()[1], content);
  EXPECT_EQ(frame->getChildren()[2], frame->getFront());
  EXPECT_EQ(frame->getFrame()->getContentSize(), eng::Size(200, 100));
  EXPECT_EQ(frame->getFront()->getContentSize(), eng::Size(200, 100));
  // The front image is optional; without a name there is none.
  EXPECT_EQ(zubNodeFrame::create(eng::Size(10, 10), "bar_bg.png")->getFront(), nullptr);
}

TEST_F(WidgetsTest, AListFillsCellsThroughItsCallbackAndReusesThem) {
  zubUITableView* list = zubUITableView::create(eng::Size(200, 300), eng::Size(200, 100));
  ASSERT_NE(list, nullptr);
  list->setCellCount(20);
  int made = 0;
  std::vector<ssize_t> filled;
  // A null cell means that there was none to reuse, so the callback makes one and counts it. A
  // reused cell still carries its old content, so the name is set in both cases.
  list->setCellProcessCallback([&](zubUITableView* table, eng::TableViewCell* cell, ssize_t idx) {
    if (!cell) {
      cell = table->addCell();
      ++made;
    }
    cell->setName("cell " + std::to_string(idx));
    filled.push_back(idx);
  });
  scene()->addChild(list);
  // The count and the callback have to be in place by now, because this is what fills the cells in
  // view.
  list->reloadData();
  eng::TableView* table = list->getTableView();
  ASSERT_NE(table->cellAtIndex(0), nullptr);
  EXPECT_EQ(table->cellAtIndex(0)->getName(), "cell 0");
  EXPECT_EQ(table->cellAtIndex(0)->getContentSize(), eng::Size(200, 100));
  // Three cells of 100 fill the height of 300; the limit of 5 leaves room for extra cells at the
  // edges.
  EXPECT_LE(made, 5) << "only the cells in view exist";

  int madeBefore = made;
  // A shift of 1000 is ten cells of 100, which brings cell 10 into view and takes the first ones
  // out.
  table->setContentOffset(table->minContainerOffset() + eng::Vec2(0, 1000));
  EXPECT_NE(table->cellAtIndex(10), nullptr);
  EXPECT_LE(made, madeBefore + 1) << "cells scrolled out are reused";

  std::vector<std::string> touched;
  list->setCellTouchedCallback([&](zubUITableView*, eng::TableViewCell* cell) { touched.push_back(cell->getName()); });
  // Calls the list's table handler directly, without a touch, to check that it passes the cell on
  // to the callback.
  list->tableCellTouched(table, table->cellAtIndex(10));
  EXPECT_EQ(touched, std::vector<std::string>{"cell 10"});

  list->removeCellAtIndex(0);
  EXPECT_EQ(list->getCellCount(), 19);
  // An index past the end changes nothing, so the count stays at 19.
  list->removeCellAtIndex(99);
  EXPECT_EQ(list->getCellCount(), 19);

  list->setCellSizeCallback([](ssize_t idx) { return eng::Size(200, idx == 0 ? 40.f : 100.f); });
  // The sizes from the callback replace the fixed 200 × 100 when the list is reloaded; cell 0 then
  // becomes 40 high.
  list->reloadData();
  EXPECT_EQ(table->cellAtIndex(0)->getContentSize(), eng::Size(200, 40));

  list->setEnableFrame(true, "bar_bg.png");
  ASSERT_NE(list->getFrame(), nullptr);
  // The frame is 1.15 times the list in both directions: 200 becomes 230 and 300 becomes 345. Its
  // order of -1 puts it behind the cells.
  EXPECT_EQ(list->getFrame()->getContentSize(), eng::Size(230, 345));
  EXPECT_EQ(list->getFrame()->getLocalZOrder(), -1);
  list->setEnableFrame(false, "");
  EXPECT_EQ(list->getFrame(), nullptr);
}

namespace {

// Logs each hook as a word in one list, so that the test can check the order of keys and touches
// together. The claim flag is what its ordinary touch hook returns, which lets the test choose
// whether a touch goes on to the top hook.
class KeySceneProbe : public CSceneEx {
 public:
  static KeySceneProbe* create() { return eng::createAutoreleased<KeySceneProbe>(); }
  void onkeyBack() override { keys.push_back("back"); }
  void onKeyMenu() override { keys.push_back("menu"); }
  bool TouchBegin(eng::Touch*, eng::Event*) override {
    keys.push_back("touch");
    return claim;
  }
  bool top_touchBegin(eng::Touch*, eng::Event*) override {
    keys.push_back("top");
    return true;
  }
  std::vector<std::string> keys;
  bool claim = false;
};

}  // namespace

TEST_F(WidgetsTest, TheSceneBaseHooksKeysTouchesAndItsBackground) {
  CSceneEx* plain = CSceneEx::create();
  EXPECT_EQ(plain->getBgColorLayer(), nullptr);
  EXPECT_EQ(plain->getChildrenCount(), 0u);
  // The switch belongs to the class, not to one scene, so the scene created next gets a background
  // layer without asking for it.
  CSceneEx::setEnableBgColor(true);
  CSceneEx* coloured = CSceneEx::create();
  ASSERT_NE(coloured->getBgColorLayer(), nullptr);
  EXPECT_EQ(coloured->getBgColorLayer()->getLocalZOrder(), -2);
  EXPECT_EQ(coloured->getBgColorLayer()->getColor(), eng::Color3B::white());
  coloured->setSceneBgColor(eng::Color4B{1, 2, 3, 4});
  EXPECT_EQ(coloured->getChildrenCount(), 1u) << "recoloured, not added again";
  // The fourth colour component becomes the layer's opacity.
  EXPECT_EQ(coloured->getBgColorLayer()->getOpacity(), 4);
  coloured->removeBgColor();
  EXPECT_EQ(coloured->getChildrenCount(), 0u);

  KeySceneProbe* probe = KeySceneProbe::create();
  probe->setTouchEnabled(true);
  probe->setTopTouchEnabled(true);
  EXPECT_FALSE(probe->getIsActive());
  director().replaceScene(probe);
  // The director changes scenes on a frame, so the probe counts as active only after this step.
  step(EngineFixture::kFrame);
  EXPECT_TRUE(probe->getIsActive());
  // ENTER is sent to show that other keys reach neither hook; back and menu are each logged once
  // for a press and release.
  for (eng::KeyCode key : {eng::KeyCode::BACK, eng::KeyCode::MENU, eng::KeyCode::ENTER}) {
    input().keyPressed(key);
    input().keyReleased(key);
  }
  tapAt(eng::Vec2(10, 10));
  probe->claim = true;
  tapAt(eng::Vec2(10, 10));
  // The first tap is not claimed and goes on to the top hook, giving "touch" and "top". The second
  // is claimed and leaves just "touch".
  EXPECT_EQ(probe->keys, (std::vector<std::string>{"back", "menu", "touch", "top", "touch"}));

  // Keeps the probe alive after the director lets go of it, so that it can still be examined; the
  // release at the end balances this.
  probe->retain();
  director().replaceScene(CSceneEx::create());
  step(EngineFixture::kFrame);
  EXPECT_FALSE(probe->getIsActive());
  input().keyReleased(eng::KeyCode::BACK);
  EXPECT_EQ(probe->keys.size(), 5u) << "a scene that left hears nothing";
  probe->release();
}
