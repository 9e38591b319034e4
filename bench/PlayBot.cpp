// The benchmark's player: a greedy choice of move and a finger that moves a little each frame.
#include "bench/PlayBot.h"

#include <tuple>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"
#include "game/rules/Pos.h"
#include "host/automation/TrayCommands.h"

namespace bench {

namespace {

constexpr int kFingerId = 0;

// How many squares each row and column of the board holds.
struct LineCounts {
  int rows[GameBoard::kRows] = {}, cols[GameBoard::kCols] = {};
  explicit LineCounts(const GameBoard& board) {
    for (int row = 0; row < GameBoard::kRows; ++row)
      for (int col = 0; col < GameBoard::kCols; ++col)
        if (board.getGirdAt(row, col)) ++rows[row], ++cols[col];
  }
};

// Lines the squares would complete, and the sum of their rows (lower is better: the board stays open).
std::tuple<int, int> rankOf(LineCounts counts, const std::vector<Pos>& squares) {
  int height = 0;
  for (const Pos& square : squares) ++counts.rows[square.row], ++counts.cols[square.col], height += square.row;
  int lines = 0;
  for (int count : counts.rows) lines += count == GameBoard::kCols ? 1 : 0;
  for (int count : counts.cols) lines += count == GameBoard::kRows ? 1 : 0;
  return {lines, height};
}

}  // namespace

std::optional<Move> bestMove(GameBoard& board, TouchBoard& tray) {
  std::optional<Move> best;
  int bestLines = -1, bestHeight = 0;
  const LineCounts counts(board);
  const std::vector<Cell*>& pieces = tray.getNextCellsVec();
  for (size_t slot = 0; slot < pieces.size(); ++slot) {
    Cell* piece = pieces[slot];
    if (!piece || piece->isGray()) continue;
    for (int row = 0; row < GameBoard::kRows; ++row) {
      for (int col = 0; col < GameBoard::kCols; ++col) {
        const Pos head{row, col};
        if (!board.canPlaceAt(piece, head)) continue;
        auto [lines, height] = rankOf(counts, piece->getCoodsByHeadCood(head));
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
  const eng::Vec2 start = host::automation::slotPoint(tray, move.slot);
  dispatcher.touchBegan(kFingerId, start);
  if (tray.getSelectCell() != piece) {
    dispatcher.touchEnded(kFingerId, start);
    return false;
  }
  for (int i = 0; i < host::automation::kLongestLiftFrames && tray.getIsSelSellMoving(); ++i) frame();
  const eng::Vec2 travel = host::automation::dropTravel(tray, board, *piece, move.row, move.col);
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
