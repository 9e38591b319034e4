// Sound effects and background music behind one narrow backend contract. The null backend records what was
// played, so tests can assert on sounds; the SDL2_mixer backend plays them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void preloadEffect(const std::string& fullPath) = 0;
  virtual int playEffect(const std::string& fullPath, bool loop) = 0;  // an id, or -1 when it cannot play
  virtual void stopAllEffects() = 0;
  virtual void playBackgroundMusic(const std::string& fullPath, bool loop) = 0;
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;
  virtual void stopBackgroundMusic() = 0;
  virtual void setEffectsVolume(float volume) = 0;           // 0..1
  virtual void setBackgroundMusicVolume(float volume) = 0;   // 0..1
};

class AudioEngine {
 public:
  static AudioEngine& shared();
  // Null backend until the host installs a real one.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  void end();  // back to the null backend, releasing the device

  // Paths are asset names ("audio/btn.mp3"), resolved through the file loader.
  void preloadEffect(const std::string& path);
  int playEffect(const std::string& path, bool loop = false);
  void stopAllEffects();
  void playBackgroundMusic(const std::string& path, bool loop = true);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void stopBackgroundMusic();
  void setEffectsVolume(float volume);
  void setBackgroundMusicVolume(float volume);
  float getEffectsVolume() const { return effectsVolume_; }
  float getBackgroundMusicVolume() const { return musicVolume_; }

  // Every effect asked for since the last clear, in order (whatever the backend).
  const std::vector<std::string>& playedEffects() const { return played_; }
  void clearPlayedEffects() { played_.clear(); }

 private:
  AudioEngine();
  std::unique_ptr<AudioBackend> backend_;
  std::vector<std::string> played_;
  float effectsVolume_ = 1, musicVolume_ = 1;
};

}  // namespace eng
