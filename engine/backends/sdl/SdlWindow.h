// The desktop window: SDL2 with an OpenGL ES 2 context (the colour, depth and stencil bits the application
// asks for; 8/8/8/8, 24, 8 by default), vsync, resizable and high-DPI aware; its events become engine input and application hooks. With SDL's
// offscreen video driver the same code runs with no display (EGL pbuffer).
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/backends/sdl/InputMapper.h"
#include "engine/core/Geometry.h"

namespace eng {

// The bits asked of the GL context's colour, depth and stencil buffers.
struct ContextAttributes {
  int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

struct WindowOptions {
  std::string title = "Blockgrid";
  ContextAttributes context;
  int width = 360, height = 640;  // window units
  int minWidth = 0, minHeight = 0;  // the smallest the player may make it (0: no limit)
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  bool fullscreen = false;
  bool vsync = true;
};

// What the host does when the window changes state. Any may be empty.
struct WindowHooks {
  std::function<void()> onBackground;  // minimised
  std::function<void()> onForeground;  // restored after a minimise
  std::function<void()> onQuit;        // close button, SIGINT or SIGTERM; runs once
  std::function<void(int pixelsWide, int pixelsHigh)> onResize;  // new framebuffer size
  std::function<void()> onFocusLost;   // another window took the keyboard
};

class SdlWindow {
 public:
  // Null, with one log line, when SDL, the window or the GL context cannot be had.
  static std::unique_ptr<SdlWindow> create(const WindowOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  Size getWindowSize() const;
  Size getFramebufferSize() const;
  // True without a display (offscreen or dummy driver), where swapping never waits for the screen.
  bool isHeadless() const { return headless_; }
  // True when swapping waits for the display's refresh.
  bool hasVsync() const { return vsync_; }
  const char* videoDriver() const;

  // Handles every pending event (input goes to the Director's dispatcher); false once quitting.
  bool pumpEvents(const WindowHooks& hooks);
  // One event, as pumpEvents does it (tests feed made-up events here).
  void handleEvent(const SDL_Event& event, const WindowHooks& hooks);
  // Waits up to `milliseconds` for an event (while the game is stopped in the background).
  void waitForEvent(int milliseconds);
  bool isQuitting() const { return quitting_; }
  bool isMinimized() const { return minimized_; }
  void swap();

  // Fullscreen fills the desktop's screen at its own resolution; F11 and Alt+Enter toggle it.
  bool isFullscreen() const;
  void setFullscreen(bool fullscreen);
  // The window's place and size the last time it was not fullscreen (window units), to restore it next run.
  const SDL_Rect& windowedGeometry() const { return windowed_; }
  // The SDL window, for what the host sets on it itself (the icon).
  SDL_Window* handle() const { return window_; }

  // Keeps input mapping in step with the window and the Director's design resolution.
  void updateInputGeometry();
  InputMapper& input() { return input_; }

 private:
  SdlWindow() = default;
  void quit(const WindowHooks& hooks);
  static bool isFullscreenToggle(const SDL_Event& event);
  static bool isQuitShortcut(const SDL_Event& event);
  void noteWindowedGeometry();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  InputMapper input_;
  bool headless_ = false;
  bool vsync_ = false;
  bool minimized_ = false;
  bool quitting_ = false;
  SDL_Rect windowed_{0, 0, 0, 0};
};

// SIGINT and SIGTERM ask the window to quit (through the same hook as the close button) instead of
// ending the process on the spot, so the background sequence still runs.
void installQuitSignalHandlers();
bool quitSignalReceived();
// The signal that asked to quit (SIGINT, SIGTERM), or 0.
int quitSignalNumber();
// Readable once a quit signal has come, whichever thread it reached (-1 before the handlers are installed):
// a loop blocked on other input polls it too.
int quitSignalDescriptor();

}  // namespace eng
