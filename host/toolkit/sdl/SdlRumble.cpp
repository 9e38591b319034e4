// Controller rumble and the desktop toolkit's entry point for the host.
#include "host/toolkit/sdl/SdlRumble.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace host::toolkit {

namespace {
// SDL takes motor strengths from 0 to 0xFFFF, so these are about a quarter and three quarters of
// full strength.
constexpr Uint16 kLowFrequency = 0x4000;
constexpr Uint16 kHighFrequency = 0xC000;
constexpr int kLongestRumbleMs = 5000;
}  // namespace

SdlRumble::SdlRumble() {
  // SDL counts subsystem starts, so only a start that succeeded may be matched by a quit in the
  // destructor; ready_ remembers which it was.
  ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!ready_) eng::log("host: no game controller support (%s); vibration is off", SDL_GetError());
}

SdlRumble::~SdlRumble() {
  // The controller has to be closed while its subsystem is still running.
  if (controller_) SDL_GameControllerClose(controller_);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SDL_GameController* SdlRumble::controller() {
  if (!ready_) return nullptr;
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
  // The pad was unplugged: its handle is closed before another is looked for, or it would leak.
  if (controller_) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    controller_ = SDL_GameControllerOpen(i);
    if (controller_) break;
  }
  return controller_;
}

bool SdlRumble::rumble(int milliseconds) {
  SDL_GameController* pad = controller();
  if (!pad) return false;
  // Zero or less becomes 1 ms, and 60000 becomes 5000.
  const Uint32 duration = static_cast<Uint32>(std::clamp(milliseconds, 1, kLongestRumbleMs));
  return SDL_GameControllerRumble(pad, kLowFrequency, kHighFrequency, duration) == 0;
}

void SdlRumble::stop() {
  // Zero strength on both motors ends a running rumble.
  if (SDL_GameController* pad = controller()) SDL_GameControllerRumble(pad, 0, 0, 0);
}

std::unique_ptr<DesktopToolkit> registerDesktopToolkit(AdSetting ads) {
  ToolkitOptions options;
  options.ads = ads;
  options.rumble = std::make_shared<SdlRumble>();
  return std::make_unique<DesktopToolkit>(std::move(options));
}

}  // namespace host::toolkit
