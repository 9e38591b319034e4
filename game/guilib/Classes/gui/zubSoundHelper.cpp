// Sound helpers over the audio engine.
#include "game/guilib/Classes/gui/zubSoundHelper.h"

#include "engine/core/AudioEngine.h"
#include "engine/core/SettingsStore.h"
#include "game/guilib/Classes/gui/zubUiGlobalData.h"

namespace {

// Plays effects and background music by name and sets the two volumes. Both play functions pass
// the name through withExtension, which appends the shared extension only when the name holds no
// dot: with ".wav" shared, "click" becomes "click.wav", while "click.mp3" stays as it is.
std::string withExtension(const std::string& name) {
  if (name.find('.') != std::string::npos) return name;
  return name + zubUiGlobalData::getInstance()->soundExtension;
}

}  // namespace

void zub_PlayEffect(const std::string& name, bool loop) {
  eng::AudioEngine::shared().playEffect(withExtension(name), loop);
}

void zub_PlayBgMusic(const std::string& name, bool loop) {
  eng::AudioEngine::shared().playBackgroundMusic(withExtension(name), loop);
}

void zub_SetBgMusicValume(float volume) {
  eng::AudioEngine::shared().setBackgroundMusicVolume(volume);
  // Read back after being applied, so the settings hold what the engine accepted: a request for
  // 1.5 is stored as 1.
  eng::SettingsStore::shared().setFloat("bgValume", zub_GetBgMusicValume());
}

void zub_SetEffectValume(float volume) {
  eng::AudioEngine::shared().setEffectsVolume(volume);
  eng::SettingsStore::shared().setFloat("effectValume", zub_GetEffectValume());
}

float zub_GetBgMusicValume() { return eng::AudioEngine::shared().getBackgroundMusicVolume(); }
float zub_GetEffectValume() { return eng::AudioEngine::shared().getEffectsVolume(); }
