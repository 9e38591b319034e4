// Taking the board and tray as a BoardPosition and putting one back, without the settings store (a practice
// game's undo and its own saved game). The rebuild is the one a resumed saved game uses.
#include "game/play/TouchBoard.h"
#include "game/rules/BoardPosition.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"
#include "game/state/GameData.h"

namespace {

const char* markerName(GAMEMODE mode) {
  if (mode == GAMEMODE_SURVIVAL) return "star";
  if (mode == GAMEMODE_BOMB) return "bomb";
  return nullptr;
}

}  // namespace

BoardPosition GameBoard::captureBoardPosition() const {
  const GAMEMODE mode = GameData::getInstance()->getGameMode();
  const char* marker = markerName(mode);
  BoardPosition position;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const eng::Sprite* gird = boardGirds[row][col];
      const size_t square = static_cast<size_t>(row * kCols + col);
      position.colours[square] = gird ? gird->getTag() : -1;
      position.marks[square] = gird && marker && gird->getChildByName(marker) ? 1 : 0;
    }
  }
  position.score = GameData::getInstance()->getCurScoreNum();
  position.moveSteps = moveSteps;
  if (TouchBoard* tray = getTouchBoard()) {
    for (const Cell* piece : tray->getNextCellsVec()) {
      position.kinds.push_back(piece ? piece->getType() : -1);
      position.fileNums.push_back(piece ? piece->getFileNum() : -1);
      position.markBits.push_back(piece && (mode == GAMEMODE_SURVIVAL ? piece->getHasStar() : piece->getIsBomb()));
    }
  }
  return position;
}

bool GameBoard::resumeBoardPosition(const BoardPosition& position) {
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
    }
  }
  preScore = position.score;
  preMoveSteps = position.moveSteps;
  preCellKinds = position.kinds;
  preCellFileNums = position.fileNums;
  preCellHasStar = preCellIsBomb = position.markBits;
  return resumePreState();
}
