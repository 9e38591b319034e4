// The game's sound switches and effect playback over the engine's audio engine. Main thread only.
#pragma once

#include <string>

class Audio {
 public:
  // Created on first use with the stored switches "music" and "sound" (both on by default).
  static Audio* getInstance();
  static void purgeInstance();

  bool getMusicCanPlay() const { return musicCanPlay; }
  bool getSoundCanPlay() const { return soundCanPlay; }
  // Each switch is stored as it changes, so the player's choice survives a restart. Switching music off
  // pauses it; switching it on resumes it once music has been started (before that it only marks it so).
  void setMusicCanPlay(bool canPlay);
  void setSoundCanPlay(bool canPlay);

  // Plays one effect once, only while sound is on.
  void playEffect(const std::string& path);
  // Plays one effect once even with sound off (buttons that must always click).
  void playEffectForcibly(const std::string& path);
  void stopAllEffects();

  // Only while music is allowed; replaces the current music.
  void playMusic(const std::string& path, bool loop);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  // Preloads `count` effects; null entries are skipped.
  void loadEffects(const char* const* paths, int count);

  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;
  ~Audio() = default;

 private:
  Audio();

  bool musicCanPlay = true;
  bool soundCanPlay = true;
  bool musicStarted = false;
};
