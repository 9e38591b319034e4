// The toolkit's helpers: creation fallbacks, the shared label style, placement, visibility, flipped pairs,
// cache cleanup, sounds and volumes, frame animations, the white flash, particles and angles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "engine/core/Actions.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/fx/Animation.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "game/guilib/Classes/gui/zubHelper.h"

class HelpersTest : public GuiFixture {
 protected:
  // Returns the shared object itself, not a copy: what a test sets here is what the helpers read
  // on their next call.
  static zubUiGlobalData& style() { return *zubUiGlobalData::getInstance(); }
};

TEST_F(HelpersTest, SpritesFallBackFromFrameToFileToEmpty) {
  registerPlaceholderFrames({"cached.png"}, eng::Size(40, 30));
  writeAsset("img/file.png", "pixels");
  // The loader makes a 64 × 32 texture for whatever path it is given, so the file's content does
  // not matter, only that it exists. Being shared, it is taken out again at the end of the test.
  eng::TextureCache::shared().setLoader([](const std::string& path) { return eng::Texture2D::create(path, 64, 32); });
  struct Case {
    std::string name;
    eng::Size size;
  };
  // The sizes tell which source was used: 40 × 30 can only be the cached frame and 64 × 32 only
  // the loader. A size of zero means that neither was found, and even then a sprite carrying the
  // requested name comes back instead of null.
  for (const Case& c : std::vector<Case>{{"cached.png", {40, 30}}, {"img/file.png", {64, 32}}, {"", {}},
                                         {"img/missing.png", {}}}) {
    SCOPED_TRACE(c.name);
    eng::Sprite* sprite = zub_CreateSprite(c.name);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getName(), c.name);
    EXPECT_EQ(sprite->getContentSize(), c.size);
    eng::Scale9Sprite* nine = zub_CreateScale9Sprite(c.name, eng::Size());
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->getContentSize(), c.size);
  }
  eng::TextureCache::shared().setLoader(nullptr);
}

TEST_F(HelpersTest, NineSliceTakesAPreferredSizeOnlyWhenBothSidesArePositive) {
  registerPlaceholderFrames({"panel.png"}, eng::Size(40, 30));
  EXPECT_EQ(zub_CreateScale9Sprite("panel.png", eng::Size(200, 100))->getContentSize(), eng::Size(200, 100));
  // One usable side is not enough. With 200 × 0 the width is dropped as well, and the panel keeps
  // its own 40 × 30.
  EXPECT_EQ(zub_CreateScale9Sprite("panel.png", eng::Size(200, 0))->getContentSize(), eng::Size(40, 30));
  EXPECT_EQ(zub_CreateScale9Sprite("panel.png", eng::Size(-1, 100))->getContentSize(), eng::Size(40, 30));
}

TEST_F(HelpersTest, LabelsUseTheSharedStyleAndASystemFontWithoutTheShippedOne) {
  // The shipped font file has not been written yet, so the style names a system font.
  EXPECT_EQ(style().fontName, "DengXian");
  style().fontSize = 44;
  style().textColor = eng::Color3B{10, 20, 30};
  eng::Label* label = zub_CreateLabel("hello");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "hello");
  EXPECT_FALSE(label->isBitmapFont());
  EXPECT_EQ(label->getFontFile(), "DengXian");
  EXPECT_FLOAT_EQ(label->getFontSize(), 44);
  // The style's colour has no alpha, and the label gets it fully opaque.
  EXPECT_EQ(label->getTextColor(), (eng::Color4B{10, 20, 30, 255}));

  writeAsset("fonts/jianti.ttf", "a font file");
  // The font file is looked for again when defaults are restored, so it has to be written before
  // this call. Size and colour go back as well, undoing the 44 and the tint set above.
  style().restoreDefaults();
  EXPECT_EQ(style().fontName, "fonts/jianti.ttf");
  EXPECT_FLOAT_EQ(style().fontSize, 30);
  EXPECT_EQ(style().textColor, eng::Color3B::black());
  EXPECT_EQ(zub_CreateLabel("x")->getFontFile(), "fonts/jianti.ttf");
}

