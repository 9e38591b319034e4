// Saving after every settled move, beside the saves on leaving and going to the background.
//
// The save is the one of leaving the game (one store commit: board, tray, score and the continue state),
// taken when the board has finished a move and the game goes on. It is committed by the store's writer
// thread, so the frame pays only for taking the snapshot; a crash at that moment keeps the save of the move
// before. Stars still flying to the gauge are counted when they land, so they are in the save of the next
// move (or of leaving), not this one.
#include "engine/core/NotificationCenter.h"
#include "engine/core/SettingsStore.h"
#include "game/play/GameLayer.h"

void GameLayer::moveSettled() {
  // The game's own move is complete (its lines, blasts and refill are in the model), so watchers keep it now,
  // before the screen has finished showing it.
  eng::NotificationCenter::shared().postNotification("moveSettled", nullptr);
  // A tutorial board is prepared, not played, and is never resumed; a finished game is not kept.
  if (isGameOver || anyGuidePending() || inVideoCellGuide) return;
  eng::SettingsStore::Transaction inBackground(eng::SettingsStore::shared(), /*inBackground=*/true);
  saveGame();
}
