// The three game modes; stored as their integer values, so the numbers must never change.
#pragma once

enum GAMEMODE : int {
  GAMEMODE_CLASSIC = 0,
  GAMEMODE_SURVIVAL = 1,  // the stored keys call this mode "stair"
  GAMEMODE_BOMB = 2,
};

// The analytics event that names a mode when a game of it starts.
inline const char* modeEvent(GAMEMODE mode) {
  switch (mode) {
    case GAMEMODE_CLASSIC: return "game_classic";
    case GAMEMODE_SURVIVAL: return "game_survival";
    case GAMEMODE_BOMB: return "game_bomb";
  }
  return "game_classic";
}

// The mode's plain name, as the keyboard help and the automation interface spell it.
inline const char* modeName(GAMEMODE mode) {
  switch (mode) {
    case GAMEMODE_CLASSIC: return "classic";
    case GAMEMODE_SURVIVAL: return "survival";
    case GAMEMODE_BOMB: return "bomb";
  }
  return "classic";
}
