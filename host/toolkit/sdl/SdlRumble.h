// Vibration as rumble on the first connected game controller, through SDL's game-controller API.
#pragma once

#include <memory>

#include "host/toolkit/DesktopToolkit.h"
#include "host/toolkit/Rumble.h"

struct _SDL_GameController;

namespace host::toolkit {

class SdlRumble : public Rumble {
 public:
  SdlRumble();
  ~SdlRumble() override;
  SdlRumble(const SdlRumble&) = delete;
  SdlRumble& operator=(const SdlRumble&) = delete;

  bool rumble(int milliseconds) override;
  void stop() override;

 private:
  // The open controller if it is still attached, else the first one found now; null when there is none.
  _SDL_GameController* controller();

  bool ready_ = false;
  _SDL_GameController* controller_ = nullptr;
};

// The toolkit the desktop game runs with, vibrating through a connected controller. Keep the result for as
// long as the game runs.
std::unique_ptr<DesktopToolkit> registerDesktopToolkit(AdSetting ads);

}  // namespace host::toolkit
