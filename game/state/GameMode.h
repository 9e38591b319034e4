// The three game modes; stored as their integer values, so the numbers must never change.
#pragma once

enum GAMEMODE : int {
  GAMEMODE_CLASSIC = 0,
  GAMEMODE_SURVIVAL = 1,  // the stored keys call this mode "stair"
  GAMEMODE_BOMB = 2,
};
