// The loading screen: logo and a filling bar while the seven sprite-sheet pages load in the background;
// then it registers their frames, preloads the sounds, runs the daily reset and opens the home screen.
#pragma once

#include <vector>

#include "game/shell/BasicLayer.h"

namespace eng {
class ProgressTimer;
class Sprite;
class Texture2D;
}  // namespace eng

class SplashLayer : public BasicLayer {
 public:
  static constexpr int kTextureCount = 7;

  static SplashLayer* create();
  bool init() override;
  ~SplashLayer() override;

  void onEnter() override;
  // Asks the texture cache for the seven pages, each completing in loadedCallback.
  void startLoading();
  // One page finished (a null texture when it could not be loaded: it still counts). Main thread.
  void loadedCallback(eng::Texture2D* texture);
  // The daily reset of the automatic rating prompts, with today's local date.
  void checkTime();

  int getLoadedCount() const { return loadedCount; }
  eng::ProgressTimer* getProgressBar() const { return progressBar; }
  eng::Sprite* getBarGlow() const { return barGlow; }
  const std::vector<eng::Sprite*>& getPoints() const { return points; }

 private:
  void initView();
  void addProgressBar();
  void addCaption();
  void finishLoading();
  void registerSpriteFrames();
  void preloadSounds();
  void preloadFonts();

  eng::ProgressTimer* progressBar = nullptr;  // a child, not owned
  eng::Sprite* barGlow = nullptr;             // a child of the bar, not owned
  std::vector<eng::Sprite*> points;           // children of the caption, not owned
  int loadedCount = 0;
  bool loadingStarted = false;
};
