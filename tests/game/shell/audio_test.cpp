// The sound switches: effects obey "sound", forced effects do not, and both switches survive a restart.
#include <gtest/gtest.h>

#include "engine/core/AudioEngine.h"
#include "game/shell/Audio.h"
#include "support/StoreFixture.h"

class AudioTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    Audio::purgeInstance();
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
  EXPECT_TRUE(audio->getSoundCanPlay());
  EXPECT_TRUE(audio->getMusicCanPlay());
  audio->playEffect("audio/put1.mp3");
  audio->setSoundCanPlay(false);
  audio->playEffect("audio/put2.mp3");
  audio->playEffectForcibly("audio/btn.mp3");
  EXPECT_EQ(played(), (std::vector<std::string>{"audio/put1.mp3", "audio/btn.mp3"}));
}

TEST_F(AudioTest, SwitchesAreStoredAndReadBackOnTheNextStart) {
  Audio::getInstance()->setSoundCanPlay(false);
  Audio::getInstance()->setMusicCanPlay(false);
  EXPECT_FALSE(store().getBool("sound", true));
  EXPECT_FALSE(store().getBool("music", true));
  restart();
  Audio::purgeInstance();
  EXPECT_FALSE(Audio::getInstance()->getSoundCanPlay());
  EXPECT_FALSE(Audio::getInstance()->getMusicCanPlay());
  Audio::getInstance()->playEffect("audio/erase.mp3");
  EXPECT_TRUE(played().empty());
}
