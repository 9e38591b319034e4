// Scene switching by screen name.
#include "game/shell/SceneManager.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/journal/JournalRecorder.h"
#include "game/journal/ReplayPlayer.h"
#include "game/play/GameLayer.h"
#include "game/play/PracticeBar.h"
#include "game/practice/PlayVariant.h"
#include "game/practice/PlayWatcher.h"
#include "game/shell/HomeLayer.h"
#include "game/shell/SplashLayer.h"
#include "game/state/GameData.h"

namespace {

// A resumed saved game is skipped when a new game or a tutorial is due.
eng::Node* createGameLayer() {
  if (PlayVariant::shared().isReplay()) {
    // A replay starts from its journal's position: no saved game is read or cleared, nothing is watched.
    GameLayer* layer = GameLayer::create();
    if (layer) ReplayPlayer::attachTo(layer);
    return layer;
  }
  GameData* data = GameData::getInstance();
  const bool skipSavedGame = data->getIsStartNewGame() || data->getNeedShowGuide() ||
                             data->getNeedShowSurvivalGuide() || data->getNeedShowBombGuide();
  // Practice and daily games never resume the mode's saved game; their watcher resumes their own.
  const bool ownGame = !PlayVariant::shared().keepsRecords();
  GameLayer* layer = GameLayer::create();
  if (!layer) return nullptr;
  layer->loadGameInfo(skipSavedGame || ownGame);
  PlayWatcher::attachTo(layer, !skipSavedGame);
  JournalRecorder::attachTo(layer);
  if (PlayVariant::shared().isPractice()) PracticeBar::attachTo(layer);
  return layer;
}

eng::Node* createLayer(const std::string& name) {
  if (name == "SplashLayer") return SplashLayer::create();
  if (name == "GameLayer") return createGameLayer();
  if (name == "HomeLayer") return HomeLayer::create();
  return nullptr;
}

}  // namespace

SceneManager* SceneManager::getInstance() {
  static SceneManager instance;
  return &instance;
}

eng::Scene* SceneManager::createScene(const std::string& name) {
  // The scene is made before the layer, so a layer that fails still leaves something to run.
  eng::Scene* scene = eng::Scene::create();
  if (!scene) {
    eng::log("SceneManager: could not create a scene for '%s'", name.c_str());
    return nullptr;
  }
  eng::Node* layer = createLayer(name);
  if (!layer) {
    eng::log("SceneManager: no screen '%s'; showing an empty scene", name.c_str());
    return scene;
  }
  layer->setName(name);
  scene->addChild(layer);
  return scene;
}

void SceneManager::replaceScene(const std::string& name) {
  // The new screen is built completely before the switch, while the old one is still running.
  // State its constructor reads, such as GameData's new-game flag, must therefore be set before
  // this call.
  eng::Scene* scene = createScene(name);
  if (!scene) return;
  eng::Director& director = eng::Director::shared();
  // With no running scene there is nothing to replace, so the director is started with this one.
  if (director.getRunningScene()) {
    director.replaceScene(scene);
  } else {
    director.runWithScene(scene);
  }
}

void SceneManager::exitSystem() { eng::Director::shared().end(); }
