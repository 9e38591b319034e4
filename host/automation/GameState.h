// What the automation interface reports of the running game: the screen, the rules' state, what is open and
// what can be pressed. Read straight from the live objects, never from a copy. Main thread only.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Controls.h"

namespace host::automation {

// "loading", "home", "game", or "" between screens.
std::string sceneName();
// Anything running that blocks play: a screen switch, a settling tray, a piece in flight or turning, a
// clear, a blast or the game-over sequence on its way.
bool isBusy();
// The game-over sequence has begun and no continue has followed.
bool isGameOver();
// The controls of the top screen or dialog that a player can reach: those whose centre is on the canvas (a
// panel still sliding in from outside offers nothing yet).
std::vector<eng::ControlInfo> pressableControls();
// Names of the open dialogs (the game's modals, and "menu" while the pause menu is open) and overlays.
nlohmann::json openDialogs();
nlohmann::json openOverlays();

// The whole `state` reply (without "ok").
nlohmann::json describeState();

}  // namespace host::automation
