// Play intents over the tray and the board of the running game screen.
#include "game/input/PlayIntents.h"

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Controls.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "game/model/Fits.h"
#include "game/play/GameLayer.h"
#include "game/play/ItemLayer.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"

namespace {

constexpr float kAfterTurnSeconds = 0.12f;  // a quarter turn takes 0.1 s
constexpr const char* kSnapKey = "playIntentsSnap";
constexpr int kBoardSide = 8;

}  // namespace

PlayIntents& PlayIntents::shared() {
  static PlayIntents intents;
  return intents;
}

GameLayer* PlayIntents::gameScreen() {
  eng::Scene* scene = eng::Director::shared().getRunningScene();
  return scene ? dynamic_cast<GameLayer*>(scene->getChildByName("GameLayer")) : nullptr;
}

TouchBoard* PlayIntents::tray() const {
  GameLayer* screen = gameScreen();
  return screen ? screen->getTouchBoard() : nullptr;
}

bool PlayIntents::canPlay() const {
  GameLayer* screen = gameScreen();
  if (!screen || screen->getIsGameOver() || !screen->getTouchBoard() || !screen->getGameBoard()) return false;
  if (eng::findControls().topModal) return false;  // a dialog or an overlay is in front of the board
  const ItemLayer* hud = screen->getItemLayer();
  return !(hud && hud->isOnPuaseOn());
}

// Only a piece this layer lifted counts: a finger's drag is the finger's business.
Cell* PlayIntents::heldPiece() const {
  TouchBoard* board = tray();
  if (!board || board != heldIn_) return nullptr;
  Cell* piece = board->getSelectCell();
  return piece && board->getSelectedSlot() >= 0 ? piece : nullptr;
}

bool PlayIntents::hasSelection() const { return heldPiece() != nullptr; }

int PlayIntents::selectedSlot() const { return hasSelection() ? tray()->getSelectedSlot() : -1; }

// Every square of the piece on the board, wherever the board's blocks are (the rules' own placement table).
bool PlayIntents::fitsOnGrid(Cell* piece, const Pos& head) const {
  return model::placementMask(piece->getType(), head.row, head.col) != 0;
}

// Reading order from the top left: the first square where the board would take the piece, else the first
// square where it at least lies on the board.
Pos PlayIntents::startSquare(Cell* piece) const {
  GameBoard* board = gameScreen()->getGameBoard();
  Pos onGrid{-1, -1};
  for (int row = kBoardSide - 1; row >= 0; --row) {
    for (int col = 0; col < kBoardSide; ++col) {
      const Pos head{row, col};
      if (!fitsOnGrid(piece, head)) continue;
      if (board->canPlaceAt(piece, head)) return head;
      if (onGrid.row < 0) onGrid = head;
    }
  }
  return onGrid.row >= 0 ? onGrid : Pos{kBoardSide / 2, kBoardSide / 2};
}

bool PlayIntents::apply(const model::Intent& intent) {
  return std::visit(model::Overloaded{
                        [&](const model::Select& i) { return selectSlot(i.slot); },
                        [&](const model::MoveTo& i) { return moveCursorTo({i.row, i.col}); },
                        [&](const model::Place& i) {
                          if (selectedSlot() != i.slot && !selectSlot(i.slot)) return false;
                          const bool aimed = cursor_.row == i.row && cursor_.col == i.col;
                          if (!aimed && !moveCursorTo({i.row, i.col})) return false;
                          return place();
                        },
                        [&](const model::PutBack&) { return cancel(); },
                        [&](const model::Turn& i) {
                          if (selectedSlot() != i.slot && !selectSlot(i.slot)) return false;
                          return turn();
                        },
                        [&](const model::Pause&) { return togglePause(); },
                        [&](const model::Back&) { return cancel(); },
                        [&](const model::Press& i) { return press(i.id); },
                    },
                    intent);
}

bool PlayIntents::press(const std::string& id) {
  const eng::ControlSnapshot snapshot = eng::findControls();
  const eng::ControlInfo* control = eng::findControl(snapshot.controls, id);
  if (!control || !control->enabled) return false;
  eng::tapAt(eng::centreOf(control->worldRect));
  return true;
}

bool PlayIntents::selectSlot(int slot) {
  if (!canPlay()) return false;
  TouchBoard* board = tray();
  if (hasSelection()) {
    if (selectedSlot() == slot) return true;
    cancel();
  }
  // Lifting waits for a piece still flying home; the slot's own piece is what counts.
  if (!board->selectSlotForKeys(slot)) return false;
  heldIn_ = board;
  cursor_ = startSquare(board->getSelectCell());
  board->moveSelectedTo(cursor_);
  return true;
}

bool PlayIntents::cycleSlot(int step) {
  if (!canPlay()) return false;
  const int slots = static_cast<int>(tray()->getNextCellsVec().size());
  if (slots == 0) return false;
  int from = hasSelection() ? selectedSlot() : (step > 0 ? -1 : slots);
  for (int i = 1; i <= slots; ++i) {
    const int slot = ((from + step * i) % slots + slots) % slots;
    if (slot == selectedSlot()) return true;
    if (tray()->getNextCellsVec()[static_cast<size_t>(slot)] && selectSlot(slot)) return true;
  }
  return false;
}

bool PlayIntents::moveCursor(int dRow, int dCol) { return apply(model::MoveTo{cursor_.row + dRow, cursor_.col + dCol}); }

bool PlayIntents::moveCursorTo(const Pos& next) {
  Cell* piece = heldPiece();
  if (!piece || piece->getInRotating()) return false;
  if (!fitsOnGrid(piece, next)) return false;
  cursor_ = next;
  tray()->moveSelectedTo(cursor_);
  return true;
}

bool PlayIntents::place(bool* placed) {
  Cell* piece = heldPiece();
  if (placed) *placed = false;
  if (!piece || piece->getInRotating() || !canPlay()) return false;
  TouchBoard* board = tray();
  const int slot = board->getSelectedSlot();
  board->moveSelectedTo(cursor_);
  board->releaseSelected();
  if (placed) *placed = board->getNextCellsVec()[static_cast<size_t>(slot)] == nullptr;
  return true;
}

bool PlayIntents::cancel() {
  if (!heldPiece()) return false;
  tray()->cancelSelected();
  return true;
}

// The turned piece has new squares: it is put back on the cursor (or the nearest square that holds it).
bool PlayIntents::turn() {
  if (!heldPiece() || !canPlay() || !tray()->turnSelectedForKeys()) return false;
  eng::Director::shared().getScheduler().scheduleOnce([this](float) { snapAfterTurn(); }, this, kAfterTurnSeconds,
                                                      kSnapKey);
  return true;
}

void PlayIntents::snapAfterTurn() {
  Cell* piece = heldPiece();
  if (!piece) return;
  if (!fitsOnGrid(piece, cursor_) || !gameScreen()->getGameBoard()->canPlaceAt(piece, cursor_)) {
    cursor_ = startSquare(piece);
  }
  tray()->moveSelectedTo(cursor_);
}

bool PlayIntents::togglePause() {
  GameLayer* screen = gameScreen();
  if (!screen || !screen->getItemLayer()) return false;
  cancel();
  return press("hud.pause");
}
