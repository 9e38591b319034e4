// The generated effects, armature and bitmap fonts read by the engine as the asset generator writes them:
// every emitter loads and a burst finishes (and leaves) in time, the banner's movements complete at their
// durations, every font lays text out. Skipped when the asset tree is not built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/FileLoader.h"
#include "engine/fx/Armature.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Label.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

class GeneratedAssetsTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    const char* override = std::getenv("BLOCKGRID_ASSET_DIR");
    root_ = override ? override : BLOCKGRID_ASSET_DIR;
    if (!std::filesystem::exists(root_ / "effect")) GTEST_SKIP() << root_ << " is not built";
    FileLoader::shared().setSearchPaths({root_.string()});
  }
  void TearDown() override {
    ArmatureDataManager::shared().clear();
    BitmapFont::clearCache();
    FileLoader::shared().setSearchPaths({});
    EngineFixture::TearDown();
  }
  std::vector<std::string> files(const char* folder, const char* extension) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / folder))
      if (entry.path().extension() == extension) out.push_back(std::string(folder) + "/" + entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::filesystem::path root_;
};

TEST_F(GeneratedAssetsTest, EveryEmitterLoadsAndEveryBurstLeavesWithinTwoSeconds) {
  auto emitters = files("effect", ".plist");
  ASSERT_FALSE(emitters.empty());
  for (const std::string& file : emitters) {
    ParticleSystem* emitter = ParticleSystem::create(file);
    ASSERT_NE(emitter, nullptr) << file;
    EXPECT_GT(emitter->getTotalParticles(), 0) << file;
    if (emitter->getDuration() < 0) continue;  // trails run until their star is removed
    RefPtr<ParticleSystem> keep(emitter);
    scene()->addChild(emitter);
    step(0.1);
    EXPECT_GT(emitter->getParticleCount(), 0u) << file;
    step(emitter->getDuration() + emitter->getMaxParticleLife());
    EXPECT_EQ(emitter->getParent(), nullptr) << file;
    EXPECT_LE(emitter->getDuration() + emitter->getMaxParticleLife(), 2.0f) << file;
  }
}

TEST_F(GeneratedAssetsTest, BannerMovementsCompleteAtTheirDurations) {
  ASSERT_TRUE(ArmatureDataManager::shared().addArmatureFileInfo("animation/NewBestAnimation/NewAnimation.ExportJson"));
  Armature* armature = Armature::create("NewAnimation");
  ASSERT_NE(armature, nullptr);
  scene()->addChild(armature);
  std::vector<std::pair<std::string, double>> completed;
  armature->getAnimation()->setMovementEventCallback([&](Armature* a, MovementEventType type, const std::string& name) {
    if (type != MovementEventType::COMPLETE) return;
    completed.emplace_back(name, director().getTotalTime());
    if (name == "appear") a->getAnimation()->play("disappear");
  });
  double start = director().getTotalTime();
  ASSERT_TRUE(armature->getAnimation()->play("appear"));
  step(3);
  ASSERT_EQ(completed.size(), 2u);
  EXPECT_EQ(completed[0].first, "appear");
  EXPECT_NEAR(completed[0].second - start, 1.5, kFrame);
  EXPECT_EQ(completed[1].first, "disappear");
  EXPECT_NEAR(completed[1].second - start, 1.95, 2 * kFrame);
  for (Bone* bone : armature->getBones()) {
    if (!bone->getDisplay()) continue;
    EXPECT_EQ(bone->getOpacity(), 0) << bone->getName();  // faded out at the end
  }
}

TEST_F(GeneratedAssetsTest, EveryBitmapFontLaysOutScores) {
  auto fonts = files("fonts", ".fnt");
  ASSERT_FALSE(fonts.empty());
  for (const std::string& file : fonts) {
    Label* label = Label::createWithBMFont(file, "+1234");
    ASSERT_NE(label, nullptr) << file;
    EXPECT_GT(label->getContentSize().width, 0) << file;
    // Each glyph advances by its own width, so narrow digits make a narrower number.
    label->setString("000");
    const float zeros = label->getContentSize().width;
    label->setString("111");
    EXPECT_LT(label->getContentSize().width, zeros) << file;
  }
}

}  // namespace
}  // namespace eng
