// The pause on focus loss goes through the head-up display's pause button action.
#include "host/FocusPause.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/play/GameLayer.h"
#include "game/play/ItemLayer.h"

namespace host {

bool pauseForFocusLoss() {
  eng::Scene* scene = eng::Director::shared().getRunningScene();
  auto* screen = scene ? dynamic_cast<GameLayer*>(scene->getChildByName("GameLayer")) : nullptr;
  ItemLayer* hud = screen ? screen->getItemLayer() : nullptr;
  if (!hud || screen->getIsGameOver() || hud->isOnPuaseOn() || hud->isPauseActing() || !hud->isPauseEnabled()) {
    return false;
  }
  eng::log("host: the window lost focus; opening the pause menu");
  hud->pause_callBack();
  return hud->isOnPuaseOn();
}

}  // namespace host
