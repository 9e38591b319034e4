// GoogleTest fixture for engine and game tests: a fresh Director with a running 720 x 1280 scene, a seeded
// random engine, and helpers to advance the virtual clock and to register stand-in sprite frames.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/TextureCache.h"

namespace eng::test {

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr uint32_t kSeed = 20240611;

  void SetUp() override {
    resetEngine();
    seedRandom(kSeed);
    director().setDesignResolutionSize(Size(720, 1280));
    scene_ = Scene::create();
    director().runWithScene(scene_);
  }

  void TearDown() override {
    scene_ = nullptr;
    resetEngine();
  }

  Director& director() { return Director::shared(); }
  Scene* scene() const { return scene_; }

  // Advances exactly `seconds` in frames of `dt`; the last frame is shorter when `seconds` is not a multiple.
  void step(double seconds, float dt = kFrame) {
    double remaining = seconds;
    while (remaining > 1e-7) {
      float frame = remaining < dt ? float(remaining) : dt;
      director().step(frame);
      remaining -= frame;
    }
  }

  // Texture-less frames of one size, so sprites made from these names get a real content size.
  static void registerPlaceholderFrames(const std::vector<std::string>& names, const Size& size) {
    for (const std::string& name : names)
      SpriteFrameCache::shared().addSpriteFrame(SpriteFrame::createPlaceholder(name, size), name);
  }

 private:
  static void resetEngine() {
    Director::shared().reset();
    SpriteFrameCache::shared().removeAllSpriteFrames();
    TextureCache::shared().removeAllTextures();
    AudioEngine::shared().end();
    AudioEngine::shared().clearPlayedEffects();
    AudioEngine::shared().setEffectsVolume(1);
    AudioEngine::shared().setBackgroundMusicVolume(1);
  }

  Scene* scene_ = nullptr;  // held by the Director
};

}  // namespace eng::test

using eng::test::EngineFixture;
