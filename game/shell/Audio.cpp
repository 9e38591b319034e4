// The sound switches live in the settings store; every effect of the game passes through here.
#include "game/shell/Audio.h"

#include <memory>

#include "engine/core/AudioEngine.h"
#include "engine/core/SettingsStore.h"

namespace {

// Keeps one lazily created object that stands between the game and the audio engine. It reads two
// stored switches when it is built; playEffect and playMusic consult them, while
// playEffectForcibly goes straight to the engine. musicStarted is not stored, so it starts out
// false in each new instance.
constexpr const char* kMusicKey = "music";
constexpr const char* kSoundKey = "sound";

std::unique_ptr<Audio>& instanceSlot() {
  static std::unique_ptr<Audio> instance;
  return instance;
}

}  // namespace

Audio::Audio()
    : musicCanPlay(eng::SettingsStore::shared().getBool(kMusicKey, true)),
      soundCanPlay(eng::SettingsStore::shared().getBool(kSoundKey, true)) {}

Audio* Audio::getInstance() {
  std::unique_ptr<Audio>& slot = instanceSlot();
  // The constructor is private, so std::make_unique could not call it.
  if (!slot) slot.reset(new Audio());
  return slot.get();
}

// Pointers obtained earlier dangle after this; the next getInstance builds a new object from the
// stored switches.
void Audio::purgeInstance() { instanceSlot().reset(); }

void Audio::setMusicCanPlay(bool canPlay) {
  musicCanPlay = canPlay;
  if (!canPlay) {
    eng::AudioEngine::shared().pauseBackgroundMusic();
  } else if (musicStarted) {
    eng::AudioEngine::shared().resumeBackgroundMusic();
  } else {
    // No music has played yet; from now on switching music back on resumes the channel.
    musicStarted = true;
  }
  eng::SettingsStore::shared().setBool(kMusicKey, canPlay);
}

// Effects already playing are not cut off; stopAllEffects does that.
void Audio::setSoundCanPlay(bool canPlay) {
  soundCanPlay = canPlay;
  eng::SettingsStore::shared().setBool(kSoundKey, canPlay);
}

void Audio::playEffect(const std::string& path) {
  if (soundCanPlay) eng::AudioEngine::shared().playEffect(path, false);
}

void Audio::playEffectForcibly(const std::string& path) { eng::AudioEngine::shared().playEffect(path, false); }

void Audio::stopAllEffects() { eng::AudioEngine::shared().stopAllEffects(); }

void Audio::playMusic(const std::string& path, bool loop) {
  // A request made while music is off is dropped, not remembered, so switching music on later does
  // not start this track.
  if (!musicCanPlay) return;
  musicStarted = true;
  eng::AudioEngine::shared().stopBackgroundMusic();
  eng::AudioEngine::shared().playBackgroundMusic(path, loop);
}

void Audio::pauseBackgroundMusic() { eng::AudioEngine::shared().pauseBackgroundMusic(); }

void Audio::resumeBackgroundMusic() {
  if (musicCanPlay) eng::AudioEngine::shared().resumeBackgroundMusic();
}

void Audio::loadEffects(const char* const* paths, int count) {
  if (!paths) return;
  for (int i = 0; i < count; ++i) {
    if (paths[i]) eng::AudioEngine::shared().preloadEffect(paths[i]);
  }
}
