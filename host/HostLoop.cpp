// The frame loop. Without vsync (the offscreen driver, or a desktop that refuses it) every frame waits for
// the GPU and the loop holds 60 frames a second itself, so neither memory nor the CPU runs away.
#include "host/HostLoop.h"

#include <GLES2/gl2.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "engine/audio/sdl/DesktopMedia.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/backends/sdl/TextureLoader.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Director.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/TextureCache.h"
#include "engine/core/WindowControl.h"
#include "engine/render/GLProgram.h"
#include "engine/render/PngFile.h"
#include "engine/render/gl/GLRenderer.h"
#include "game/shell/AppDelegate.h"
#include "host/App.h"
#include "host/AutomationLoop.h"
#include "host/DesktopWindow.h"
#include "host/FocusPause.h"
#include "host/toolkit/sdl/SdlRumble.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::microseconds kFramePeriod(16667);
constexpr float kLongestStep = 0.1f;  // after a stall the game jumps at most this far

bool saveScreenshot(eng::GLRenderer& renderer, const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!renderer.readFramebuffer(rgba, w, h)) {
    eng::log("host: could not read the screen for '%s'", path.c_str());
    return false;
  }
  if (!eng::writePng(path, w, h, rgba)) return false;
  eng::log("host: screenshot %dx%d written to %s", w, h, path.c_str());
  return true;
}

// Everything the engine caches that holds GPU objects goes before the context does.
void releaseEngine() {
  eng::Director::shared().reset();
  eng::SpriteFrameCache::shared().removeAllSpriteFrames();
  eng::TextureCache::shared().removeAllTextures();
  eng::GLProgramCache::shared().removeAllPrograms();
}

// A second copy on the same data folder would write over the first one's saves: it says so and stops.
// The lock stays held until the process ends (after the settings store's last write), so it is never freed.
bool claimDataFolder() {
  const std::filesystem::path folder = eng::dataDirectory();
  auto* lock = new eng::DataFolderLock(folder);
  if (!lock->problem().empty()) eng::log("host: the data folder cannot be locked (%s)", lock->problem().c_str());
  if (!lock->heldByAnother()) return true;
  std::string text = "Blockgrid is already running with the data folder " + folder.string();
  if (lock->otherProcess() > 0) text += " (process " + std::to_string(lock->otherProcess()) + ")";
  text += ". Close it first, or start this copy with --data-dir and another folder.";
  delete lock;
  std::fprintf(stderr, "blockgrid: %s\n", text.c_str());
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool headless = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (!headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Blockgrid is already running", text.c_str(), nullptr);
  return false;
}

}  // namespace

int runHost(const HostOptions& options) {
  if (!options.dataDir.empty()) setenv("BLOCKGRID_DATA_DIR", options.dataDir.c_str(), 1);
  if (!claimDataFolder()) return 1;
  // The host owns the run, so it seeds the shared engine: pieces differ from game to game unless --seed
  // asks for a given deal.
  const uint32_t seed = options.seed ? *options.seed : std::random_device{}();
  eng::seedRandom(seed);
  eng::log("host: random seed %u", seed);
  eng::installQuitSignalHandlers();
  std::unique_ptr<eng::SdlWindow> window = openDesktopWindow(options, options.assets);
  if (!window) return 1;
  auto renderer = std::make_unique<eng::GLRenderer>();
  if (!renderer->isReady()) return 1;
  eng::log("host: %s video, GL %s, vsync %s", window->videoDriver(),
           reinterpret_cast<const char*>(glGetString(GL_VERSION)), window->hasVsync() ? "on" : "off");
  // Automation decodes on the main thread, so every run loads in the same order.
  auto textureLoader = std::make_unique<eng::TextureLoader>(*renderer, options.automation ? 0 : 2);
  auto media = std::make_unique<eng::DesktopMedia>();  // TrueType text, SDL2_mixer sound, the HTTP worker
  eng::Director& director = eng::Director::shared();
  eng::Size pixels = window->getFramebufferSize();
  renderer->setFramebufferSize(int(pixels.width), int(pixels.height));
  director.setFrameSize(pixels);
  director.setRenderer(renderer.get());
  eng::FileLoader::shared().setSearchPaths({options.assets});

  auto hostToolkit = toolkit::registerDesktopToolkit(adSetting(options));
  auto app = std::make_unique<App>(options, options.assets);
  // The shake's jolts draw from the C library's generator, which the application seeds with the time;
  // a given seed repeats them too.
  if (options.seed) srand48(static_cast<long>(*options.seed));
  eng::WindowHooks hooks;
  hooks.onBackground = [&app] { app->onBackground(); };
  hooks.onForeground = [&app] { app->onForeground(); };
  hooks.onQuit = [&app, &director, &window] {
    app->onBackground();  // saves a game in progress, as a phone would before being killed
    rememberWindow(*window);
    director.end();
  };
  hooks.onFocusLost = [] { pauseForFocusLoss(); };
  hooks.onResize = [&renderer, &director](int w, int h) {
    renderer->setFramebufferSize(w, h);
    director.setFrameSize(eng::Size(float(w), float(h)));
  };
  eng::window::install({[&window] { return window->isFullscreen(); }, [&window](bool on) { window->setFullscreen(on); }});
  app->startGame();

  int exitCode =
      options.automation ? runAutomation({*window, *renderer, *hostToolkit, hooks, options.automationDraw}) : 0;
  double elapsed = 0;
  Clock::time_point last = Clock::now(), nextFrame = last;
  while (!options.automation && !director.isEndRequested() && window->pumpEvents(hooks)) {
    if (!director.isAnimating()) {
      window->waitForEvent(100);
      last = Clock::now();
      continue;
    }
    Clock::time_point now = Clock::now();
    float dt = std::min(std::chrono::duration<float>(now - last).count(), kLongestStep);
    last = now;
    window->updateInputGeometry();
    director.step(dt);
    elapsed += dt;
    if (!options.screenshot.empty() && elapsed >= options.screenshotAfter) {
      exitCode = saveScreenshot(*renderer, options.screenshot) ? 0 : 1;
      hooks.onQuit();
    }
    window->swap();
    if (window->isHeadless()) glFinish();
    if (!window->hasVsync()) {
      nextFrame = std::max(nextFrame + kFramePeriod, Clock::now() - kFramePeriod);
      std::this_thread::sleep_until(nextFrame);
    }
  }
  // SIGINT and SIGTERM end the process as those signals do (128 + the signal), after the game has saved.
  if (eng::quitSignalReceived()) exitCode = 128 + eng::quitSignalNumber();
  app.reset();
  eng::window::install({});
  releaseEngine();
  director.setRenderer(nullptr);
  media.reset();
  textureLoader.reset();
  renderer.reset();
  return exitCode;
}

}  // namespace host
