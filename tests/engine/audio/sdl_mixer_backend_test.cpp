// The SDL2_mixer backend on SDL's dummy audio driver: effects load once and play, stop all, music
// play/pause/resume/stop, volumes, unreadable files; and a real MP3 of the asset tree when it is built.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/sdl/SdlMixerBackend.h"
#include "engine/core/FileLoader.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

// One second of a 440 Hz square wave, 16-bit mono PCM.
void writeWav(const std::filesystem::path& path) {
  // As many samples as the rate per second, hence one second of sound: long enough for an effect
  // to be still playing when the tests count it.
  const uint32_t rate = 22050, samples = rate;
  std::ofstream out(path, std::ios::binary);
  // Writes the bytes in the order of the host, which matches the little-endian WAV format on a
  // little-endian machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // The RIFF size counts all that follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for the
  // data header, then the samples. Here that is 36 + 44100 = 44136.
  u32(36 + samples * 2);
  out << "WAVEfmt ";
  // A format chunk of 16 bytes follows: PCM, one channel, the sample rate, bytes per second, bytes
  // per frame and bits per sample. The order and widths are fixed by the format.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out << "data";
  u32(samples * 2);
  // The sign flips every 25 samples, so a period is 50 samples and the pitch 22050 / 50 = 441 Hz.
  for (uint32_t i = 0; i < samples; ++i) u16((i / 25) % 2 ? 8000 : uint16_t(-8000));
}

class SdlMixerBackendTest : public test::EngineFixture {
 protected:
  // The driver variable has to be set before the backend is created, because SDL picks its audio
  // driver when it opens audio.
  void SetUp() override {
    EngineFixture::SetUp();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("fx_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    writeWav(dir_ / "tone.wav");
    std::ofstream(dir_ / "noise.mp3") << "this is not a sound";
    backend_ = SdlMixerBackend::create();
    // A skip here leaves out the test body, but TearDown still runs and must cope with an empty
    // backend_.
    if (!backend_) GTEST_SKIP() << "no audio device, not even the dummy one";
  }
  void TearDown() override {
    // The backend goes first, as it may still be streaming music from a file in the folder removed
    // next.
    backend_.reset();
    std::filesystem::remove_all(dir_);
    EngineFixture::TearDown();
  }
  std::string file(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
  std::unique_ptr<SdlMixerBackend> backend_;
};

TEST_F(SdlMixerBackendTest, EffectsLoadOncePlayAndStop) {
  backend_->preloadEffect(file("tone.wav"));
  EXPECT_EQ(backend_->loadedEffectCount(), 1u);
  // Returns a channel number, where 0 is valid and a negative value means failure. Two plays of
  // one file need different channels, yet share a single loaded copy.
  int first = backend_->playEffect(file("tone.wav"), false);
  int second = backend_->playEffect(file("tone.wav"), true);
  EXPECT_GE(first, 0);
  EXPECT_GE(second, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(backend_->loadedEffectCount(), 1u);
  EXPECT_EQ(backend_->playingEffectCount(), 2);
  backend_->setEffectsVolume(0.25f);
  backend_->stopAllEffects();
  EXPECT_EQ(backend_->playingEffectCount(), 0);
}

TEST_F(SdlMixerBackendTest, MusicPausesResumesAndStops) {
  // Looped, so the one second tone cannot run out between the checks.
  backend_->playBackgroundMusic(file("tone.wav"), true);
  EXPECT_TRUE(backend_->isMusicPlaying());
  backend_->pauseBackgroundMusic();
  EXPECT_TRUE(backend_->isMusicPaused());
  backend_->resumeBackgroundMusic();
  EXPECT_FALSE(backend_->isMusicPaused());
  backend_->setBackgroundMusicVolume(0.5f);
  backend_->stopBackgroundMusic();
  EXPECT_FALSE(backend_->isMusicPlaying());
  backend_->pauseBackgroundMusic();  // nothing to pause: harmless
}

TEST_F(SdlMixerBackendTest, UnreadableSoundsFailQuietlyOnce) {
  // Two ways to fail with the same result: this file exists but does not decode, the next one does
  // not exist. Neither may leave an entry among the loaded effects.
  EXPECT_EQ(backend_->playEffect(file("noise.mp3"), false), -1);
  EXPECT_EQ(backend_->playEffect(file("missing.wav"), false), -1);
  EXPECT_EQ(backend_->loadedEffectCount(), 0u);
  backend_->playBackgroundMusic(file("missing.mp3"), true);
  EXPECT_FALSE(backend_->isMusicPlaying());
}

TEST_F(SdlMixerBackendTest, PlaysAnMp3OfTheAssetTree) {
  const char* override = std::getenv("BLOCKGRID_ASSET_DIR");
  // The environment variable, read at run time, wins over the folder of the same name compiled in
  // by the build.
  std::filesystem::path mp3 = std::filesystem::path(override ? override : BLOCKGRID_ASSET_DIR) / "audio/btn.mp3";
  if (!std::filesystem::exists(mp3)) GTEST_SKIP() << mp3 << " is not built";
  EXPECT_GE(backend_->playEffect(mp3.string(), false), 0);
  EXPECT_EQ(backend_->loadedEffectCount(), 1u);
  backend_->playBackgroundMusic(mp3.string(), false);
  EXPECT_TRUE(backend_->isMusicPlaying());
}

}  // namespace
}  // namespace eng
