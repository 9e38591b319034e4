// Window identity, icon and remembered state around eng::SdlWindow.
#include "host/DesktopWindow.h"

#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "game/shell/AppDelegate.h"
#include "host/HostLoop.h"
#include "host/WindowState.h"

namespace host {

namespace {

constexpr int kWindowIconSize = 64;

// The icon tree sits beside the asset tree both in a build folder (build/<preset>/icons) and in an install
// (share/icons beside share/blockgrid).
std::filesystem::path windowIconFile(const std::string& assetRoot) {
  const std::string size = std::to_string(kWindowIconSize);
  const std::filesystem::path relative =
      std::filesystem::path("hicolor") / (size + "x" + size) / "apps" / "org.blockgrid.Blockgrid.png";
  const std::filesystem::path beside = std::filesystem::path(assetRoot).parent_path();
  for (const std::filesystem::path& root : {beside / "icons", beside.parent_path() / "icons"}) {
    std::error_code error;
    if (std::filesystem::is_regular_file(root / relative, error)) return root / relative;
  }
  return {};
}

void setWindowIcon(eng::SdlWindow& window, const std::string& assetRoot) {
  const std::filesystem::path file = windowIconFile(assetRoot);
  SDL_Surface* icon = file.empty() ? nullptr : IMG_Load(file.c_str());
  if (!icon) {
    eng::log("host: no window icon (looked beside %s)", assetRoot.c_str());
    return;
  }
  SDL_SetWindowIcon(window.handle(), icon);
  SDL_FreeSurface(icon);
}

// Only a place that is still on one of the screens is used: a monitor may have gone since.
bool isOnSomeDisplay(int x, int y, int width, int height) {
  const SDL_Rect window{x, y, width, height};
  for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect bounds, overlap;
    if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &overlap) &&
        overlap.w >= 64 && overlap.h >= 64) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::unique_ptr<eng::SdlWindow> openDesktopWindow(const HostOptions& options, const std::string& assetRoot) {
  // The player's own settings win; SDL reads these when the window is made.
  setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
  eng::WindowOptions windowOptions = windowOptionsFor<AppDelegate>(options);
  std::optional<WindowState> remembered;
  if (!options.windowGiven && options.screenshot.empty() && !options.automation) {
    remembered = loadWindowState(eng::SettingsStore::shared());
  }
  if (remembered) {
    windowOptions.width = remembered->width;
    windowOptions.height = remembered->height;
    windowOptions.fullscreen = remembered->fullscreen;
  }
  std::unique_ptr<eng::SdlWindow> window = eng::SdlWindow::create(windowOptions);
  if (!window) return nullptr;
  if (remembered && remembered->x && remembered->y &&
      isOnSomeDisplay(*remembered->x, *remembered->y, remembered->width, remembered->height)) {
    SDL_SetWindowPosition(window->handle(), *remembered->x, *remembered->y);
  }
  setWindowIcon(*window, assetRoot);
  return window;
}

void rememberWindow(const eng::SdlWindow& window) {
  if (window.isHeadless()) return;  // screenshots and automation runs leave the player's window alone
  const SDL_Rect& geometry = window.windowedGeometry();
  WindowState state;
  state.width = geometry.w;
  state.height = geometry.h;
  if (!SDL_WINDOWPOS_ISCENTERED(geometry.x) && !SDL_WINDOWPOS_ISUNDEFINED(geometry.x)) {
    // SDL reports where the window's content is but places the frame around it there, title bar and border
    // included: the frame's corner is kept, or each run would start a border's width lower and further right.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window.handle(), &top, &left, nullptr, nullptr) != 0) top = left = 0;
    state.x = geometry.x - left;
    state.y = geometry.y - top;
  }
  state.fullscreen = window.isFullscreen();
  saveWindowState(eng::SettingsStore::shared(), state);
}

}  // namespace host
