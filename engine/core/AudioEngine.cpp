// The audio front: records effects, resolves asset names and forwards to the installed backend.
#include "engine/core/AudioEngine.h"

#include <algorithm>

#include "engine/core/FileLoader.h"

namespace eng {

int NullAudioBackend::playEffect(const std::string& fullPath, bool loop) {
  effects.push_back({fullPath, loop});
  // The id is the effect's one-based place in the list, so the first is 1 and never clashes with
  // the -1 that means failure.
  return int(effects.size());
}

void NullAudioBackend::playBackgroundMusic(const std::string& fullPath, bool loop) {
  music = fullPath;
  musicLoop = loop;
  musicPaused = false;
}

void NullAudioBackend::stopBackgroundMusic() {
  // The empty name is what marks the music as stopped; musicLoop keeps its last value.
  music.clear();
  musicPaused = false;
}

AudioEngine& AudioEngine::shared() {
  static AudioEngine engine;
  return engine;
}

// The record has its full room from the start: it must not grow in the middle of a move.
AudioEngine::AudioEngine() : backend_(std::make_unique<NullAudioBackend>()) { played_.reserve(kPlayedRecord + 1); }

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
  // A null argument becomes a null backend, so backend_ is never empty and the forwarding methods
  // need no check. The assignment destroys the previous backend.
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  // The volumes live in the engine and are pushed to each new backend, so a swap keeps the
  // player's levels.
  backend_->setEffectsVolume(effectsVolume_);
  backend_->setBackgroundMusicVolume(musicVolume_);
}

void AudioEngine::end() { setBackend(nullptr); }

const std::string& AudioEngine::resolve(const std::string& path) {
  const FileLoader& files = FileLoader::shared();
  // A name may lead to another file under new search paths, so a changed version drops the whole
  // cache.
  if (resolvedVersion_ != files.searchPathsVersion()) {
    resolved_.clear();
    resolvedVersion_ = files.searchPathsVersion();
  }
  if (auto found = resolved_.find(path); found != resolved_.end()) return found->second;
  std::string fullPath = files.fullPathFor(path);
  // This hands back the caller's own string, so the result must not outlive the argument.
  if (fullPath.empty()) return path;  // not kept: it may yet appear
  // Map nodes stay put when others are added, so the reference holds until the cache is next
  // cleared.
  return resolved_.emplace(path, std::move(fullPath)).first->second;
}

void AudioEngine::preloadEffect(const std::string& path) { backend_->preloadEffect(resolve(path)); }

int AudioEngine::playEffect(const std::string& path, bool loop) {
  // At 4096 names the oldest 2048 go at once, leaving 2049 after the push; dropping one per call
  // would shift the whole list every time.
  if (played_.size() >= kPlayedRecord) played_.erase(played_.begin(), played_.begin() + kPlayedRecord / 2);
  played_.push_back(path);
  return backend_->playEffect(resolve(path), loop);
}

void AudioEngine::stopAllEffects() { backend_->stopAllEffects(); }

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  backend_->playBackgroundMusic(resolve(path), loop);
}

void AudioEngine::pauseBackgroundMusic() { backend_->pauseBackgroundMusic(); }
void AudioEngine::resumeBackgroundMusic() { backend_->resumeBackgroundMusic(); }
void AudioEngine::stopBackgroundMusic() { backend_->stopBackgroundMusic(); }

void AudioEngine::setEffectsVolume(float volume) {
  // Out-of-range values are pulled in, so 1.5 is stored and forwarded as 1.
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  backend_->setBackgroundMusicVolume(musicVolume_);
}

}  // namespace eng
