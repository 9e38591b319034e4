// What the game may ask of the window it runs in: fullscreen on or off. The host that owns the window
// installs the handlers; without a host (tests, a phone) the window is never fullscreen and the request is
// ignored. Main thread only.
#pragma once

#include <functional>

namespace eng::window {

struct Handlers {
  std::function<bool()> isFullscreen;
  std::function<void(bool)> setFullscreen;
};

// Empty handlers uninstall.
void install(Handlers handlers);
bool canGoFullscreen();
bool isFullscreen();
void setFullscreen(bool on);

}  // namespace eng::window