TEST_F(HelpersTest, BitmapFontLabelsComeOutAtTheSharedSizeOrFallBack) {
  // A minimal font description: a drawn size of 64 and a single glyph, character code 49, which is
  // the digit 1. That is why the labels below contain just "1".
  writeAsset("fonts/digits.fnt",
             "info face=\"d\" size=64\ncommon lineHeight=80 base=60 scaleW=64 scaleH=64 pages=1\n"
             "page id=0 file=\"digits.png\"\nchars count=1\n"
             "char id=49 x=0 y=0 width=30 height=60 xoffset=0 yoffset=0 xadvance=32 page=0\n");
  style().fontName = "fonts/digits.fnt";
  style().fontSize = 32;
  style().textColor = eng::Color3B{1, 2, 3};
  eng::Label* label = zub_CreateLabel("1");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isBitmapFont());
  EXPECT_FLOAT_EQ(label->getScale(), 0.5f) << "size 32 of a font drawn at 64";
  // A bitmap label is tinted through the node's colour, whereas the system-font label above
  // carried the style's colour as its text colour.
  EXPECT_EQ(label->getColor(), (eng::Color3B{1, 2, 3}));
  // A base size set in the style takes the place of the 64 stated in the font: 32 / 16 gives a
  // scale of 2.
  style().bmFontBaseSize = 16;
  EXPECT_FLOAT_EQ(zub_CreateLabel("1")->getScale(), 2.0f);

  style().fontName = "fonts/missing.fnt";
  eng::Label* fallback = zub_CreateLabel("1");
  ASSERT_NE(fallback, nullptr) << "a font that does not load still gives a label";
  EXPECT_FALSE(fallback->isBitmapFont());
}

TEST_F(HelpersTest, PlacementHelpersUseTheReferenceOrTheWindow) {
  eng::Node* reference = eng::Node::create();
  reference->setContentSize(eng::Size(200, 100));
  eng::Node* node = eng::Node::create();
  // An odd starting position makes it visible which coordinates a helper writes. The width-only
  // helper has to leave the 9 in place.
  node->setPosition(7, 9);
  // The target is half the reference's size, (200 / 2, 100 / 2), and the reference's own position
  // plays no part. Without a reference the 720 × 1280 window takes its place.
  zub_ToNodeCenter(node, reference);
  EXPECT_EQ(node->getPosition(), eng::Vec2(100, 50));
  zub_ToNodeCenter(node, nullptr);
  EXPECT_EQ(node->getPosition(), eng::Vec2(360, 640));
  node->setPosition(7, 9);
  zub_ToNodeWidthCenter(node, reference);
  EXPECT_EQ(node->getPosition(), eng::Vec2(100, 9));
  zub_ToNodeWidthCenter(node, nullptr);
  EXPECT_EQ(node->getPosition(), eng::Vec2(360, 9));

  node->setContentSize(eng::Size(360, 320));
  // Each axis is scaled separately, so proportions are not kept: 720 / 360 is 2 and 1280 / 320 is
  // 4.
  zub_ToWinSize(node);
  EXPECT_FLOAT_EQ(node->getScaleX(), 2);
  EXPECT_FLOAT_EQ(node->getScaleY(), 4);
  eng::Node* sizeless = eng::Node::create();
  zub_ToWinSize(sizeless);
  EXPECT_FLOAT_EQ(sizeless->getScaleX(), 1) << "no size to scale: left alone, not infinite";
  // A null node must simply be ignored; these two calls pass by returning.
  zub_ToNodeCenter(nullptr, reference);
  zub_ToWinSize(nullptr);
}

TEST_F(HelpersTest, VisibleInSceneNeedsEveryAncestorVisible) {
  eng::Node* parent = eng::Node::create();
  eng::Node* child = eng::Node::create();
  parent->addChild(child);
  scene()->addChild(parent);
  EXPECT_TRUE(isVisibleInScene(child));
  parent->setVisible(false);
  EXPECT_FALSE(isVisibleInScene(child));
  // The node's own flag counts too, not just the flags of those above it.
  EXPECT_FALSE(isVisibleInScene(parent));
  parent->setVisible(true);
  // The scene is part of the chain, so hiding it hides a child whose own parent is visible.
  scene()->setVisible(false);
  EXPECT_FALSE(isVisibleInScene(child));
  EXPECT_FALSE(isVisibleInScene(nullptr));
}

