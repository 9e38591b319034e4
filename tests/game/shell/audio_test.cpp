// The sound switches: effects obey "sound", forced effects do not, and both switches survive a restart.
#include <gtest/gtest.h>

#include "engine/core/AudioEngine.h"
#include "game/shell/Audio.h"
#include "support/StoreFixture.h"

class AudioTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    // The audio engine and the Audio instance are shared by the whole process. Purging after the
    // store is set up makes the next getInstance read its switches from the fresh store, and
    // clearing the list drops effects played by earlier tests.
    Audio::purgeInstance();
    eng::AudioEngine::shared().end();
    eng::AudioEngine::shared().clearPlayedEffects();
  }
  void TearDown() override {
    Audio::purgeInstance();
    StoreFixture::TearDown();
  }
  static const std::vector<std::string>& played() { return eng::AudioEngine::shared().playedEffects(); }
};

TEST_F(AudioTest, EffectsPlayOnlyWhileSoundIsOnUnlessForced) {
  Audio* audio = Audio::getInstance();
  // With nothing stored yet, both switches start on.
  EXPECT_TRUE(audio->getSoundCanPlay());
  EXPECT_TRUE(audio->getMusicCanPlay());
  audio->playEffect("audio/put1.mp3");
  audio->setSoundCanPlay(false);
  audio->playEffect("audio/put2.mp3");
  audio->playEffectForcibly("audio/btn.mp3");
  // "audio/put2.mp3" is missing because it was asked for while sound was off; the forced effect
  // after it still plays.
  EXPECT_EQ(played(), (std::vector<std::string>{"audio/put1.mp3", "audio/btn.mp3"}));
}

TEST_F(AudioTest, SwitchesAreStoredAndReadBackOnTheNextStart) {
  Audio::getInstance()->setSoundCanPlay(false);
  Audio::getInstance()->setMusicCanPlay(false);
  EXPECT_FALSE(store().getBool("sound", true));
  EXPECT_FALSE(store().getBool("music", true));
  restart();
  // The instance keeps its switches in memory. Without the purge it would answer from there, and
  // the test would say nothing about the store.
  Audio::purgeInstance();
  EXPECT_FALSE(Audio::getInstance()->getSoundCanPlay());
  EXPECT_FALSE(Audio::getInstance()->getMusicCanPlay());
  Audio::getInstance()->playEffect("audio/erase.mp3");
  EXPECT_TRUE(played().empty());
}

TEST_F(AudioTest, MusicSwitchResumesOnlyOnceMusicCountsAsStarted) {
  eng::NullAudioBackend* backend = eng::AudioEngine::shared().getNullBackend();
  ASSERT_NE(backend, nullptr);
  Audio* audio = Audio::getInstance();
  audio->setMusicCanPlay(false);
  EXPECT_TRUE(backend->musicPaused);
  audio->setMusicCanPlay(true);  // nothing started yet: only marks it started
  EXPECT_TRUE(backend->musicPaused);
  audio->setMusicCanPlay(false);
  audio->resumeBackgroundMusic();
  EXPECT_TRUE(backend->musicPaused) << "no resume while music is off";
  audio->setMusicCanPlay(true);
  EXPECT_FALSE(backend->musicPaused) << "the (silent) channel is resumed";
  EXPECT_TRUE(backend->music.empty()) << "nothing was ever played";
  // The fallback is false, so true can only come from the stored switch.
  EXPECT_TRUE(store().getBool("music", false));
}

TEST_F(AudioTest, PlayMusicOnlyWhileAllowed) {
  eng::NullAudioBackend* backend = eng::AudioEngine::shared().getNullBackend();
  ASSERT_NE(backend, nullptr);
  Audio* audio = Audio::getInstance();
  audio->setMusicCanPlay(false);
  audio->playMusic("audio/theme.mp3", true);
  EXPECT_TRUE(backend->music.empty());
  // Turning music on again does not count as playing the refused track, so the test asks for it a
  // second time.
  audio->setMusicCanPlay(true);
  audio->playMusic("audio/theme.mp3", true);
  // Searches for the name instead of comparing, so the backend may hold a longer path around it.
  EXPECT_NE(backend->music.find("audio/theme.mp3"), std::string::npos);
  EXPECT_TRUE(backend->musicLoop);
  audio->pauseBackgroundMusic();
  EXPECT_TRUE(backend->musicPaused);
  audio->resumeBackgroundMusic();
  EXPECT_FALSE(backend->musicPaused);
}

TEST_F(AudioTest, LoadEffectsPreloadsInOrderAndSkipsNullEntries) {
  eng::NullAudioBackend* backend = eng::AudioEngine::shared().getNullBackend();
  ASSERT_NE(backend, nullptr);
  // The backend is shared, so anything preloaded earlier would otherwise appear in the comparison.
  backend->preloaded.clear();
  const char* paths[] = {"audio/a.mp3", nullptr, "audio/b.mp3"};
  Audio::getInstance()->loadEffects(paths, 3);
  // A null list must be ignored whatever the count says; the five entries it promises cannot be
  // read.
  Audio::getInstance()->loadEffects(nullptr, 5);
  EXPECT_EQ(backend->preloaded, (std::vector<std::string>{"audio/a.mp3", "audio/b.mp3"}));
}
