// Sound effects and background music behind one narrow backend contract. The null backend records what was
// played, so tests can assert on sounds; the SDL2_mixer backend plays them.
#pragma once

#include <map>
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

// Plays nothing and remembers everything, so tests can see full paths, loops, music state and volumes.
class NullAudioBackend : public AudioBackend {
 public:
  struct Effect {
    std::string fullPath;
    bool loop = false;
  };
  void preloadEffect(const std::string& fullPath) override { preloaded.push_back(fullPath); }
  int playEffect(const std::string& fullPath, bool loop) override;
  void stopAllEffects() override { ++stopAllEffectsCount; }
  void playBackgroundMusic(const std::string& fullPath, bool loop) override;
  void pauseBackgroundMusic() override { musicPaused = true; }
  void resumeBackgroundMusic() override { musicPaused = false; }
  void stopBackgroundMusic() override;
  void setEffectsVolume(float volume) override { effectsVolume = volume; }
  void setBackgroundMusicVolume(float volume) override { musicVolume = volume; }

  std::vector<std::string> preloaded;
  std::vector<Effect> effects;
  int stopAllEffectsCount = 0;
  std::string music;  // full path of the current background music; empty when stopped
  bool musicLoop = false, musicPaused = false;
  float effectsVolume = 1, musicVolume = 1;
};

class AudioEngine {
 public:
  static AudioEngine& shared();
  // Null backend until the host installs a real one.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  void end();  // back to the null backend, releasing the device
  AudioBackend& getBackend() { return *backend_; }
  // The installed backend when it is the null one (tests), else null.
  NullAudioBackend* getNullBackend() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

  // Paths are asset names ("audio/btn.mp3"), resolved through the file loader; a name it cannot find is
  // handed to the backend as is (which then logs that it cannot play it).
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

  // Every effect asked for since the last clear, in order (whatever the backend); only the newest
  // kPlayedRecord or so are kept, so a game that runs for hours does not grow.
  static constexpr size_t kPlayedRecord = 4096;
  const std::vector<std::string>& playedEffects() const { return played_; }
  void clearPlayedEffects() { played_.clear(); }

 private:
  AudioEngine();
  // Each name is resolved once (a look through the search paths on disk) until the search paths change:
  // effects play on every move.
  const std::string& resolve(const std::string& path);
  std::map<std::string, std::string, std::less<>> resolved_;
  uint64_t resolvedVersion_ = 0;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<std::string> played_;
  float effectsVolume_ = 1, musicVolume_ = 1;
};

}  // namespace eng
