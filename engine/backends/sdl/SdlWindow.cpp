// SDL2 window, GL ES context and the event pump.
#include "engine/backends/sdl/SdlWindow.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

volatile std::sig_atomic_t quitSignal = 0;
int quitPipe[2] = {-1, -1};  // the handler writes a byte, for a loop that waits on a descriptor

extern "C" void onQuitSignal(int signal) {
  quitSignal = signal;
  const int saved = errno;
  const char byte = 1;
  if (quitPipe[1] >= 0 && ::write(quitPipe[1], &byte, 1) < 0) {
    // full already: one byte is enough to wake the reader
  }
  errno = saved;
}

void requestContextAttributes(const ContextAttributes& bits) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, bits.redBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, bits.greenBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, bits.blueBits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, bits.alphaBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, bits.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, bits.stencilBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// A software GL driver builds each frame's scene in fresh heap blocks and frees them once the frame is drawn.
// With the allocator's default trim threshold (128 KiB) the top of the heap goes back to the system after
// every frame and returns as page faults in the next one, a cost that grows with the frame's work. Freed
// memory up to this much stays with the process instead: memory the busiest frames need again anyway.
void keepFreedHeapBetweenFrames() { mallopt(M_TRIM_THRESHOLD, 8 << 20); }

}  // namespace

void installQuitSignalHandlers() {
  if (quitPipe[0] < 0 && ::pipe2(quitPipe, O_CLOEXEC | O_NONBLOCK) != 0) quitPipe[0] = quitPipe[1] = -1;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool quitSignalReceived() { return quitSignal != 0; }
int quitSignalDescriptor() { return quitPipe[0]; }
int quitSignalNumber() { return quitSignal; }

std::unique_ptr<SdlWindow> SdlWindow::create(const WindowOptions& options) {
  // Our own handlers run the quit hook; SDL's would only post a quit event we might never pump.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log("SdlWindow: SDL video could not start: %s", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  keepFreedHeapBetweenFrames();
  requestContextAttributes(options.context);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int width = std::max(options.width, options.minWidth), height = std::max(options.height, options.minHeight);
  window->window_ = SDL_CreateWindow(options.title.c_str(), options.x, options.y, width, height, flags);
  if (!window->window_) {
    log("SdlWindow: the %dx%d window could not be created: %s", width, height, SDL_GetError());
    return nullptr;
  }
  if (options.minWidth > 0 || options.minHeight > 0) {
    SDL_SetWindowMinimumSize(window->window_, std::max(options.minWidth, 1), std::max(options.minHeight, 1));
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    log("SdlWindow: no OpenGL ES 2 context with %d-bit stencil: %s", options.context.stencilBits, SDL_GetError());
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  window->headless_ = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  window->vsync_ = options.vsync && !window->headless_ && SDL_GL_SetSwapInterval(1) == 0;
  window->updateInputGeometry();
  window->windowed_ = SDL_Rect{options.x, options.y, width, height};
  window->noteWindowedGeometry();
  return window;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Size SdlWindow::getWindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return Size(float(w), float(h));
}

Size SdlWindow::getFramebufferSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return Size(float(w), float(h));
}

const char* SdlWindow::videoDriver() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver ? driver : "none";
}

void SdlWindow::updateInputGeometry() {
  input_.setGeometry(getWindowSize(), getFramebufferSize(), Director::shared().getWinSize());
}

bool SdlWindow::pumpEvents(const WindowHooks& hooks) {
  SDL_Event event;
  while (!quitting_ && SDL_PollEvent(&event)) handleEvent(event, hooks);
  if (!quitting_ && quitSignalReceived()) quit(hooks);
  return !quitting_;
}

void SdlWindow::waitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

// F11 and Alt+Enter belong to the window, so the game never sees them (Enter alone places a piece).
bool SdlWindow::isFullscreenToggle(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
  const SDL_Keycode key = event.key.keysym.sym;
  const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
  return key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
}

// Ctrl+Q is the close button's twin.
bool SdlWindow::isQuitShortcut(const SDL_Event& event) {
  return event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_q && (event.key.keysym.mod & KMOD_CTRL) != 0;
}

void SdlWindow::handleEvent(const SDL_Event& event, const WindowHooks& hooks) {
  if (event.type == SDL_QUIT || isQuitShortcut(event)) return quit(hooks);
  if (isFullscreenToggle(event)) {
    setFullscreen(!isFullscreen());
    return;
  }
  if (event.type != SDL_WINDOWEVENT) {
    input_.handle(event, Director::shared().getEventDispatcher());
    return;
  }
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      return quit(hooks);
    case SDL_WINDOWEVENT_MINIMIZED:
      if (!minimized_ && hooks.onBackground) hooks.onBackground();
      minimized_ = true;
      return;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (minimized_ && hooks.onForeground) hooks.onForeground();
      minimized_ = false;
      return;
    case SDL_WINDOWEVENT_MOVED:
      noteWindowedGeometry();
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (hooks.onFocusLost) hooks.onFocusLost();
      return;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      noteWindowedGeometry();
      updateInputGeometry();
      Size pixels = getFramebufferSize();
      if (hooks.onResize) hooks.onResize(int(pixels.width), int(pixels.height));
      return;
    }
    default:
      return;
  }
}

void SdlWindow::quit(const WindowHooks& hooks) {
  if (quitting_) return;
  quitting_ = true;
  if (hooks.onQuit) hooks.onQuit();
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

// Fullscreen and minimised sizes are not the window's own; a maximised one is, and is kept as such.
void SdlWindow::noteWindowedGeometry() {
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
}

bool SdlWindow::isFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlWindow::setFullscreen(bool fullscreen) {
  if (fullscreen == isFullscreen()) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log("SdlWindow: could not %s fullscreen: %s", fullscreen ? "enter" : "leave", SDL_GetError());
  }
}

}  // namespace eng