TEST_F(HelpersTest, FlipSpritesMirrorTheSecondCopy) {
  registerPlaceholderFrames({"half.png"}, eng::Size(50, 20));
  eng::Node* wide = zub_CreateFlipSprite("half.png", true);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->getContentSize(), eng::Size(100, 20));
  // The result is two levels deep: an outer node with one child, and that child holds the plain
  // copy first and the mirrored copy second. Code that wants the sprites has to go through the
  // middle node.
  ASSERT_EQ(wide->getChildrenCount(), 1u);
  eng::Node* pair = wide->getChildren()[0];
  EXPECT_EQ(pair->getContentSize(), eng::Size(100, 20));
  ASSERT_EQ(pair->getChildrenCount(), 2u);
  auto* left = static_cast<eng::Sprite*>(pair->getChildren()[0]);
  auto* right = static_cast<eng::Sprite*>(pair->getChildren()[1]);
  EXPECT_FALSE(left->isFlippedX());
  EXPECT_TRUE(right->isFlippedX());
  EXPECT_EQ(left->getBoundingBox(), eng::Rect(0, 0, 50, 20));
  // The mirrored copy starts where the plain one ends, at x = 50, which gives a seamless pair 100
  // wide.
  EXPECT_EQ(right->getBoundingBox(), eng::Rect(50, 0, 50, 20));

  eng::Node* tall = zub_CreateFlipSprite("half.png", false);
  EXPECT_EQ(tall->getContentSize(), eng::Size(50, 40));
  auto* top = static_cast<eng::Sprite*>(tall->getChildren()[0]->getChildren()[0]);
  auto* bottom = static_cast<eng::Sprite*>(tall->getChildren()[0]->getChildren()[1]);
  EXPECT_TRUE(bottom->isFlippedY());
  // The vertical pair is laid out differently from the horizontal one. Its copies meet at y = 0
  // and are centred on x = 0, so the boxes reach into negative coordinates, from -25 to 25 across
  // and from -20 to 20 up.
  EXPECT_EQ(top->getBoundingBox(), eng::Rect(-25, 0, 50, 20));
  EXPECT_EQ(bottom->getBoundingBox(), eng::Rect(-25, -20, 50, 20));
}

TEST_F(HelpersTest, RemoveTextureDropsTheTextureAndOnRequestTheFrame) {
  writeAsset("gave_1.png", "pixels");
  eng::TextureCache& textures = eng::TextureCache::shared();
  textures.setLoader([](const std::string& path) { return eng::Texture2D::create(path, 8, 8); });
  ASSERT_NE(textures.addImage("gave_1.png"), nullptr);
  // The frame has the same name as the texture, so both caches now hold an entry for it and the
  // flag's effect can be seen apart.
  registerPlaceholderFrames({"gave_1.png"}, eng::Size(8, 8));
  zub_RemoveTexture("gave_1.png", false);
  EXPECT_EQ(textures.getTextureForKey("gave_1.png"), nullptr);
  EXPECT_TRUE(eng::SpriteFrameCache::shared().hasSpriteFrame("gave_1.png"));
  // The texture is already gone by now, and the frame still has to be dropped.
  zub_RemoveTexture("gave_1.png", true);
  EXPECT_FALSE(eng::SpriteFrameCache::shared().hasSpriteFrame("gave_1.png"));
  // A name that neither cache knows must be harmless.
  zub_RemoveTexture("never_loaded.png", true);
  textures.setLoader(nullptr);
}

TEST_F(HelpersTest, TheEmptyFrameIsSharedAndNeverNull) {
  eng::SpriteFrame* frame = zub_EmptySpriteFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getOriginalSize(), eng::Size());
  // Both calls return the same object, so a change made to it would show up everywhere it is used.
  EXPECT_EQ(zub_EmptySpriteFrame(), frame);
}

