// Particle emitters: description parsing, lifetimes on the virtual clock, removal when finished, and the
// emitter's own random numbers leaving the game's sequence alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/FileLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Renderer.h"
#include "engine/fx/ParticleSystem.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

// Cases describe an emitter as property list text, write it to a folder of their own and create
// the emitter by file name, which FileLoader finds through the search path. Time moves only
// through step(), so counts and removal can be checked at chosen moments.
class ParticleSystemTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("fx_particles_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    FileLoader::shared().setSearchPaths({dir_.string()});
  }
  // The search path is shared, so it is reset before the folder it points to disappears.
  void TearDown() override {
    FileLoader::shared().setSearchPaths({});
    std::filesystem::remove_all(dir_);
    EngineFixture::TearDown();
  }
  // A property list of the given <key>/<value> body. Descriptions are kept by name for the run, so what an
  // earlier write of the same name parsed is forgotten.
  std::string write(const std::string& name, const std::string& body) {
    ParticleSystem::clearDescriptionCache();
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the name is handed back.
    std::ofstream(dir_ / name) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" << body
                               << "</dict></plist>";
    return name;
  }
  // An additive burst of at most 40 particles. At 200 per second the cap is reached after 0.2 s,
  // provided none has died by then. Each particle lives for life give or take lifeVariance, so the
  // longest possible life is their sum.
  std::string burst(float duration, float life, float lifeVariance) {
    return write("burst.plist", "<key>duration</key><real>" + std::to_string(duration) +
                                    "</real><key>maxParticles</key><integer>40</integer>"
                                    "<key>emissionRate</key><real>200</real>"
                                    "<key>life</key><real>" + std::to_string(life) +
                                    "</real><key>lifeVariance</key><real>" + std::to_string(lifeVariance) +
                                    "</real><key>speed</key><real>100</real><key>speedVariance</key><real>50</real>"
                                    "<key>angleVariance</key><real>180</real><key>additive</key><true/>");
  }
  std::filesystem::path dir_;
};

