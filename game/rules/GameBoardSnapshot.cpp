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
};

bool buffersOf(GameData& data, GAMEMODE mode, ModeBuffers& out) {
  switch (mode) {
    case GAMEMODE_CLASSIC:
      out = {&data.cellInfo, nullptr, &data.game_nextBoard, &data.game_nextBoardFileNum, nullptr};
      return true;
    case GAMEMODE_SURVIVAL:
      out = {&data.cellInfoStair,
             &data.cellInfoStairStar,
             &data.game_stair_nextBoard,
             &data.game_stair_nextBoardFileNum,
             &data.game_stair_nextBoard_star};
      return true;
    case GAMEMODE_BOMB:
      out = {&data.cellInfoBomb,
             &data.cellInfoBombBomb,
             &data.game_bomb_nextBoard,
             &data.game_bomb_nextBoardFileNum,
             &data.game_bomb_nextBoard_bomb};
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

// Each slot's current kind, so a piece turned by the rotation power comes back turned. The buffers take
// the tray's slot count; without a tray the saved tray is empty.
void saveTray(const model::GameState& game, const TouchBoard* tray, const ModeBuffers& buffers) {
  const std::size_t slots = tray ? std::min<std::size_t>(tray->getNextCellsNum(), model::kTraySlots) : buffers.kinds->size();
  buffers.kinds->assign(slots, -1);
  buffers.fileNums->assign(slots, -1);
  if (buffers.markBits) buffers.markBits->assign(slots, false);
  if (!tray) {
    eng::log("GameBoard: saving without a tray; the saved tray is empty");
    return;
  }
  for (std::size_t i = 0; i < slots; ++i) {
    const model::Piece& piece = game.tray[i];
    if (!piece.present()) continue;
    (*buffers.kinds)[i] = piece.kind;
    (*buffers.fileNums)[i] = piece.colour;
    if (buffers.markBits) (*buffers.markBits)[i] = piece.mark != model::Mark::None;
  }
}

template <class T>
T entryOr(const std::vector<T>& list, std::size_t i, T fallback) {
  return i < list.size() ? list[i] : fallback;
}

}  // namespace

// --- save -------------------------------------------------------------------------------------------

void GameBoard::saveGameInfo() {
  GameData* data = GameData::getInstance();
  const GAMEMODE mode = data->getGameMode();
  ModeBuffers buffers;
  if (!buffersOf(*data, mode, buffers)) return;
  const int score = getModel().score;
  const bool empty = score < 1;  // a game without a point is not offered again

  eng::SettingsStore::Transaction wholeSave(eng::SettingsStore::shared());
  setWaitingFlag(*data, mode, !empty);
  if (!empty) data->setIsStartNewGame(false);

  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const std::size_t square = static_cast<std::size_t>(row * kCols + col);
      const bool occupied = !empty && getModel().board.isOccupied(row, col);
      (*buffers.colours)[square] = occupied ? getModel().board.colourAt(row, col) : -1;
      if (buffers.marks) (*buffers.marks)[square] = occupied && getModel().board.markAt(row, col) != model::Mark::None ? 1 : 0;
    }
  }
  storeScoreAndSteps(*data, mode, score, getModel().moveSteps);

  TouchBoard* tray = getTouchBoard();
  if (mode == GAMEMODE_SURVIVAL) {
    // Stars still flying to the gauge are the game's already.
    data->setSurvivalStarCount(getModel().stars);
    data->setInContinueBombState(getModel().videoPieces);
  }
  saveTray(getModel(), tray, buffers);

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

// The saved position becomes the game's, then the screen shows it.
bool GameBoard::resumePreState() {
  GameData* data = GameData::getInstance();
  const GAMEMODE mode = data->getGameMode();
  ModeBuffers buffers;
  if (!buffersOf(*data, mode, buffers)) return false;

  // Saved squares appear, squares the save left empty are emptied, and a square that is occupied on both
  // sides keeps its own block and marker.
  int foreignColours = 0;
  model::Board& squares = getModel().board;
  const model::Mark mark = getModel().modeMark();
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const int colour = preFileNums[row][col];
      if (colour == -1) {
        squares.take(row, col);
        continue;
      }
      if (squares.isOccupied(row, col)) continue;
      if (Cell::boardColour(colour) != colour) ++foreignColours;
      const bool marked = mode == GAMEMODE_SURVIVAL ? preStars[row][col] : mode == GAMEMODE_BOMB && preBombs[row][col];
      squares.put(row, col, Cell::boardColour(colour), marked ? mark : model::Mark::None);
    }
  }
  if (foreignColours > 0) {
    eng::log("GameBoard: the saved board has %d squares without a valid colour; shown in the first colour",
             foreignColours);
  }
  showModelBoard();
  getModel().score = preScore;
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
  const std::size_t slots = tray->getNextCellsVecPos().size();
  if (slots != preCellKinds.size()) {
    eng::log("GameBoard: the saved tray has %zu pieces but the tray %zu slots; the tray is kept",
             preCellKinds.size(), slots);
    return false;
  }
  tray->model();  // the tray hands its own pieces to this game first, so they do not come back later
  const std::vector<bool>& markBits = mode == GAMEMODE_SURVIVAL ? preCellHasStar : preCellIsBomb;
  for (std::size_t i = 0; i < slots && i < model::kTraySlots; ++i) {
    const int slot = static_cast<int>(i);
    tray->removeCellFromSlot(slot);
    const int kind = preCellKinds[i];
    if (kind == -1) continue;
    // A kind outside the catalogue would make a piece without squares that can never be placed.
    if (!findCellKind(kind)) {
      eng::log("GameBoard: saved tray slot %d holds kind %d, which is no piece; the slot stays empty", slot, kind);
      continue;
    }
    const bool marked = entryOr(markBits, i, false) && mode != GAMEMODE_CLASSIC;
    getModel().tray[i] = model::Piece{kind, Cell::pieceColour(entryOr(preCellFileNums, i, -1)), marked ? mark : model::Mark::None, false};
    tray->showSlot(slot);
  }

  getModel().moveSteps = moveSteps = preMoveSteps;
  if (display) display->setCanResetGameBoard(false);
  testHasLoactionToPlayCells();  // greys what cannot be placed; the answer is not needed here
  return true;
}

// A block already shown on a square the model keeps occupied stays as it is.
void GameBoard::showModelBoard() {
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      eng::Sprite*& gird = boardGirds[row][col];
      const bool occupied = getModel().board.isOccupied(row, col);
      if (gird && occupied) continue;
      if (gird) gird->removeFromParent();
      gird = nullptr;
      if (!occupied) continue;
      gird = Cell::createGird(getModel().board.colourAt(row, col));
      if (!gird) continue;
      gird->setPosition(getPositionByRowCol(row, col));
      addChild(gird);
      Cell::addMarker(gird, getModel().board.markAt(row, col));
    }
  }
}
