// The desktop main loop: window, renderer, texture loader and the game, then pump, step, draw, swap.
#pragma once

#include "engine/backends/sdl/SdlWindow.h"
#include "host/HostOptions.h"

namespace host {

// The smallest window a player gets: at half the canvas the smallest texts (22 canvas units) are 11 pixels
// high. Screenshots and automation runs may ask for less.
constexpr int kSmallestPlayWidth = 360, kSmallestPlayHeight = 640;

// The window the options ask for, with the graphics context the application's initGLContextAttrs() asks
// for (AppDelegate's in the game).
template <class Application>
eng::WindowOptions windowOptionsFor(const HostOptions& options) {
  eng::WindowOptions window;
  window.title = "Blockgrid";
  window.width = options.windowWidth;
  window.height = options.windowHeight;
  window.fullscreen = options.fullscreen;
  if (!options.automation && options.screenshot.empty()) {
    window.minWidth = kSmallestPlayWidth;
    window.minHeight = kSmallestPlayHeight;
  }
  const auto asked = Application::initGLContextAttrs();
  window.context = {asked.redBits, asked.greenBits, asked.blueBits, asked.alphaBits, asked.depthBits, asked.stencilBits};
  return window;
}

// `options.assets` is the asset tree found at start. Returns the process exit code: 0 after a normal quit,
// 128 + the signal after SIGINT or SIGTERM (the game saved first), 1 when the window or GL could not be had or
// the screenshot could not be written.
int runHost(const HostOptions& options);

}  // namespace host
