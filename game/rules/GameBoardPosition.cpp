// Taking the board and tray as a model::BoardPosition and putting one back, without the settings store (a practice
// game's undo and its own saved game). The rebuild is the one a resumed saved game uses.
#include "game/play/TouchBoard.h"
#include "game/model/BoardPosition.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"

model::BoardPosition GameBoard::captureBoardPosition() const {
  model::BoardPosition position;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const size_t square = static_cast<size_t>(row * kCols + col);
      position.colours[square] = getModel().board.colourAt(row, col);
      position.marks[square] = getModel().board.markAt(row, col) != model::Mark::None ? 1 : 0;
    }
  }
  position.score = getModel().score;
  position.moveSteps = getModel().moveSteps;
  if (const TouchBoard* tray = getTouchBoard()) {
    for (int slot = 0; slot < tray->getNextCellsNum() && slot < model::kTraySlots; ++slot) {
      const model::Piece& piece = getModel().tray[static_cast<size_t>(slot)];
      position.kinds.push_back(piece.present() ? piece.kind : -1);
      position.fileNums.push_back(piece.present() ? piece.colour : -1);
      position.markBits.push_back(piece.present() && piece.mark != model::Mark::None);
    }
  }
  return position;
}

bool GameBoard::resumeBoardPosition(const model::BoardPosition& position) {
  hidePreview();
  hideHint();
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const size_t square = static_cast<size_t>(row * kCols + col);
      preFileNums[row][col] = position.colours[square];
      preStars[row][col] = preBombs[row][col] = position.marks[square] != 0;
      // Every block is rebuilt, so no grey, highlight or marker of the later position survives.
      if (eng::Sprite* gird = boardGirds[row][col]) gird->removeFromParent();
      boardGirds[row][col] = nullptr;
      getModel().board.take(row, col);
    }
  }
  preScore = position.score;
  preMoveSteps = position.moveSteps;
  preCellKinds = position.kinds;
  preCellFileNums = position.fileNums;
  preCellHasStar = preCellIsBomb = position.markBits;
  return resumePreState();
}
