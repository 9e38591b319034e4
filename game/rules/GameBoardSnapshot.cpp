// Saving the board and tray to the game state, and rebuilding them from it when a saved game is continued.
// A save is one settings-store commit: after a crash the store holds the previous save or this one, whole.
#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "game/play/GameLayer.h"
#include "game/play/ItemLayer.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/rules/CellCatalogue.h"
#include "game/rules/GameBoard.h"
#include "game/state/GameData.h"

namespace {

using BoardBuffer = std::array<int, GameData::kBoardSquares>;

// The GameData buffers that hold one mode's saved game. A classic game has no markers, so its mark
// members stay null.
struct ModeBuffers {
  BoardBuffer* colours = nullptr;
  BoardBuffer* marks = nullptr;
  std::vector<int>* kinds = nullptr;
  std::vector<int>* fileNums = nullptr;
  std::vector<bool>* markBits = nullptr;
  const char* markerName = nullptr;  // the block sprite's child that is the marker
  const char* markerFrame = nullptr;
};

bool buffersOf(GameData& data, GAMEMODE mode, ModeBuffers& out) {
  switch (mode) {
    case GAMEMODE_CLASSIC:
      out = {&data.cellInfo, nullptr, &data.game_nextBoard, &data.game_nextBoardFileNum, nullptr, nullptr, nullptr};
      return true;
    case GAMEMODE_SURVIVAL:
      out = {&data.cellInfoStair,
             &data.cellInfoStairStar,
             &data.game_stair_nextBoard,
             &data.game_stair_nextBoardFileNum,
             &data.game_stair_nextBoard_star,
             "star",
             "game_collect_star.png"};
      return true;
    case GAMEMODE_BOMB:
      out = {&data.cellInfoBomb,
             &data.cellInfoBombBomb,
             &data.game_bomb_nextBoard,
             &data.game_bomb_nextBoardFileNum,
             &data.game_bomb_nextBoard_bomb,
             "bomb",
             "game_collect_bomb.png"};
      return true;
  }
  eng::log("GameBoard: mode %d has no saved game", static_cast<int>(mode));
  return false;
}

void storeScoreAndSteps(GameData& data, GAMEMODE mode, int score, int steps) {
  switch (mode) {
    case GAMEMODE_CLASSIC:
      data.setGame_score(score);
      data.setGame_hasMoveSteps(steps);
      break;
    case GAMEMODE_SURVIVAL:
      data.setGame_stair_score(score);
      data.setGame_stair_hasMoveSteps(steps);
      break;
    case GAMEMODE_BOMB:
      data.setGame_bomb_score(score);
      data.setGame_bomb_hasMoveSteps(steps);
      break;
  }
}

int storedScore(const GameData& data, GAMEMODE mode) {
  if (mode == GAMEMODE_SURVIVAL) return data.getGame_stair_score();
  if (mode == GAMEMODE_BOMB) return data.getGame_bomb_score();
  return data.getGame_score();
}

int storedSteps(const GameData& data, GAMEMODE mode) {
  if (mode == GAMEMODE_SURVIVAL) return data.getGame_stair_hasMoveSteps();
  if (mode == GAMEMODE_BOMB) return data.getGame_bomb_hasMoveSteps();
  return data.getGame_hasMoveSteps();
}

void setWaitingFlag(GameData& data, GAMEMODE mode, bool waiting) {
  switch (mode) {
    case GAMEMODE_CLASSIC: data.setIsNeedTipLoadGameInfo(waiting); break;
    case GAMEMODE_SURVIVAL: data.setIsNeedTipLoadStairGameInfo(waiting); break;
    case GAMEMODE_BOMB: data.setIsNeedTipLoadBombGameInfo(waiting); break;
  }
}

// A piece's marker bit as the mode stores it: the star in survival, the bomb in bomb mode.
bool markOf(const Cell& piece, GAMEMODE mode) {
  return mode == GAMEMODE_SURVIVAL ? piece.getHasStar() : piece.getIsBomb();
}

// Each slot's current kind, so a piece turned by the rotation power comes back turned. The buffers take
// the tray's slot count; without a tray the saved tray is empty.
void saveTray(TouchBoard* tray, GAMEMODE mode, const ModeBuffers& buffers) {
  const std::size_t slots = tray ? tray->getNextCellsVec().size() : buffers.kinds->size();
  buffers.kinds->assign(slots, -1);
  buffers.fileNums->assign(slots, -1);
  if (buffers.markBits) buffers.markBits->assign(slots, false);
  if (!tray) {
    eng::log("GameBoard: saving without a tray; the saved tray is empty");
    return;
  }
  const std::vector<Cell*>& pieces = tray->getNextCellsVec();
  for (std::size_t i = 0; i < slots; ++i) {
    const Cell* piece = pieces[i];
    if (!piece) continue;
    (*buffers.kinds)[i] = piece->getType();
    (*buffers.fileNums)[i] = piece->getFileNum();
    if (buffers.markBits) (*buffers.markBits)[i] = markOf(*piece, mode);
  }
}

template <class T>
T entryOr(const std::vector<T>& list, std::size_t i, T fallback) {
  return i < list.size() ? list[i] : fallback;
}

void addMarker(eng::Sprite* gird, const char* name, const char* frame) {
  eng::Sprite* marker = eng::Sprite::createWithSpriteFrameName(frame);
  if (!marker) return;
  marker->setName(name);
  marker->setPosition(gird->getContentSize().width / 2, gird->getContentSize().height / 2);
  gird->addChild(marker);
}

using Girds = std::array<std::array<eng::Sprite*, GameBoard::kCols>, GameBoard::kRows>;
using Colours = std::array<std::array<int, GameBoard::kCols>, GameBoard::kRows>;
using Marks = std::array<std::array<bool, GameBoard::kCols>, GameBoard::kRows>;

// Saved squares appear, squares the save left empty are emptied, and a square that is occupied on both
// sides keeps its own block and markers. `marks` is the mode's marker grid, null in classic. A stored
// colour that is no colour still means an occupied square; its block takes the first colour.
void restoreSquares(GameBoard& board, Girds& girds, const Colours& colours, const Marks* marks,
                    const ModeBuffers& buffers) {
  int foreignColours = 0;
  for (int row = 0; row < GameBoard::kRows; ++row) {
    for (int col = 0; col < GameBoard::kCols; ++col) {
      eng::Sprite*& gird = girds[row][col];
      const int colour = colours[row][col];
      if (colour == -1) {
        if (gird) gird->removeFromParent();
        gird = nullptr;
        continue;
      }
      if (gird) continue;
      if (colour < 1 || colour > 7) ++foreignColours;
      gird = Cell::createGird(colour);
      if (!gird) continue;
      gird->setPosition(board.getPositionByRowCol(row, col));
      board.addChild(gird);
      if (marks && (*marks)[row][col]) addMarker(gird, buffers.markerName, buffers.markerFrame);
    }
  }
  if (foreignColours > 0) {
    eng::log("GameBoard: the saved board has %d squares without a valid colour; shown in the first colour",
             foreignColours);
  }
}

// Slot by slot: a saved piece replaces whatever the slot holds, a saved empty slot is emptied.
void restoreTray(TouchBoard& tray, const std::vector<eng::Vec2>& homes, const std::vector<int>& kinds,
                 const std::vector<int>& fileNums, const std::vector<bool>& markBits, GAMEMODE mode) {
  const std::size_t slots = std::min(homes.size(), tray.getNextCellsVec().size());
  for (std::size_t i = 0; i < slots; ++i) {
    const int slot = static_cast<int>(i);
    tray.removeCellFromSlot(slot);
    const int kind = kinds[i];
    if (kind == -1) continue;
    // A kind outside the catalogue would make a piece without squares that can never be placed.
    if (!findCellKind(kind)) {
      eng::log("GameBoard: saved tray slot %d holds kind %d, which is no piece; the slot stays empty", slot, kind);
      continue;
    }
    const bool marked = entryOr(markBits, i, false);
    Cell* piece = Cell::create(kind, entryOr(fileNums, i, -1), mode == GAMEMODE_SURVIVAL && marked,
                               mode == GAMEMODE_BOMB && marked);
    if (!piece) continue;  // logged by Cell
    piece->setScale(tray.getCellScale());
    piece->setTag(slot);
    piece->setPosition(homes[i]);
    tray.addChild(piece);
    tray.getNextCellsVec()[i] = piece;
  }
}

}  // namespace

