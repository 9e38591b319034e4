// The application hooks, passed on to the game's application object.
#include "host/App.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "game/shell/AppDelegate.h"
#include "host/DesktopLanguage.h"

namespace host {

App::App(const HostOptions& options, const std::string& assetRoot) : options_(options) {
  eng::log("main: creating the application (assets in '%s')", assetRoot.c_str());
  game_ = std::make_unique<AppDelegate>(assetRoot);
}

App::~App() = default;

// --lang wins for the run; without it the player's stored choice does (the game reads it), else the desktop's.
void App::startGame() {
  const std::string desktop = desktopLanguage();
  eng::log("host: starting (language %s, the desktop's %s)",
           options_.language.empty() ? "as chosen in the settings" : options_.language.c_str(), desktop.c_str());
  eng::Device::setDefaultLanguage(desktop);
  eng::Device::setLanguageOverride(options_.language);
  game_->applicationDidFinishLaunching();
}

// A second minimise (or a quit after one) must not save twice nor pause what is already paused.
void App::onBackground() {
  if (inBackground_) return;
  inBackground_ = true;
  game_->applicationDidEnterBackground();
}

void App::onForeground() {
  if (!inBackground_) return;
  inBackground_ = false;
  game_->applicationWillEnterForeground();
}

}  // namespace host
