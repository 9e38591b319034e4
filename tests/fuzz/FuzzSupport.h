// Shared by the fuzz targets that reach their parser through a file or the node tree: a quiet log, a
// scratch folder that lives as long as the process (removed at exit), and a headless engine reset before
// every input.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/TextureCache.h"
#include "engine/render/RecordingRenderer.h"

namespace fuzz {

inline std::string_view asText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Stops the run with a message naming the broken promise; libFuzzer keeps the input that did it.
[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz oracle: %s\n", what);
  std::abort();
}

// Nothing of the engine's log reaches stderr: thousands of rejected inputs a second would bury libFuzzer's
// own report (and the replay's). The oracle's message (fail) still does.
inline void quietLog() {
  eng::setLogToStderr(false);
  eng::setLogSink([](const std::string&) {});
}

// For entry points that need nothing else set up once per process.
inline void quietLogOnce() {
  static const bool quiet = (quietLog(), true);
  (void)quiet;
}

// A folder of its own for this process, in memory where the machine offers it: the settings store and the
// asset files written per input are rewritten thousands of times a second. libFuzzer often ends a process
// without running exit handlers (fork mode, crashes), so each process first removes the folders of earlier
// ones that are gone, and its own at a normal exit.
inline const std::filesystem::path& scratchFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                           : std::filesystem::temp_directory_path();
    const std::string prefix = "blockgrid-fuzz-";
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(base, ignored)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) != 0) continue;
      const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
      if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        std::filesystem::remove_all(entry.path(), ignored);
    }
    std::filesystem::path made = base / (prefix + std::to_string(getpid()));
    std::filesystem::remove_all(made, ignored);
    if (!std::filesystem::create_directory(made, ignored)) fail("cannot create a scratch folder");
    std::atexit([] {
      std::error_code ignoredAtExit;
      std::filesystem::remove_all(scratchFolder(), ignoredAtExit);
    });
    return made;
  }();
  return folder;
}

// Writes the input as a file in the scratch folder and returns its absolute path.
inline std::string writeScratchFile(const std::string& name, std::string_view bytes) {
  std::filesystem::path path = scratchFolder() / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("cannot write a scratch file");
  return path.string();
}

// The input as the only file of an emptied folder of the scratch folder, for loaders that also move, rename
// or add files beside it. Returns the file's path.
inline std::filesystem::path aloneInFolder(const std::string& folder, const std::string& name,
                                           std::string_view bytes) {
  std::error_code ignored;
  std::filesystem::remove_all(scratchFolder() / folder, ignored);
  std::filesystem::create_directory(scratchFolder() / folder, ignored);
  return writeScratchFile(folder + "/" + name, bytes);
}

// Every input starts from the same engine: no scene, frames, textures or timers left by the last one.
inline eng::Scene* freshScene() {
  eng::Director& director = eng::Director::shared();
  director.reset();
  eng::SpriteFrameCache::shared().removeAllSpriteFrames();
  eng::TextureCache::shared().removeAllTextures();
  eng::seedRandom(20240611);
  director.setDesignResolutionSize(eng::Size(720, 1280));
  eng::Scene* scene = eng::Scene::create();
  director.runWithScene(scene);
  return scene;
}

// Frames are drawn through a renderer that only records, so the drawing code sees the input too.
inline void recordDrawing() {
  static eng::RecordingRenderer renderer;
  eng::Director::shared().setRenderer(&renderer);
}

// Drops the scene and the renderer, so the next input starts without either.
inline void endDrawing() {
  eng::Director::shared().reset();
  eng::Director::shared().setRenderer(nullptr);
}

// Runs `seconds` of frames of 1/60 s, drawing each through whatever renderer the Director has.
inline void runFrames(float seconds) {
  for (float t = 0; t < seconds; t += 1.0f / 60) eng::Director::shared().step(1.0f / 60);
}

}  // namespace fuzz
