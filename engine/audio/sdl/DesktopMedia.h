// The desktop's text, sound and network services for the engine, installed for the lifetime of one
// object: the host makes it after the window and drops it before the window goes.
#pragma once

namespace eng {

class DesktopMedia {
 public:
  // The TrueType rasteriser (SDL2_ttf) and SDL2_mixer audio.
  // What cannot start is logged and left at its headless stand-in; the game runs on either way.
  DesktopMedia();
  // Cancels HTTP transfers and joins their worker, stops the sound and uninstalls the rasteriser.
  ~DesktopMedia();
  DesktopMedia(const DesktopMedia&) = delete;
  DesktopMedia& operator=(const DesktopMedia&) = delete;

  bool hasTrueType() const { return trueType_; }
  bool hasAudio() const { return audio_; }

 private:
  bool trueType_ = false, audio_ = false;
};

}  // namespace eng
