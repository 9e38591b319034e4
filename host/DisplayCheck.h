// Whether the game can have a window: a desktop session (X11 or Wayland), or a run that needs none.
#pragma once

#include <string>

#include "host/HostOptions.h"

namespace host {

// Empty when the run can go on; else the one line to show before exiting. Without a display, a screenshot or an
// automation run uses SDL's offscreen driver (set here when no driver was asked for); an explicit offscreen or
// dummy driver is always fine.
std::string prepareDisplay(const HostOptions& options);

}  // namespace host
