// The audio front: what it records, what it hands the backend, and backend swaps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/AudioEngine.h"
#include "engine/core/FileLoader.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

// Gives each test a search root that holds one sound, audio/btn.mp3, so one name resolves and
// others do not. The search paths belong to the shared loader, so they are put back afterwards for
// the tests that follow.
class AudioEngineTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Saved before the first assertion, because TearDown restores them even when SetUp fails
    // halfway.
    savedPaths_ = FileLoader::shared().searchPaths();
    root_ = ::testing::TempDir() + "audio_engine_test";
    std::string folder = root_ + "/audio";
    // The quotes keep a temporary folder with spaces in its name in one piece for the shell.
    std::string command = "mkdir -p '" + folder + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // An empty file will do: these tests look at names and paths, and nothing decodes the sound.
    std::FILE* file = std::fopen((folder + "/btn.mp3").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    FileLoader::shared().setSearchPaths({root_});
  }
  void TearDown() override {
    FileLoader::shared().setSearchPaths(savedPaths_);
    EngineFixture::TearDown();
  }
  // Dereferences without a check, so it is meant for tests that keep the null backend; the one
  // that installs its own reads through its own pointer.
  NullAudioBackend& backend() { return *AudioEngine::shared().getNullBackend(); }

  std::string root_;
  std::vector<std::string> savedPaths_;
};

TEST_F(AudioEngineTest, PlayEffectRecordsTheNameAndHandsTheBackendTheFullPath) {
  AudioEngine& audio = AudioEngine::shared();
  audio.playEffect("audio/btn.mp3");
  audio.playEffect("audio/missing.mp3", true);
  // The record keeps the names as the caller gave them, in order, even for a sound that is not
  // found.
  EXPECT_EQ(audio.playedEffects(), (std::vector<std::string>{"audio/btn.mp3", "audio/missing.mp3"}));
  ASSERT_EQ(backend().effects.size(), 2u);
  EXPECT_EQ(backend().effects[0].fullPath, root_ + "/audio/btn.mp3");
  EXPECT_FALSE(backend().effects[0].loop);
  EXPECT_EQ(backend().effects[1].fullPath, "audio/missing.mp3");  // unresolved: as asked
  EXPECT_TRUE(backend().effects[1].loop);
  audio.clearPlayedEffects();
  EXPECT_TRUE(audio.playedEffects().empty());
}

TEST_F(AudioEngineTest, TheRecordOfPlayedEffectsKeepsOnlyTheNewestSoALongRunDoesNotGrow) {
  AudioEngine& audio = AudioEngine::shared();
  AudioEngine::shared().setBackend(nullptr);  // the null backend keeps nothing itself
  for (size_t i = 0; i < 3 * AudioEngine::kPlayedRecord; ++i) audio.playEffect("audio/" + std::to_string(i));
  // Any size from half the limit to the limit is accepted, which leaves room to drop old entries
  // in blocks instead of one at a time. The check of the last entry makes sure that the newest
  // name survives.
  EXPECT_LE(audio.playedEffects().size(), AudioEngine::kPlayedRecord);
  EXPECT_GE(audio.playedEffects().size(), AudioEngine::kPlayedRecord / 2);
  EXPECT_EQ(audio.playedEffects().back(), "audio/" + std::to_string(3 * AudioEngine::kPlayedRecord - 1));
}

TEST_F(AudioEngineTest, MusicAndVolumesReachTheBackend) {
  AudioEngine& audio = AudioEngine::shared();
  audio.playBackgroundMusic("audio/btn.mp3");
  EXPECT_EQ(backend().music, root_ + "/audio/btn.mp3");
  // The call above passes no loop flag, so this pins the default: music loops.
  EXPECT_TRUE(backend().musicLoop);
  audio.pauseBackgroundMusic();
  EXPECT_TRUE(backend().musicPaused);
  audio.stopBackgroundMusic();
  EXPECT_TRUE(backend().music.empty());

  // Volumes are limited to the range 0 to 1, so 1.5 becomes 1 and -1 becomes 0. One is read from
  // the front and the other from the backend, which shows that the limited value is the one handed
  // on.
  audio.setEffectsVolume(1.5f);
  audio.setBackgroundMusicVolume(-1);
  EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
  EXPECT_EQ(backend().musicVolume, 0.0f);
}

// Records into counters that outlive it, to see what the front hands a swapped-in backend.
class CountingBackend : public NullAudioBackend {
 public:
  // The counter is owned by the test and must outlive the backend, since the destructor writes to
  // it.
  explicit CountingBackend(int* destroyed) : destroyed_(destroyed) {}
  ~CountingBackend() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

TEST_F(AudioEngineTest, RecordsWhateverTheBackendAndEndRestoresTheNullOne) {
  AudioEngine& audio = AudioEngine::shared();
  audio.setEffectsVolume(0.25f);
  int destroyed = 0;
  auto owned = std::make_unique<CountingBackend>(&destroyed);
  // Ownership moves to the engine on the next line, so the plain pointer is taken first. It is
  // valid only until end() destroys the backend.
  CountingBackend* installed = owned.get();
  audio.setBackend(std::move(owned));
  EXPECT_EQ(installed->effectsVolume, 0.25f);  // a new backend starts at the current volumes
  audio.playEffect("audio/btn.mp3");
  EXPECT_EQ(installed->effects.size(), 1u);
  // The front keeps its own record next to the one in the backend, so playedEffects works with any
  // backend installed.
  EXPECT_EQ(audio.playedEffects().size(), 1u);

  // Destroys the installed backend exactly once and puts a null backend with no recorded effects
  // in its place.
  audio.end();
  EXPECT_EQ(destroyed, 1);
  ASSERT_NE(audio.getNullBackend(), nullptr);
  EXPECT_TRUE(audio.getNullBackend()->effects.empty());
}

}  // namespace
}  // namespace eng
