// The button: press looks, slide-off, click on release or on touch down, sounds and the grey look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Renderer.h"
#include "engine/render/GLProgram.h"
#include "engine/text/Label.h"
#include "game/shell/MySprite.h"

namespace {

// Sends raw touches to a button of 100 x 60 and checks its look, the recorded callbacks and the
// effects that were played. The button is centred on the inner point and covers x from 310 to 410,
// so the outer point at 500 is well clear of it. A touch that begins on the button changes its
// look, a release on it restores the look and runs the callback, and leaving it cancels the press.
// The remaining tests cover removal during a callback, the icon and caption, and the grey look.
const eng::Vec2 kInside(360, 640);
const eng::Vec2 kOutside(500, 640);

// Counts the programs the Director's renderer is asked to build.
class CountingRenderer : public eng::NullRenderer {
 public:
  // Reports success without building anything, so programs can be counted without a graphics
  // device.
  bool prepareProgram(eng::ShaderProgram&) override {
    ++prepared;
    return true;
  }
  int prepared = 0;
};

}  // namespace

class MySpriteTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    registerPlaceholderFrames({"btn.png", "icon_a.png", "icon_b.png"}, eng::Size(100, 60));
    // The audio engine is shared by all tests, so effects left from an earlier one are forgotten
    // before counting starts.
    eng::AudioEngine::shared().clearPlayedEffects();
  }

  // The callback stores the sender, so a test can check both how often it ran and which button it
  // came from.
  MySprite* addButton(EClickEffect effect) {
    MySprite* button = MySprite::createWithSpriteFrameName(
        "btn.png", [this](eng::Node* sender) { clicks.push_back(sender); }, effect);
    EXPECT_NE(button, nullptr);
    button->setPosition(kInside);
    scene()->addChild(button);
    return button;
  }

  eng::EventDispatcher& input() { return director().getEventDispatcher(); }
  void tap(const eng::Vec2& at) {
    input().touchBegan(0, at);
    input().touchEnded(0, at);
  }

  // Senders in the order of their clicks. They are compared or counted but not followed, as a
  // button may already be gone.
  std::vector<eng::Node*> clicks;
};

