// Saving the board and tray to the game state, and rebuilding them from it. (Stand-ins until written.)
#include "game/rules/GameBoard.h"

void GameBoard::saveGameInfo() {}
void GameBoard::copyGameInfoToPreState() {}
bool GameBoard::resumePreState() { return false; }
