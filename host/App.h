// The game as the desktop host sees it: the one place where the game's application object is created and
// told about start-up, background and foreground.
#pragma once

#include <memory>
#include <string>

#include "host/HostOptions.h"

class AppDelegate;

namespace host {

class App {
 public:
  // `assetRoot`: the folder of the generated assets, made the first search path at start-up.
  explicit App(const HostOptions& options, const std::string& assetRoot = "");
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Runs once the window, the renderer and the texture loader exist: builds the first screen.
  void startGame();
  // The window was minimised, or the process is about to end (close button, SIGINT, SIGTERM).
  void onBackground();
  // The window came back after a minimise.
  void onForeground();

  bool isInBackground() const { return inBackground_; }

 private:
  HostOptions options_;
  std::unique_ptr<AppDelegate> game_;
  bool inBackground_ = false;
};

}  // namespace host
