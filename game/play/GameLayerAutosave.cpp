// Saving after every settled move, beside the saves on leaving and going to the background.
//
// The save is the one of leaving the game (one store commit: board, tray, score and the continue state),
// taken when the board has finished a move and the game goes on. Stars still flying to the gauge are counted
// when they land, so they are in the save of the next move (or of leaving), not this one.
#include "game/play/GameLayer.h"

void GameLayer::moveSettled() {
  // A tutorial board is prepared, not played, and is never resumed; a finished game is not kept.
  if (isGameOver || anyGuidePending() || inVideoCellGuide) return;
  saveGame();
}
