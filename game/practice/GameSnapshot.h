// Everything a move can change, taken from a running game screen and put back exactly: the board position,
// the last drawn set (it limits the next one), survival's stars, the continue state and the shared random
// engine, so that a move undone and played again deals the same next pieces. Also the text form in which
// a practice game keeps its own saved game.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/model/BoardPosition.h"

class GameLayer;

struct GameSnapshot {
  model::BoardPosition position;
  std::vector<int> lastSetKinds;
  int starCount = 0;
  bool continueWithBomb = false;
  int rewardCounter = 0;
  std::string randomState;  // the shared engine in the standard library's text form

  bool operator==(const GameSnapshot&) const = default;
};

// Null when the screen has no board or tray.
std::optional<GameSnapshot> takeSnapshot(const GameLayer& screen);
// False when the screen cannot take it (no board or tray, a tray of another size); nothing is changed then.
bool restoreSnapshot(GameLayer& screen, const GameSnapshot& snapshot);

std::string snapshotToText(const GameSnapshot& snapshot);
// Null (and one log line) for text that is not a whole snapshot.
std::optional<GameSnapshot> snapshotFromText(const std::string& text);