TEST_F(MySpriteTest, CreationFailsWithoutItsPicture) {
  auto none = [](eng::Node*) {};
  EXPECT_EQ(MySprite::createWithSpriteFrameName("missing.png", none, Grow), nullptr);
  EXPECT_EQ(MySprite::create("img/missing.png", none, Grow), nullptr);
  // This helper takes a frame name or a file path, and gives null when neither leads to a picture.
  EXPECT_EQ(zub_CreateMySprite("", none), nullptr);
  EXPECT_EQ(zub_CreateMySprite("missing.png", none), nullptr);

  MySprite* fromFrame = zub_CreateMySprite("btn.png", none);
  ASSERT_NE(fromFrame, nullptr);
  // The helper names the button after its picture and picks the growing effect when none is given.
  EXPECT_EQ(fromFrame->getName(), "btn.png");
  EXPECT_EQ(fromFrame->getClickEffect(), Grow);
  EXPECT_EQ(fromFrame->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
  EXPECT_TRUE(fromFrame->isEnabled());
  EXPECT_FALSE(fromFrame->isSelected());

  writeAsset("img/button.png", "pixels");
  MySprite* fromFile = zub_CreateMySprite("img/button.png", none);
  ASSERT_NE(fromFile, nullptr);
  // A button made from a file reports the path where others report their frame name.
  EXPECT_EQ(fromFile->getSpriteFrameName(), "img/button.png");
}

TEST_F(MySpriteTest, PressLooksAndReleaseClicks) {
  struct Case {
    EClickEffect effect;
    float pressedScale;
    eng::Color3B pressedColour;
  };
  // Each effect changes one thing at most: Tint darkens white to 166, Shrink and Grow scale by a
  // tenth, and NoEffect leaves both alone.
  const Case cases[] = {{Tint, 1.0f, {166, 166, 166}},
                        {Shrink, 0.9f, {255, 255, 255}},
                        {Grow, 1.1f, {255, 255, 255}},
                        {NoEffect, 1.0f, {255, 255, 255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.effect));
    clicks.clear();
    MySprite* button = addButton(c.effect);
    input().touchBegan(0, kInside);
    EXPECT_FLOAT_EQ(button->getScale(), c.pressedScale);
    EXPECT_EQ(button->getColor(), c.pressedColour);
    EXPECT_TRUE(clicks.empty());
    input().touchEnded(0, kInside);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(button->getColor(), eng::Color3B::white());
    EXPECT_EQ(clicks, std::vector<eng::Node*>{button});
    // The next button goes to the same spot, so the old one must leave or it could take the touch.
    button->removeFromParent();
  }
  // Four buttons, one click each, so one sound per click and none for the press.
  EXPECT_EQ(played(), std::vector<std::string>(4, "audio/btn.mp3"));
}

TEST_F(MySpriteTest, SlidingOffAndBackOnDoesNotClick) {
  MySprite* button = addButton(Grow);
  input().touchBegan(0, kInside);
  EXPECT_FLOAT_EQ(button->getScale(), 1.1f);
  input().touchMoved(0, kOutside);
  // Leaving the button drops the pressed look at once, without waiting for the release.
  EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
  input().touchMoved(0, kInside);
  EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << "coming back does not re-arm the button";
  input().touchEnded(0, kInside);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(played().empty());

  // A touch that starts outside is not claimed, and it must not block the one after it.
  tap(kOutside);
  EXPECT_TRUE(clicks.empty());
  tap(kInside);
  EXPECT_EQ(clicks.size(), 1u) << "the next touch works again";
}

TEST_F(MySpriteTest, CalledBeginFiresOnTouchDownOnly) {
  MySprite* button = addButton(Shrink);
  // Moves the callback to touch down. The release then only restores the look, so the count stays
  // at 1.
  button->setCalledBegin();
  input().touchBegan(0, kInside);
  EXPECT_EQ(clicks.size(), 1u);
  input().touchEnded(0, kInside);
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
}

TEST_F(MySpriteTest, HiddenOrDisabledButtonsIgnoreTouchesAndLetThemThrough) {
  MySprite* button = addButton(Grow);
  int below = 0;
  auto* listener = eng::EventListenerTouchOneByOne::create();
  // Counts and claims each touch that the button leaves over; the comparison holds from the first
  // count on.
  listener->onTouchBegan = [&below](eng::Touch*, eng::Event*) { return ++below > 0; };
  input().addEventListenerWithFixedPriority(listener, 1);

  button->setVisible(false);
  // A hidden button reports itself disabled although its own switch was not touched.
  EXPECT_FALSE(button->isEnabled());
  tap(kInside);
  EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
  button->setVisible(true);
  button->setEnabled(false);
  tap(kInside);
  EXPECT_TRUE(clicks.empty());
  // One tap got through while hidden and one while disabled.
  EXPECT_EQ(below, 2);

  button->setEnabled(true);
  tap(kInside);
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_EQ(below, 2) << "a claimed touch is swallowed";
}

TEST_F(MySpriteTest, ForcedAndHiddenSoundsIgnoreTheSoundSwitch) {
  Audio::getInstance()->setSoundCanPlay(false);
  MySprite* button = addButton(Grow);
  tap(kInside);
  EXPECT_TRUE(played().empty());
  // Forcing plays the click although sound is off; hiding, further down, suppresses it although
  // sound is on.
  button->setAudioShowForcily(true);
  tap(kInside);
  EXPECT_EQ(played(), std::vector<std::string>{"audio/btn.mp3"});

  Audio::getInstance()->setSoundCanPlay(true);
  button->setAudioShowForcily(false);
  button->setAudioHideForcily(true);
  tap(kInside);
  EXPECT_EQ(played().size(), 1u);
  EXPECT_EQ(clicks.size(), 3u) << "the callback runs whatever the sound";
}

TEST_F(MySpriteTest, ActivateNeedsACallbackAndAnEnabledButton) {
  MySprite* button = addButton(Grow);
  button->setCallback(nullptr);
  // Without a callback there is nothing to run, and no click is heard either.
  button->activate();
  button->setCallback([this](eng::Node* sender) { clicks.push_back(sender); });
  button->setEnabled(false);
  button->activate();
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(played().empty());
}

TEST_F(MySpriteTest, CallbackMayRemoveTheButton) {
  MySprite* button = addButton(Grow);
  // The button is taken out of the scene from inside its own touch handling, so it must stay
  // usable until that handling returns. Afterwards the test asks only the scene, as the button
  // itself may be destroyed.
  button->setCallback([this](eng::Node* sender) {
    clicks.push_back(sender);
    sender->removeFromParent();
  });
  tap(kInside);
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_EQ(scene()->getChildrenCount(), 0u);
  // The listener went with the button, so the old spot is dead.
  tap(kInside);
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(MySpriteTest, ReparentedButtonListensAgain) {
  MySprite* button = addButton(Grow);
  // The scene may hold the last reference, so an extra one keeps the button alive between the
  // parents. It is given back once the scene owns the button again.
  button->retain();
  button->removeFromParent();
  tap(kInside);
  EXPECT_TRUE(clicks.empty());
  scene()->addChild(button);
  button->release();
  tap(kInside);
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(MySpriteTest, RectIsTheUnscaledBoxInTheParent) {
  MySprite* button = addButton(Grow);
  button->setAnchorPoint(eng::Vec2(0, 1));
  // With the anchor at the top left, the box runs right from 360 and down from 640, so its lower
  // edge is at 640 - 60 = 580.
  EXPECT_EQ(button->rect(), eng::Rect(360, 580, 100, 60));
}

TEST_F(MySpriteTest, IconAndTitleAreMadeOnceAndUpdated) {
  MySprite* button = addButton(Grow);
  button->setIcon("icon_a.png", 0.5f, 0.5f);
  eng::Sprite* icon = button->getIcon();
  ASSERT_NE(icon, nullptr);
  // Offsets are fractions of the button's size: 0.5 * 100 = 50 and 0.5 * 60 = 30.
  EXPECT_EQ(icon->getPosition(), eng::Vec2(50, 30));
  button->setIcon("icon_b.png", 0, 0);
  EXPECT_EQ(button->getIcon(), icon);
  EXPECT_EQ(icon->getSpriteFrameName(), "icon_b.png");
  button->setIcon("missing.png", 0, 0);
  // An unknown frame leaves the previous picture in place.
  EXPECT_EQ(icon->getSpriteFrameName(), "icon_b.png");

  button->setTitle("Play", 0.25f, 0.5f);
  eng::Label* title = button->getTitle();
  // Skipping ends the test here, after the icon checks have already run.
  if (!title) GTEST_SKIP() << "no TrueType face for the caption on this machine";
  EXPECT_EQ(title->getString(), "Play");
  EXPECT_FLOAT_EQ(title->getFontSize(), 38);
  EXPECT_EQ(title->getPosition(), eng::Vec2(25, 30));
  button->setTitle("Again", 0, 0);
  EXPECT_EQ(button->getTitle(), title);
  EXPECT_EQ(title->getString(), "Again");
  // The second call changes the text only; its offsets of 0 are ignored and the caption stays at
  // 0.25 * 100 = 25.
  EXPECT_EQ(title->getPosition(), eng::Vec2(25, 30));
}

TEST_F(MySpriteTest, GrayBuildsItsProgramOnceAndTurnsBack) {
  CountingRenderer renderer;
  director().setRenderer(&renderer);
  // An already cached program would need no building and the count would be 0, so the cache starts
  // empty.
  eng::GLProgramCache::shared().removeAllPrograms();
  MySprite* button = addButton(Grow);
  button->setIcon("icon_a.png", 0.5f, 0.5f);
  button->setTitle("Play", 0.5f, 0.5f);

  button->setGray(true);
  eng::ShaderProgram* program = button->getShaderProgram();
  ASSERT_NE(program, nullptr);
  button->setGray(true);
  // Button and icon share one program, and repeating the call builds no second one.
  EXPECT_EQ(renderer.prepared, 1);
  EXPECT_TRUE(button->isGray());
  EXPECT_EQ(button->getShaderProgram(), program);
  EXPECT_EQ(button->getIcon()->getShaderProgram(), program);
  if (button->getTitle()) {
    // The caption turns grey through its text colour. It is checked only if a font gave it one.
    EXPECT_EQ(button->getTitle()->getTextColor(), (eng::Color4B{166, 166, 166, 255}));
  }

  button->setGray(false);
  EXPECT_FALSE(button->isGray());
  EXPECT_EQ(button->getShaderProgram(), nullptr);
  EXPECT_EQ(button->getIcon()->getShaderProgram(), nullptr);
  if (button->getTitle()) {
    EXPECT_EQ(button->getTitle()->getTextColor(), (eng::Color4B{255, 255, 255, 255}));
  }

  // The renderer is a local object, so the director must let go of it before it is destroyed. The
  // programs prepared through it are dropped from the shared cache as well.
  director().setRenderer(nullptr);
  eng::GLProgramCache::shared().removeAllPrograms();
}
