/*
 * Forwards fullscreen queries and requests to one process-wide set of handlers, which install()
 * replaces whole; with an empty handler queries answer false and requests do nothing.
 */
#include "engine/core/WindowControl.h"

#include <utility>

namespace eng::window {

namespace {
Handlers& installed() {
  static Handlers handlers;
  return handlers;
}
}  // namespace

void install(Handlers handlers) { installed() = std::move(handlers); }
bool canGoFullscreen() { return installed().setFullscreen != nullptr; }
bool isFullscreen() { return installed().isFullscreen && installed().isFullscreen(); }
void setFullscreen(bool on) {
  if (installed().setFullscreen) installed().setFullscreen(on);
}

}  // namespace eng::window
