// The game's window as the desktop sees it: its class name (matching the desktop entry), its icon, and the size,
// place and fullscreen state it had last time unless the command line asks for others.
#pragma once

#include <memory>
#include <string>

#include "host/HostOptions.h"

namespace eng {
class SdlWindow;
}

namespace host {

// Matches StartupWMClass in the desktop entry (X11) and the entry's name (Wayland's app id).
inline constexpr const char* kWindowClass = "blockgrid";
inline constexpr const char* kAppId = "org.blockgrid.Blockgrid";

// Null (logged by the window) when no window could be had. `assetRoot` leads to the icons.
std::unique_ptr<eng::SdlWindow> openDesktopWindow(const HostOptions& options, const std::string& assetRoot);

// Stores the window's state for the next run; call before the window goes.
void rememberWindow(const eng::SdlWindow& window);

}  // namespace host
