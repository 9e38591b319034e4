// Window state keys in the settings store.
#include "host/WindowState.h"

#include "engine/core/SettingsStore.h"

namespace host {

namespace {

// Keeps the window's geometry in the settings store between runs. Loading and saving use the same
// range checks, so a size that cannot be a window is neither written nor returned. A bad or
// half-stored place costs just the place: the size is still used and the desktop positions the
// window.
constexpr const char* kWidth = "windowWidth";
constexpr const char* kHeight = "windowHeight";
constexpr const char* kX = "windowX";
constexpr const char* kY = "windowY";
constexpr const char* kFullscreen = "windowFullscreen";
constexpr int kSmallest = 64, kLargest = 16384;
constexpr int kFarthest = 1 << 20;  // no desktop is a million units wide

bool isSize(int value) { return value >= kSmallest && value <= kLargest; }
// Negative places are fine: x = -1920 on a screen to the left passes.
bool isPlace(int value) { return value > -kFarthest && value < kFarthest; }

}  // namespace

std::optional<WindowState> loadWindowState(const eng::SettingsStore& store) {
  if (!store.contains(kWidth) || !store.contains(kHeight)) return std::nullopt;
  WindowState state;
  state.width = store.getInt(kWidth, 0);
  state.height = store.getInt(kHeight, 0);
  if (!isSize(state.width) || !isSize(state.height)) return std::nullopt;
  if (store.contains(kX) && store.contains(kY)) {
    const int x = store.getInt(kX, 0), y = store.getInt(kY, 0);
    if (isPlace(x) && isPlace(y)) state.x = x, state.y = y;
  }
  state.fullscreen = store.getBool(kFullscreen, false);
  return state;
}

void saveWindowState(eng::SettingsStore& store, const WindowState& state) {
  if (!isSize(state.width) || !isSize(state.height)) return;
  eng::SettingsStore::Transaction transaction(store);
  store.setInt(kWidth, state.width);
  store.setInt(kHeight, state.height);
  if (state.x && state.y && isPlace(*state.x) && isPlace(*state.y)) {
    store.setInt(kX, *state.x);
    store.setInt(kY, *state.y);
  } else {
    // An old place must go, or the next load would pair it with the new size.
    store.remove(kX);
    store.remove(kY);
  }
  store.setBool(kFullscreen, state.fullscreen);
}

}  // namespace host
