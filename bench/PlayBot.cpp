// The benchmark's player: a greedy choice of move and a finger that moves a little each frame.
#include "bench/PlayBot.h"

#include <bit>
#include <tuple>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "game/model/Fits.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"
#include "game/rules/Pos.h"
#include "host/automation/TrayCommands.h"

namespace bench {

namespace {

constexpr int kFingerId = 0;

// Lines a drop covering `squares` would complete on `occupied`, and the sum of its rows (lower is better: the
// board stays open).
std::tuple<int, int> rankOf(model::Mask occupied, model::Mask squares) {
  const model::Mask after = occupied | squares;
  int lines = 0, height = 0;
  for (int line = 0; line < model::kSide; ++line) {
    lines += (after & model::rowMask(line)) == model::rowMask(line);
    lines += (after & model::colMask(line)) == model::colMask(line);
    height += line * std::popcount(squares & model::rowMask(line));
  }
  return {lines, height};
}

}  // namespace

// The game's own pieces and board; the screen only says which pieces a player may pick up now (greyed ones
// not) and the board which drops it takes (the tutorials' limits included).
std::optional<Move> bestMove(GameBoard& board, TouchBoard& tray) {
  std::optional<Move> best;
  int bestLines = -1, bestHeight = 0;
  const model::GameState& game = board.getModel();
  const std::vector<Cell*>& shown = tray.getNextCellsVec();
  for (size_t slot = 0; slot < shown.size() && slot < model::kTraySlots; ++slot) {
    Cell* piece = shown[slot];
    if (!game.tray[slot].present() || !piece || piece->isGray()) continue;
    for (int row = 0; row < model::kSide; ++row) {
      for (int col = 0; col < model::kSide; ++col) {
        if (!board.canPlaceAt(piece, Pos{row, col})) continue;
        auto [lines, height] = rankOf(game.board.occupied, model::placementMask(game.tray[slot].kind, row, col));
        if (lines > bestLines || (lines == bestLines && height < bestHeight)) {
          best = Move{int(slot), row, col};
          bestLines = lines;
          bestHeight = height;
        }
      }
    }
  }
  return best;
}

// The piece follows the finger one for one in tray units once the finger has left the drag threshold, so
// the finger's path is the piece's path from its lifted place to where its head square lands. Moves inside
// the threshold would be ignored and their travel lost, so the finger holds still until its next point
// lies outside.
bool dragAtPace(GameBoard& board, TouchBoard& tray, const Move& move, int dragFrames,
                const std::function<void()>& frame) {
  Cell* piece = tray.getNextCellsVec()[static_cast<size_t>(move.slot)];
  eng::EventDispatcher& dispatcher = eng::Director::shared().getEventDispatcher();
  const eng::Vec2 start = tray.slotWorldPoint(move.slot);
  dispatcher.touchBegan(kFingerId, start);
  if (tray.getSelectCell() != piece) {
    dispatcher.touchEnded(kFingerId, start);
    return false;
  }
  for (int i = 0; i < host::automation::kLongestLiftFrames && tray.getIsSelSellMoving(); ++i) frame();
  const eng::Vec2 travel = tray.travelToHead(move.slot, move.row, move.col);
  if (TouchBoard::withinDragThreshold(travel)) {  // a drop next to the slot: a move a person would not make; let go
    dispatcher.touchEnded(kFingerId, start);
    return false;
  }
  for (int step = 1; step <= dragFrames; ++step) {
    const eng::Vec2 offset = travel * (float(step) / float(dragFrames));
    if (!TouchBoard::withinDragThreshold(offset)) dispatcher.touchMoved(kFingerId, start + offset);
    frame();
  }
  dispatcher.touchEnded(kFingerId, start + travel);
  return tray.getNextCellsVec()[static_cast<size_t>(move.slot)] == nullptr;
}

}  // namespace bench
