// The application hooks. The game's start-up replaces the body of startGame (and the demo scene with it).
#include "host/App.h"

#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "host/DemoScene.h"

namespace host {

App::App(const HostOptions& options) : options_(options) {}

App::~App() = default;

void App::startGame() {
  eng::log("host: starting (language %s)", options_.language.c_str());
  showDemoScene();
}

void App::onBackground() {
  if (inBackground_) return;
  inBackground_ = true;
  eng::Director::shared().stopAnimation();
  eng::AudioEngine::shared().pauseBackgroundMusic();
}

void App::onForeground() {
  if (!inBackground_) return;
  inBackground_ = false;
  eng::Director::shared().startAnimation();
  eng::AudioEngine::shared().resumeBackgroundMusic();
}

}  // namespace host