TEST_F(HelpersTest, SoundsWithoutAnExtensionGetTheSharedOne) {
  // A dot anywhere in the name counts as an extension. In "a.b/c" it belongs to the folder, and
  // still nothing is appended.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"btn", "btn.wav"}, {"audio/btn.mp3", "audio/btn.mp3"}, {"", ".wav"}, {"a.b/c", "a.b/c"}};
  for (const auto& [name, played] : cases) {
    // Played effects pile up in the audio engine, so the list is emptied for each case to make the
    // count of 1 meaningful.
    eng::AudioEngine::shared().clearPlayedEffects();
    zub_PlayEffect(name, false);
    ASSERT_EQ(GuiFixture::played().size(), 1u);
    EXPECT_EQ(GuiFixture::played()[0], played);
  }
  // Music takes its extension from the same style setting as the effects.
  style().soundExtension = ".mp3";
  zub_PlayBgMusic("audio/bg", true);
  EXPECT_EQ(eng::AudioEngine::shared().getNullBackend()->music, "audio/bg.mp3");
  EXPECT_TRUE(eng::AudioEngine::shared().getNullBackend()->musicLoop);
}

TEST_F(HelpersTest, VolumesAreAppliedAndStoredAndTheMusicSwitchSetsBoth) {
  zub_SetBgMusicValume(0.25f);
  zub_SetEffectValume(0.75f);
  EXPECT_FLOAT_EQ(zub_GetBgMusicValume(), 0.25f);
  EXPECT_FLOAT_EQ(zub_GetEffectValume(), 0.75f);
  eng::SettingsStore& store = eng::SettingsStore::shared();
  // The default of -1 is no valid volume, so a key that was never written would fail the
  // comparison.
  EXPECT_FLOAT_EQ(store.getFloat("bgValume", -1), 0.25f);
  EXPECT_FLOAT_EQ(store.getFloat("effectValume", -1), 0.75f);
  // A volume of 3 is limited to 1 first, and the limited value is what gets stored.
  zub_SetEffectValume(3);
  EXPECT_FLOAT_EQ(store.getFloat("effectValume", -1), 1.0f) << "the stored volume is the one applied";

  style().setEnableMusic(false);
  EXPECT_FALSE(store.getBool("enableMusic", true));
  EXPECT_FLOAT_EQ(zub_GetBgMusicValume(), 0);
  EXPECT_FLOAT_EQ(zub_GetEffectValume(), 0);
  // Raises the volume directly in the engine, behind the helpers' back, so that only a
  // restoreDefaults which reads the stored switch can bring it back to 0.
  eng::AudioEngine::shared().setEffectsVolume(1);
  style().restoreDefaults();
  EXPECT_FLOAT_EQ(zub_GetEffectValume(), 0) << "a fresh start applies the stored switch";
  style().setEnableMusic(true);
  // Switching on sets full volume; the 0.25 chosen earlier does not come back.
  EXPECT_FLOAT_EQ(zub_GetBgMusicValume(), 1);
}

TEST_F(HelpersTest, FrameAnimationsShowEachFrameAndStayOnTheLast) {
  registerPlaceholderFrames({"a.png", "b.png"}, eng::Size(10, 10));
  eng::Sprite* sprite = zub_CreateSprite("start.png");
  scene()->addChild(sprite);
  // The last name has no registered frame but still takes up its place, so the animation has three
  // frames and lasts 0.3 seconds.
  eng::Animate* animate = zub_CreateAni({"a.png", "b.png", "missing.png"}, 0.1f, true);
  ASSERT_NE(animate, nullptr);
  EXPECT_EQ(animate->getAnimation()->getFrameCount(), 3u);
  EXPECT_FALSE(animate->getAnimation()->getRestoreOriginalFrame());
  sprite->runAction(animate);
  // The samples fall at 0.05, 0.15 and 0.45 seconds: inside the first frame, inside the second,
  // and after the end, where the last frame must remain.
  step(0.05);
  EXPECT_EQ(sprite->getSpriteFrameName(), "a.png");
  step(0.1);
  EXPECT_EQ(sprite->getSpriteFrameName(), "b.png");
  step(0.3);
  EXPECT_EQ(sprite->getSpriteFrameName(), "missing.png");

  EXPECT_EQ(zub_CreateAni(std::vector<std::string>{}, 0.1f, false), nullptr);
  // Only a.png and b.png are registered, so the numbered forms find nothing and give null, not an
  // animation without frames.
  EXPECT_EQ(zub_CreateAni("a", 3, 0.1f, false), nullptr);
  EXPECT_EQ(zub_CreateAni("a", 1, 3, 0.1f, false), nullptr);
}

