// Start-up, background and foreground sequences of the game.
#include "game/shell/AppDelegate.h"

#include <cstdlib>
#include <ctime>
#include <utility>

#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/guilib/Classes/gui/zubHelper.h"
#include "game/input/KeyboardPlay.h"
#include "game/play/GameLayer.h"
#include "game/shell/Audio.h"
#include "game/shell/GameConfig.h"
#include "game/shell/LanguageSetting.h"
#include "game/shell/MotionSetting.h"
#include "game/shell/SceneManager.h"

AppDelegate::AppDelegate(std::string root) : assetRoot(std::move(root)) {
  // The seed has a resolution of one second, so two starts within the same second draw the same
  // sequence.
  srand48(static_cast<long>(std::time(nullptr)));
}

AppDelegate::~AppDelegate() { eng::AudioEngine::shared().end(); }

void AppDelegate::installAssetDecoder() {
  eng::FileLoader& files = eng::FileLoader::shared();
  files.setDecodeFunction(zub_DataDecodeFun);
  files.setDecodeKey("png", BLOCKGRID_ASSET_KEY);
  files.setDecodeKey("jpg", BLOCKGRID_ASSET_KEY);
}

bool AppDelegate::applicationDidFinishLaunching() {
  // Must precede everything that loads a png or jpg, and so the splash screen at the end of this
  // sequence.
  installAssetDecoder();
  eng::FileLoader& files = eng::FileLoader::shared();
  // A root that already leads the list is not added again. The empty() test also guards front(),
  // which must not be called on an empty list.
  if (!assetRoot.empty() && (files.searchPaths().empty() || files.searchPaths().front() != assetRoot))
    files.addSearchPath(assetRoot, true);
  GameConfig::setDesignDeviceSize(eng::Size(720, 1280));
  GameConfig* config = GameConfig::getInstance();
  config->initData();  // the frame may have changed since the first use
  GameConfig::adpativeScreen();
  LanguageSetting::applyStored();
  MotionSetting::apply();
  config->initLanguage();
  KeyboardPlay::shared().install();
  SceneManager::getInstance()->replaceScene("SplashLayer");
  return true;
}

// The loop stops and the music pauses whatever is on screen; the save comes last and needs a
// running scene.
void AppDelegate::applicationDidEnterBackground() {
  eng::Director& director = eng::Director::shared();
  director.stopAnimation();
  Audio::getInstance()->pauseBackgroundMusic();
  eng::Scene* scene = director.getRunningScene();
  if (!scene) return;
  // The game screen is found by its child name and then checked by type. On other screens the cast
  // gives null and nothing is saved.
  if (auto* game = dynamic_cast<GameLayer*>(scene->getChildByName("GameLayer"))) game->saveGame();
}

// Undoes the pause in the same order, with the decoder set again before frames run, so images
// loaded from then on find it in place.
void AppDelegate::applicationWillEnterForeground() {
  installAssetDecoder();
  eng::Director::shared().startAnimation();
  Audio::getInstance()->resumeBackgroundMusic();
}
