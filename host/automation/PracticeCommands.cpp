// undo and hint, through the same watcher and board calls as the practice buttons.
#include "host/automation/PracticeCommands.h"

#include "game/input/PlayIntents.h"
#include "game/play/GameLayer.h"
#include "game/play/TouchBoard.h"
#include "game/play/PlacementHint.h"
#include "game/practice/PlayVariant.h"
#include "game/practice/PlayWatcher.h"
#include "host/automation/Arguments.h"

namespace host::automation {

using nlohmann::json;

// Carries out two practice commands on the running game and words each refusal as an error reply.
// Both look up the live screen anew on every call and keep nothing between calls: undo asks the
// play watcher, the hint goes through the game layer and its tray. The refusal checks come before
// the action.
json undoLastMove() {
  PlayWatcher* watcher = PlayWatcher::ofRunningScreen();
  if (!watcher) return fail("undo is only for practice games, and no game is on screen");
  const std::string refusal = watcher->undoRefusal();
  if (!refusal.empty()) return fail(refusal);
  if (!watcher->undo()) return fail("the last move could not be undone");
  return {{"ok", true}, {"history", watcher->historySize()}};
}

json hintFor(int slot) {
  GameLayer* screen = PlayIntents::gameScreen();
  if (!screen || !PlayVariant::shared().isPractice()) return fail("hints are only for practice games");
  TouchBoard* tray = screen->getTouchBoard();
  // The size test must precede the indexing, and a slot within range may still hold no piece. A
  // negative slot would become a huge size_t and fail the size test too.
  if (!tray || !screen->getModel() || size_t(slot) >= tray->getNextCellsVec().size() || !tray->getNextCellsVec()[size_t(slot)])
    return fail("tray slot " + std::to_string(slot) + " is empty");
  json squares = json::array();
  for (const Pos& square : showPlacementHintFor(*screen, slot)) squares.push_back({square.row, square.col});
  return {{"ok", true}, {"squares", std::move(squares)}};
}

}  // namespace host::automation