TEST_F(HelpersTest, SheetAnimationsStopAtTheFirstMissingFrameAndAreCached) {
  std::string frames;
  // Number 3 is left out on purpose to make a gap. Each frame is an 8 × 8 cell at x = 8 × its
  // number, so walk4 sits at x = 32 in the 64 × 64 sheet.
  for (int i : {1, 2, 4}) {
    const std::string x = std::to_string(8 * i);
    frames += "<key>walk" + std::to_string(i) + ".png</key><dict><key>x</key><integer>" + x +
              "</integer><key>y</key><integer>0</integer><key>w</key><integer>8</integer><key>h</key><integer>8"
              "</integer><key>offsetX</key><integer>0</integer><key>offsetY</key><integer>0</integer><key>sourceW"
              "</key><integer>8</integer><key>sourceH</key><integer>8</integer><key>rotated</key><false/></dict>";
  }
  writeAsset("img/walk.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                               "<key>texture</key><string>walk.png</string><key>width</key><integer>64</integer>"
                               "<key>height</key><integer>64</integer><key>frames</key><dict>" +
                                   frames + "</dict></dict></plist>");
  // Without a range the helper counts up from 1 until a frame is missing, so it takes walk1 and
  // walk2.
  eng::Animate* animate = zub_CreateAniFromPlist("img/walk.plist", "img/walk.png", "walk", 0.2f);
  ASSERT_NE(animate, nullptr);
  eng::Animation* animation = animate->getAnimation();
  ASSERT_EQ(animation->getFrameCount(), 2u) << "walk3.png is missing, so walk4.png is not reached";
  EXPECT_FLOAT_EQ(animation->getDelayPerFrame(), 0.2f);
  EXPECT_FALSE(animation->getRestoreOriginalFrame());
  EXPECT_EQ(eng::AnimationCache::shared().getAnimation("walk"), animation);
  // The cache is keyed by the name prefix alone and is asked before anything is loaded. A hit
  // therefore ignores the sheet, the range and the delay, and even a sheet that does not exist
  // returns the first animation. Another range of the same prefix needs a cleared cache.
  EXPECT_EQ(zub_CreateAniFromPlist("other.plist", "", "walk", 1, 2, 0.5f)->getAnimation(), animation);
  EXPECT_EQ(zub_CreateAniFromPlist("img/walk.plist", "img/walk.png", "walk", 2, 3, 0.1f)->getAnimation(), animation);

  EXPECT_EQ(zub_CreateAniFromPlist("img/missing.plist", "", "run", 1, 5, 0.1f), nullptr);
  // A failed load must not leave an entry, or later calls for the same prefix would be answered
  // from the cache.
  EXPECT_EQ(eng::AnimationCache::shared().getAnimation("run"), nullptr);
  // The cache outlives the test, so "walk" is cleared away before another test can meet it.
  eng::AnimationCache::shared().removeAllAnimations();
}