TEST_F(ParticleSystemTest, BurstIsGoneAndRemovedAfterDurationPlusMaxLife) {
  ParticleSystem* emitter = ParticleSystem::create(burst(0.5f, 0.6f, 0.2f));
  ASSERT_NE(emitter, nullptr);
  // A finished emitter removes itself from the scene; this reference keeps it readable for the
  // checks after that.
  RefPtr<ParticleSystem> keep(emitter);
  scene()->addChild(emitter);
  step(0.25);
  EXPECT_GT(emitter->getParticleCount(), 0u);
  EXPECT_LE(emitter->getParticleCount(), 40u);
  EXPECT_TRUE(emitter->isActive());
  step(0.3);  // duration over: no more emission, particles still alive
  EXPECT_FALSE(emitter->isActive());
  EXPECT_EQ(emitter->getParent(), scene());
  // A particle born at the last moment, 0.5 s, with the longest life, 0.6 + 0.2 = 0.8 s, dies at
  // 1.3 s. Of that 0.55 s has passed, and two frames are added for the removal to happen.
  step(0.5 + 0.8 - 0.55 + 2 * kFrame);
  EXPECT_EQ(emitter->getParticleCount(), 0u);
  EXPECT_EQ(emitter->getParent(), nullptr);
  EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

// Reduced motion: a burst made while the scale is set is over in that share of its time; one made before keeps
// its own.
TEST_F(ParticleSystemTest, AScaledBurstIsOverSooner) {
  RefPtr<ParticleSystem> before(ParticleSystem::create(burst(0.5f, 0.6f, 0.2f)));
  ParticleSystem::setBurstScale(0.5f);
  RefPtr<ParticleSystem> scaled(ParticleSystem::create(burst(0.5f, 0.6f, 0.2f)));
  ParticleSystem::setBurstScale(1);
  ASSERT_TRUE(before && scaled);
  EXPECT_FLOAT_EQ(scaled->getDuration(), 0.25f);
  EXPECT_FLOAT_EQ(scaled->getMaxParticleLife(), 0.4f);
  EXPECT_FLOAT_EQ(before->getDuration(), 0.5f);
  scene()->addChild(scaled.get());
  step(0.25 + 0.4 + 2 * kFrame);
  EXPECT_EQ(scaled->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, KeptWhenAutoRemoveIsOff) {
  ParticleSystem* emitter = ParticleSystem::create(burst(0.1f, 0.2f, 0));
  ASSERT_NE(emitter, nullptr);
  // Must be set before the burst ends, at 0.1 + 0.2 = 0.3 s, or the emitter would leave the scene.
  emitter->setAutoRemoveOnFinish(false);
  scene()->addChild(emitter);
  step(1);
  EXPECT_EQ(emitter->getParticleCount(), 0u);
  EXPECT_EQ(emitter->getParent(), scene());
  // A finished emitter that stayed can be fired again without creating a new one.
  emitter->resetSystem();
  step(0.05);
  EXPECT_GT(emitter->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, EmitsForeverWithNegativeDurationAndNeverExceedsMax) {
  ParticleSystem* emitter = ParticleSystem::create(burst(-1, 5, 0));
  ASSERT_NE(emitter, nullptr);
  RefPtr<ParticleSystem> keep(emitter);
  scene()->addChild(emitter);
  step(3);
  EXPECT_TRUE(emitter->isActive());
  // In 3 s the rate would give 600 particles, and with lives of 5 s none has died yet, so the
  // count sits exactly at the maximum.
  EXPECT_EQ(emitter->getParticleCount(), 40u);
  emitter->stopSystem();
  // stopSystem() ends emission but lets living particles run out. Even one born just before the
  // stop is gone after 5 s, and then the emitter leaves by itself despite its endless duration.
  step(5.1);
  EXPECT_EQ(emitter->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, LeavesTheSharedRandomSequenceAlone) {
  // A copy of the engine's whole state. Comparing it afterwards catches even a single number
  // drawn, which comparing a few later results might miss.
  std::mt19937 expected = randomEngine();
  // The variances in this burst make the emitter need random numbers, so the case does not pass
  // merely because none were wanted.
  scene()->addChild(ParticleSystem::create(burst(0.5f, 0.5f, 0.3f)));
  step(1);
  EXPECT_EQ(randomEngine(), expected);
}

TEST_F(ParticleSystemTest, DrawsOneBatchOfQuadsWhileAlive) {
  ParticleSystem* emitter = ParticleSystem::create(burst(0.5f, 1, 0));
  scene()->addChild(emitter);
  step(0.1);
  NullRenderer renderer;
  renderer.beginFrame();
  scene()->visit(renderer, AffineTransform::identity());
  // Many particles are alive by 0.1 s, yet the renderer sees one node: they are drawn by the
  // emitter and are not nodes themselves.
  ASSERT_EQ(renderer.drawnNodes().size(), 1u);
  EXPECT_EQ(renderer.drawnNodes()[0], emitter);
  EXPECT_EQ(emitter->getBlendFunc(), (BlendFunc{1, 1}));
}

TEST_F(ParticleSystemTest, MissingOrMalformedFilesGiveNull) {
  EXPECT_EQ(ParticleSystem::create("nope.plist"), nullptr);
  // Broken twice over: the key has no value and the list is never closed. The next file is well
  // formed, but its root is an array where a dictionary is needed.
  std::ofstream(dir_ / "bad.plist") << "<plist><dict><key>life</key></dict>";
  EXPECT_EQ(ParticleSystem::create("bad.plist"), nullptr);
  std::ofstream(dir_ / "array.plist") << "<plist><array/></plist>";
  EXPECT_EQ(ParticleSystem::create("array.plist"), nullptr);
}

TEST_F(ParticleSystemTest, FreeParticlesStayBehindAMovingEmitter) {
  std::string file = write("trail.plist", "<key>duration</key><real>-1</real><key>maxParticles</key><integer>10</integer>"
                                          "<key>emissionRate</key><real>60</real><key>life</key><real>10</real>");
  ParticleSystem* emitter = ParticleSystem::create(file);
  scene()->addChild(emitter);
  // At 60 per second, one frame gives one particle; with a life of 10 s it is still there to
  // compare after the move.
  step(kFrame);
  ASSERT_EQ(emitter->getParticleCount(), 1u);
  // A copy, since the next step adds a particle and may move the stored ones in memory.
  Vec2 born = emitter->getParticles()[0].origin;
  emitter->setPosition(300, 400);
  step(kFrame);
  ASSERT_EQ(emitter->getParticleCount(), 2u);
  EXPECT_EQ(emitter->getParticles()[0].origin, born);
  EXPECT_EQ(emitter->getParticles()[1].origin, Vec2(300, 400));
}

// A description is read once per run: later emitters take what was parsed, even when the file changed
// since (assets do not change under a running game), until the cache is cleared. A preload reads one ahead.
TEST_F(ParticleSystemTest, DescriptionsAreReadOncePerRun) {
  const std::string file = write("cached.plist", "<key>maxParticles</key><integer>40</integer>");
  ASSERT_TRUE(ParticleSystem::preload(file));
  // Written directly and not through write(), which would clear the cache and defeat the check.
  // The emitter below must still report 40, not 9.
  std::ofstream(dir_ / file) << "<plist><dict><key>maxParticles</key><integer>9</integer></dict></plist>";
  ParticleSystem* cached = ParticleSystem::create(file);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->getTotalParticles(), 40);
  ParticleSystem::clearDescriptionCache();
  ParticleSystem* reread = ParticleSystem::create(file);
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(reread->getTotalParticles(), 9);
  // A file that cannot be read is not remembered as one.
  EXPECT_FALSE(ParticleSystem::preload("missing.plist"));
  write("missing.plist", "<key>maxParticles</key><integer>5</integer>");
  EXPECT_TRUE(ParticleSystem::preload("missing.plist"));
}

// Preloading also tells the renderer what the bursts will draw with, so that it gets ready while loading.
TEST_F(ParticleSystemTest, PreloadReadiesTheRendererForTheBurstsBlend) {
  // Records the blend of each draw state announced to it, in order, and draws nothing.
  struct PreparingRenderer : NullRenderer {
    std::vector<BlendFunc> prepared;
    void prepareDrawState(const DrawState& state) override { prepared.push_back(state.blend); }
  } renderer;
  director().setRenderer(&renderer);
  const std::string light = burst(0.5f, 0.6f, 0.2f);  // additive
  ASSERT_TRUE(ParticleSystem::preload(light));
  // No additive key here, so this one shows the blend a description gets by default.
  const std::string smoke = write("smoke.plist", "<key>maxParticles</key><integer>4</integer>");
  ASSERT_TRUE(ParticleSystem::preload(smoke));
  EXPECT_FALSE(ParticleSystem::preload("missing.plist"));
  // The renderer is a local of this test, so the director must let go of it before it goes out of
  // scope.
  director().setRenderer(nullptr);
  // One entry for each successful preload, in call order; the missing file adds none.
  EXPECT_EQ(renderer.prepared, (std::vector<BlendFunc>{BlendFunc{1, 1}, BlendFunc::alphaPremultiplied()}));
}

// Descriptions a fuzzer found: out-of-range numbers must neither overflow the emitter's counts nor reach
// the particles as NaN.
TEST_F(ParticleSystemTest, HostileNumbersAreTamed) {
  const struct {
    const char* what;
    const char* body;
  } cases[] = {
      {"huge emission rate", "<key>emissionRate</key><real>1668333333</real>"},
      {"huge particle count", "<key>maxParticles</key><real>1e30</real><key>emissionRate</key><real>100</real>"},
      {"NaN colour", "<key>startColor</key><dict><key>r</key><real>nan</real></dict>"
                     "<key>emissionRate</key><real>100</real><key>maxParticles</key><integer>20</integer>"},
  };
  for (const auto& c : cases) {
    // The same file name serves every case; that works because write() clears the cache, otherwise
    // all would get the first case's description.
    ParticleSystem* emitter = ParticleSystem::create(write("hostile.plist", c.body));
    ASSERT_NE(emitter, nullptr) << c.what;
    scene()->addChild(emitter);
    step(0.2);
    // The limit is compared with the emitter's own total, since the value in the file may have
    // been cut down while reading.
    EXPECT_LE(emitter->getParticleCount(), emitter->getTotalParticles()) << c.what;
    for (const ParticleSystem::Particle& p : emitter->getParticles()) {
      EXPECT_TRUE(std::isfinite(p.color.r) && std::isfinite(p.color.a)) << c.what;
    }
    // Taken out so that only the next case's emitter runs during its step.
    emitter->removeFromParent();
  }
}

// A pooled emitter that finished and left the tree is taken again, and must then be what a new one is:
// nothing its last user set (place, look, name, tag) survives, and it draws the very same particles.
TEST_F(ParticleSystemTest, APooledBurstTakenAgainIsANewOne) {
  const std::string file = burst(0.2f, 0.3f, 0.1f);
  ParticleSystem* first = ParticleSystem::createPooled(file);
  ASSERT_NE(first, nullptr);
  first->setPosition(Vec2(50, 60));
  first->setScale(2);
  first->setRotation(30);
  first->setOpacity(100);
  first->setColor(Color3B{10, 20, 30});
  first->setTag(7);
  first->setName("used");
  first->setVisible(false);
  scene()->addChild(first, 3);
  step(0.2);
  ParticleSystem* whileRunning = ParticleSystem::createPooled(file);
  EXPECT_NE(whileRunning, first) << "an emitter still in the tree is not taken";
  step(1.0);
  ASSERT_EQ(first->getParent(), nullptr) << "finished and removed itself";

  // The pool hands out its free emitters in turn; the others taken on the way are held so they stay taken.
  std::vector<RefPtr<ParticleSystem>> others;
  ParticleSystem* again = nullptr;
  for (int i = 0; i < 1000 && !again; ++i) {
    ParticleSystem* taken = ParticleSystem::createPooled(file);
    if (taken == first) again = taken;
    else others.emplace_back(taken);
  }
  ASSERT_EQ(again, first) << "the finished one is taken again";
  ParticleSystem* fresh = ParticleSystem::create(file);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(again->getPosition(), fresh->getPosition());
  EXPECT_EQ(again->getAnchorPoint(), fresh->getAnchorPoint());
  EXPECT_EQ(again->getScaleX(), fresh->getScaleX());
  EXPECT_EQ(again->getRotation(), fresh->getRotation());
  EXPECT_EQ(again->getOpacity(), fresh->getOpacity());
  EXPECT_EQ(again->getColor(), fresh->getColor());
  EXPECT_EQ(again->getTag(), fresh->getTag());
  EXPECT_EQ(again->getName(), fresh->getName());
  EXPECT_EQ(again->isVisible(), fresh->isVisible());
  EXPECT_EQ(again->getLocalZOrder(), fresh->getLocalZOrder());
  EXPECT_EQ(again->isActive(), fresh->isActive());
  EXPECT_EQ(again->getDuration(), fresh->getDuration());
  EXPECT_EQ(again->isAutoRemoveOnFinish(), fresh->isAutoRemoveOnFinish());
  EXPECT_EQ(again->getParticleCount(), 0u);
  EXPECT_EQ(again->getNumberOfRunningActions(), 0u);

  scene()->addChild(again);
  scene()->addChild(fresh);
  step(0.1);
  ASSERT_EQ(again->getParticleCount(), fresh->getParticleCount());
  ASSERT_GT(again->getParticleCount(), 0u);
  for (size_t i = 0; i < again->getParticleCount(); ++i) {
    const ParticleSystem::Particle &reused = again->getParticles()[i], &made = fresh->getParticles()[i];
    EXPECT_EQ(reused.position, made.position) << "particle " << i;
    EXPECT_EQ(reused.size, made.size) << "particle " << i;
    EXPECT_EQ(reused.color.a, made.color.a) << "particle " << i;
  }
}

}  // namespace
}  // namespace eng