// --- save -------------------------------------------------------------------------------------------

void GameBoard::saveGameInfo() {
  GameData* data = GameData::getInstance();
  const GAMEMODE mode = data->getGameMode();
  ModeBuffers buffers;
  if (!buffersOf(*data, mode, buffers)) return;
  const int score = data->getCurScoreNum();
  const bool empty = score < 1;  // a game without a point is not offered again

  eng::SettingsStore::Transaction wholeSave(eng::SettingsStore::shared());
  setWaitingFlag(*data, mode, !empty);
  if (!empty) data->setIsStartNewGame(false);

  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const eng::Sprite* gird = empty ? nullptr : boardGirds[row][col];
      const std::size_t square = static_cast<std::size_t>(row * kCols + col);
      (*buffers.colours)[square] = gird ? gird->getTag() : -1;
      if (buffers.marks) (*buffers.marks)[square] = gird && gird->getChildByName(buffers.markerName) ? 1 : 0;
    }
  }
  storeScoreAndSteps(*data, mode, score, moveSteps);

  TouchBoard* tray = getTouchBoard();
  if (mode == GAMEMODE_SURVIVAL) {
    const GameLayer* layer = getGameLayer();
    data->setSurvivalStarCount(tray ? tray->getStarCount() : 0);
    data->setInContinueBombState(layer && layer->getIsContinueWithBomb());
  }
  saveTray(tray, mode, buffers);

  data->saveGameBoard();
  data->saveGame_nextBoard();
}