TEST_F(HelpersTest, TheFlashFadesOutThenRunsItsCallbackOnce) {
  int calls = 0;
  // The first argument is the opacity lost per frame: 255, 205, 155, 105. The flash ends on the
  // fourth frame instead of fading all the way to 0, and the layer is gone from the scene by the
  // time the checks run.
  zub_DoFlash(50, eng::CallFunc::create([&] { ++calls; }));
  ASSERT_EQ(scene()->getChildrenCount(), 1u);
  eng::Node* layer = scene()->getChildren()[0];
  EXPECT_EQ(layer->getLocalZOrder(), 9999);
  EXPECT_EQ(layer->getOpacity(), 255);
  step(EngineFixture::kFrame);
  EXPECT_EQ(layer->getOpacity(), 205);
  step(2 * EngineFixture::kFrame);
  EXPECT_EQ(layer->getOpacity(), 105);
  EXPECT_EQ(calls, 0);
  step(EngineFixture::kFrame);  // 55 is below twice the step: done
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(scene()->getChildrenCount(), 0u);
  // More time passes to show that the callback does not fire again after the layer has gone.
  step(0.5);
  EXPECT_EQ(calls, 1);

  int first = 0, second = 0;
  // At 10 a frame this fade needs more than twenty frames, so it is still under way when the
  // second flash takes over the layer.
  zub_DoFlash(10, eng::CallFunc::create([&] { ++first; }));
  step(0.1);
  zub_DoFlash(50, eng::CallFunc::create([&] { ++second; }));
  EXPECT_EQ(scene()->getChildrenCount(), 1u) << "one shared layer";
  EXPECT_EQ(scene()->getChildren()[0]->getOpacity(), 255) << "a new flash starts white again";
  step(0.5);
  EXPECT_EQ(first, 0) << "the newer call replaced the older callback";
  EXPECT_EQ(second, 1);

  // Taken literally, a step of 0 would leave the layer white for good, so the helper has to make
  // some progress anyway. The null callback must be accepted too.
  zub_DoFlash(0, nullptr);
  step(5);
  EXPECT_EQ(scene()->getChildrenCount(), 0u) << "a step of 0 still ends";
}

TEST_F(HelpersTest, ParticlesNeedAParentAndALoadableFile) {
  writeAsset("effect/spark.plist",
             "<plist version=\"1.0\"><dict><key>duration</key><real>-1</real>"
             "<key>maxParticles</key><integer>5</integer><key>life</key><real>0.3</real></dict></plist>");
  // Each refusal has just one thing wrong, first the parent and then the file, and neither may
  // leave a child in the scene.
  EXPECT_EQ(add_particle("effect/spark.plist", nullptr, eng::Vec2(1, 2), 2), nullptr);
  EXPECT_EQ(add_particle("effect/none.plist", scene(), eng::Vec2(1, 2), 2), nullptr);
  EXPECT_EQ(scene()->getChildrenCount(), 0u);
  eng::ParticleSystem* particle = add_particle("effect/spark.plist", scene(), eng::Vec2(1, 2), 2);
  ASSERT_NE(particle, nullptr);
  EXPECT_EQ(particle->getParent(), scene());
  // One above the 9999 of the flash layer, so particles are drawn over a flash in the same scene.
  EXPECT_EQ(particle->getLocalZOrder(), 10000);
  EXPECT_EQ(particle->getPosition(), eng::Vec2(1, 2));
  EXPECT_FLOAT_EQ(particle->getScale(), 2);
}

TEST(PointAngle, IsTheLineAngleInDegreesBetweenMinusAndPlusNinety) {
  // The angle is that of the line, not of the direction: (1, 1) and (-1, -1) have the same slope
  // and both give 45. On a vertical line the slope is undefined, so the sign of the y difference
  // picks 90 or -90, and two equal points give 0.
  const std::vector<std::tuple<eng::Vec2, eng::Vec2, float>> cases = {
      {{0, 0}, {1, 1}, 45}, {{0, 0}, {-1, 1}, -45}, {{0, 0}, {1, 0}, 0}, {{0, 0}, {-1, -1}, 45},
      {{0, 0}, {0, 5}, 90}, {{0, 0}, {0, -5}, -90}, {{3, 3}, {3, 3}, 0},
  };
  for (const auto& [a, b, degrees] : cases) EXPECT_NEAR(zub_GetPointAngle(a, b), degrees, 1e-3) << b.x << "," << b.y;
}
