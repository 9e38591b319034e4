// The window's size, place and fullscreen state, remembered between runs in the settings store.
#pragma once

#include <optional>

namespace eng {
class SettingsStore;
}

namespace host {

struct WindowState {
  int width = 0, height = 0;      // window units
  std::optional<int> x, y;        // empty: let the desktop place it
  bool fullscreen = false;
};

// The state of the last run; empty when none was stored or what is stored cannot be a window (a size out of
// range, a half-stored place), so a damaged store never yields a window nobody can see.
std::optional<WindowState> loadWindowState(const eng::SettingsStore& store);
void saveWindowState(eng::SettingsStore& store, const WindowState& state);

}  // namespace host
