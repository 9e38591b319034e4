// The no-display rule, read from the environment SDL itself reads.
#include "host/DisplayCheck.h"

#include <cstdlib>

namespace host {

namespace {

// A variable that is set but empty counts as unset.
bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

bool isHeadlessDriver(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }

}  // namespace

std::string prepareDisplay(const HostOptions& options) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && isHeadlessDriver(driver)) return "";
  if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) return "";
  if (!options.screenshot.empty() || options.automation) {
    if (!driver || !*driver) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return "";
  }
  // The offscreen driver alone would start a game nobody can see or end: the headless runs are the two
  // that end by themselves.
  return "no display found (DISPLAY and WAYLAND_DISPLAY are unset); without one, run with --screenshot FILE "
         "or --automation";
}

}  // namespace host
