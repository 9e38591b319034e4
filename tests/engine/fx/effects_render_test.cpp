// Labels and particles drawn offscreen by the GL renderer: TrueType text leaves ink where its glyphs are
// and nothing beside them; an additive burst of a red frame lights the emitter's spot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FileLoader.h"
#include "engine/core/SpriteFrame.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/gl/gl_fixture.h"
#include "engine/text/Label.h"
#include "engine/text/ttf/TtfRasterizer.h"

namespace eng {
namespace {

class EffectsRenderTest : public GLFixture {
 protected:
  void TearDown() override {
    setFontRasterizer(nullptr);
    GLFixture::TearDown();
  }
};

TEST_F(EffectsRenderTest, TrueTypeTextInksOnlyWhereItsGlyphsAre) {
  auto rasterizer = TtfRasterizer::create();
  if (!rasterizer || rasterizer->resolveFont("Arial").empty()) GTEST_SKIP() << "no TrueType font";
  setFontRasterizer(rasterizer);
  // An upper half block: ink above the label's middle, none below it, so the image is not upside down.
  Label* label = Label::createWithSystemFont("\xe2\x96\x80", "DejaVu Sans", 40);
  ASSERT_NE(label, nullptr);
  label->setTextColor(Color4B{0, 255, 0, 255});
  label->setPosition(32, 48);
  scene()->addChild(label);
  drawFrame();
  float half = label->getContentSize().height / 2;
  Color4B above = pixel(32, int(48 + half * 0.5f));
  EXPECT_GT(above.g, 200) << int(above.g);
  EXPECT_LT(above.r, 40);
  EXPECT_LT(pixel(32, int(48 - half * 0.6f)).g, 10);
  EXPECT_LT(pixel(2, 93).g, 10);
}

TEST_F(EffectsRenderTest, AdditiveParticlesOfARedFrameLightTheEmitterSpot) {
  Texture2D* red = solidTexture(Color4B{255, 0, 0, 255}, 8, 8);
  SpriteFrameCache::shared().addSpriteFrame(
      SpriteFrame::create("red_dot.png", red, Rect(0, 0, 8, 8), false, Vec2(), Size(8, 8)), "red_dot.png");
  auto dir = std::filesystem::temp_directory_path() / ("fx_render_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "dot.plist") << "<plist><dict><key>texture</key><string>red_dot.png</string>"
                                      "<key>duration</key><real>-1</real><key>maxParticles</key><integer>5</integer>"
                                      "<key>emissionRate</key><real>100</real><key>life</key><real>5</real>"
                                      "<key>startSize</key><real>12</real><key>additive</key><true/></dict></plist>";
  FileLoader::shared().setSearchPaths({dir.string()});
  ParticleSystem* emitter = ParticleSystem::create("dot.plist");
  ASSERT_NE(emitter, nullptr);
  emitter->setPosition(20, 30);
  scene()->addChild(emitter);
  director().step(0.1f);
  drawFrame();
  EXPECT_GT(pixel(20, 30).r, 200);
  EXPECT_EQ(pixel(20, 30).g, 0);
  EXPECT_LT(pixel(40, 60).r, 10);
  FileLoader::shared().setSearchPaths({});
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
