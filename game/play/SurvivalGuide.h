// The survival tutorial's step that hands out the rotation power, shared by the tray that deals and turns
// its pieces and the screen that spotlights the rotate button.
#pragma once

#include "game/state/GameData.h"

inline constexpr int kRotateGuideStep = 3;

inline bool inRotateGuideStep() {
  const GameData* data = GameData::getInstance();
  return data->getNeedShowSurvivalGuide() && data->getSurvivalGuideStep() == kRotateGuideStep;
}