// --- read back --------------------------------------------------------------------------------------

// The stored tray is taken whole, whatever its length: resumePreState compares it with the tray's slots.
void GameBoard::copyGameInfoToPreState() {
  GameData* data = GameData::getInstance();
  const GAMEMODE mode = data->getGameMode();
  ModeBuffers buffers;
  if (!buffersOf(*data, mode, buffers)) return;

  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const std::size_t square = static_cast<std::size_t>(row * kCols + col);
      preFileNums[row][col] = (*buffers.colours)[square];
      if (mode == GAMEMODE_SURVIVAL) preStars[row][col] = (*buffers.marks)[square] != 0;
      if (mode == GAMEMODE_BOMB) preBombs[row][col] = (*buffers.marks)[square] != 0;
    }
  }
  preScore = storedScore(*data, mode);
  preMoveSteps = storedSteps(*data, mode);

  preCellKinds = *buffers.kinds;
  preCellFileNums = *buffers.fileNums;
  if (mode == GAMEMODE_SURVIVAL) preCellHasStar = *buffers.markBits;
  if (mode == GAMEMODE_BOMB) preCellIsBomb = *buffers.markBits;
}

// --- rebuild ----------------------------------------------------------------------------------------

bool GameBoard::resumePreState() {
  GameData* data = GameData::getInstance();
  const GAMEMODE mode = data->getGameMode();
  ModeBuffers buffers;
  if (!buffersOf(*data, mode, buffers)) return false;

  const Marks* marks = mode == GAMEMODE_SURVIVAL ? &preStars : mode == GAMEMODE_BOMB ? &preBombs : nullptr;
  restoreSquares(*this, boardGirds, preFileNums, marks, buffers);
  GameLayer* layer = getGameLayer();
  ItemLayer* display = layer ? layer->getItemLayer() : nullptr;
  if (display) {
    display->resetInfoLabel(preScore);
  } else {
    data->setCurScoreNum(preScore);  // no head-up display: the score still continues
  }

  TouchBoard* tray = getTouchBoard();
  if (!tray) {
    eng::log("GameBoard: no tray to restore the saved pieces into");
    return false;
  }
  const std::vector<eng::Vec2> homes = tray->getNextCellsVecPos();
  if (homes.size() != preCellKinds.size()) {
    eng::log("GameBoard: the saved tray has %zu pieces but the tray %zu slots; the tray is kept",
             preCellKinds.size(), homes.size());
    return false;
  }
  const std::vector<bool>& markBits = mode == GAMEMODE_SURVIVAL ? preCellHasStar : preCellIsBomb;
  restoreTray(*tray, homes, preCellKinds, preCellFileNums, markBits, mode);

  moveSteps = preMoveSteps;
  if (display) display->setCanResetGameBoard(false);
  testHasLoactionToPlayCells();  // greys what cannot be placed; the answer is not needed here
  return true;
}
