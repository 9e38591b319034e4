// The desktop audio backend: SDL2_mixer plays effects (decoded once, kept as chunks) and streams the
// background music. Files are read through the file loader, so the decode hook applies to sounds too.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SdlMixerBackend : public AudioBackend {
 public:
  // Null (one log line) when no audio device can be opened; the caller keeps the null backend then.
  static std::unique_ptr<SdlMixerBackend> create();
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  void preloadEffect(const std::string& fullPath) override;
  int playEffect(const std::string& fullPath, bool loop) override;
  void stopAllEffects() override;
  void playBackgroundMusic(const std::string& fullPath, bool loop) override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void stopBackgroundMusic() override;
  void setEffectsVolume(float volume) override;
  void setBackgroundMusicVolume(float volume) override;

  size_t loadedEffectCount() const { return chunks_.size(); }
  int playingEffectCount() const;
  bool isMusicPlaying() const;
  bool isMusicPaused() const;

 private:
  SdlMixerBackend() = default;
  Mix_Chunk* chunk(const std::string& fullPath);

  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
  std::vector<std::string> failed_;  // logged once, not retried every time the game asks
  Mix_Music* music_ = nullptr;
  std::vector<unsigned char> musicBytes_;  // the stream reads from here while the music plays
  int effectsVolume_ = 128;
};

// Creates the mixer backend and installs it into AudioEngine::shared(); false (logged) when there is no
// audio device, in which case the null backend stays and the game runs silent.
bool installSdlMixerAudio();

}  // namespace eng
