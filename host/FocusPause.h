// When the window loses focus during a game, the game's own pause menu opens, as a player stepping away would
// open it. Nothing is saved and nothing ends: the menu's buttons decide, as always.
#pragma once

namespace host {

// Opens the pause menu of a game in play; does nothing on other screens, after the game is over, while the
// menu is already open or moving, or while pausing is switched off. True when it opened the menu.
bool pauseForFocusLoss();

}  // namespace host
