// The desktop main loop: window, renderer, texture loader and the game, then pump, step, draw, swap.
#pragma once

#include "host/HostOptions.h"

namespace host {

// `options.assets` is the asset tree found at start. Returns the process exit code: 0 after a normal quit,
// 128 + the signal after SIGINT or SIGTERM (the game saved first), 1 when the window or GL could not be had or
// the screenshot could not be written.
int runHost(const HostOptions& options);

}  // namespace host
