// libFuzzer target for saved games: the input becomes the stored keys of a save, GameData loads them and the
// game screen resumes from them. Loading must not crash, the board must show exactly the squares the save
// holds, the tray only catalogue pieces, and saving what was resumed must be a fixed point: resuming that
// save and saving again writes the same thing.
//
// Input: one byte (mode = b % 3), then one line per key of kKeys in order. A line starts with its type:
// 's' text, 'i' integer, 'b' flag ("1" is true), 'f' float; any other first character, or a missing line,
// leaves the key absent.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/SettingsStore.h"
#include "game/play/GameLayer.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/rules/CellCatalogue.h"
#include "game/rules/GameBoard.h"
#include "game/state/DecimalText.h"
#include "game/state/GameData.h"

namespace {

constexpr const char* kKeys[] = {
    "cellInfo", "cellInfoStair", "cellInfoBomb", "cellInfoStairStar", "cellInfoBombBomb",
    "game_score_save", "game_stair_score", "game_bomb_score",
    "game_hasMoveSteps", "game_stair_hasMoveSteps", "game_bomb_hasMoveSteps",
    "game_nextBoard_0", "game_nextBoard_1", "game_nextBoard_2",
    "game_nextBoardFileNum_0", "game_nextBoardFileNum_1", "game_nextBoardFileNum_2",
    "game_stair_nextBoard_0", "game_stair_nextBoard_1", "game_stair_nextBoard_2",
    "game_stair_nextBoardFileNum_0", "game_stair_nextBoardFileNum_1", "game_stair_nextBoardFileNum_2",
    "game_stair_nextBoard_star_0", "game_stair_nextBoard_star_1", "game_stair_nextBoard_star_2",
    "game_bomb_nextBoard_0", "game_bomb_nextBoard_1", "game_bomb_nextBoard_2",
    "game_bomb_nextBoardFileNum_0", "game_bomb_nextBoardFileNum_1", "game_bomb_nextBoardFileNum_2",
    "game_bomb_nextBoard_bomb_0", "game_bomb_nextBoard_bomb_1", "game_bomb_nextBoard_bomb_2",
    "survivalStarCount", "inContinueBombState", "isNeedTipLoadGameInfo", "lastDate",
};

void storeLine(eng::SettingsStore& store, const std::string& key, std::string_view line) {
  if (line.empty()) return;
  const std::string value(line.substr(1));
  switch (line.front()) {
    case 's': store.setString(key, value); break;
    case 'i': store.setInt(key, blockgrid::atoiText(value)); break;
    case 'b': store.setBool(key, value == "1"); break;
    case 'f': store.setFloat(key, std::strtof(value.c_str(), nullptr)); break;
    default: break;
  }
}

// A store with nothing in it but the input's keys: every input starts from an empty data folder.
void freshStore(std::string_view lines) {
  static const bool pointed = [] {
    setenv("BLOCKGRID_DATA_DIR", fuzz::scratchFolder().c_str(), 1);
    return true;
  }();
  (void)pointed;
  GameData::resetInstance();
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::error_code ignored;
    std::filesystem::remove(fuzz::scratchFolder() / (std::string("settings.db") + suffix), ignored);
  }
  eng::SettingsStore::reopenShared();
  eng::SettingsStore& store = eng::SettingsStore::shared();
  eng::SettingsStore::Transaction whole(store);
  size_t start = 0;
  for (const char* key : kKeys) {
    if (start > lines.size()) break;
    size_t end = lines.find('\n', start);
    if (end == std::string_view::npos) end = lines.size();
    storeLine(store, key, lines.substr(start, end - start));
    start = end + 1;
  }
}

// GameData as a new process loads it, with the tutorials done so the save is what the screen shows.
GameData& loadGameData(GAMEMODE mode) {
  GameData::resetInstance();
  GameData& data = *GameData::getInstance();
  eng::SettingsStore::Transaction whole(eng::SettingsStore::shared());
  data.setNeedShowGuide(false);
  data.setNeedShowSurvivalGuide(false);
  data.setNeedShowVideoCellGuide(false);
  data.setNeedShowBombGuide(false);
  data.setGameMode(mode);
  data.setIsStartNewGame(false);
  return data;
}

void registerBlockFrames() {
  std::vector<std::string> names = {"game_block_shadow.png", "game_collect_star.png", "game_collect_bomb.png",
                                    "game_block_bg.png",     "game_block_hint.png",   "game_power_bg.png",
                                    "game_power_mask.png",   "game_block_gray.png"};
  for (int colour = 1; colour <= 7; ++colour) names.push_back(Cell::blockFrameName(colour));
  for (const std::string& name : names)
    eng::SpriteFrameCache::shared().addSpriteFrame(eng::SpriteFrame::createPlaceholder(name, eng::Size(80, 80)), name);
}

// The game screen as the scene switch builds it, before it resumes the saved game.
GameLayer* buildScreen() {
  eng::Scene* scene = fuzz::freshScene();
  registerBlockFrames();
  GameLayer* layer = GameLayer::create();
  if (!layer || !layer->getGameBoard() || !layer->getTouchBoard()) fuzz::fail("the game screen could not be built");
  scene->addChild(layer);
  return layer;
}

const std::array<int, GameData::kBoardSquares>& coloursOf(const GameData& data, GAMEMODE mode) {
  if (mode == GAMEMODE_SURVIVAL) return data.cellInfoStair;
  if (mode == GAMEMODE_BOMB) return data.cellInfoBomb;
  return data.cellInfo;
}

void checkResumed(GameLayer& layer, const std::array<int, GameData::kBoardSquares>& colours) {
  GameBoard* board = layer.getGameBoard();
  for (int row = 0; row < GameBoard::kRows; ++row) {
    for (int col = 0; col < GameBoard::kCols; ++col) {
      const bool saved = colours[static_cast<size_t>(row * GameBoard::kCols + col)] != -1;
      if (saved != (board->getGirdAt(row, col) != nullptr)) fuzz::fail("the board differs from the save");
    }
  }
  TouchBoard* tray = layer.getTouchBoard();
  for (const Cell* piece : tray->getNextCellsVec()) {
    if (!piece) continue;
    if (piece->getParent() != tray) fuzz::fail("a tray slot points at a piece the tray does not hold");
    if (!findCellKind(piece->getType())) fuzz::fail("a tray slot holds a piece outside the catalogue");
  }
}

// Everything a save writes that a later load reads back.
struct Saved {
  std::array<std::array<int, GameData::kBoardSquares>, 5> boards;
  std::vector<std::vector<int>> trays;
  std::vector<std::vector<bool>> marks;
  std::array<int, 6> numbers;
  bool operator==(const Saved&) const = default;
};

Saved savedNow() {
  GameData::resetInstance();
  const GameData& d = *GameData::getInstance();
  return {{d.cellInfo, d.cellInfoStair, d.cellInfoBomb, d.cellInfoStairStar, d.cellInfoBombBomb},
          {d.game_nextBoard, d.game_nextBoardFileNum, d.game_stair_nextBoard, d.game_stair_nextBoardFileNum,
           d.game_bomb_nextBoard, d.game_bomb_nextBoardFileNum},
          {d.game_stair_nextBoard_star, d.game_bomb_nextBoard_bomb},
          {d.getGame_score(), d.getGame_stair_score(), d.getGame_bomb_score(), d.getGame_hasMoveSteps(),
           d.getGame_stair_hasMoveSteps(), d.getGame_bomb_hasMoveSteps()}};
}

// Resumes the stored game, plays half a second of frames, saves, and returns what the store then holds.
Saved resumeAndSave(GAMEMODE mode, bool check) {
  GameData& data = loadGameData(mode);
  const std::array<int, GameData::kBoardSquares> colours = coloursOf(data, mode);
  GameLayer* layer = buildScreen();
  layer->loadGameInfo(false);
  if (check) checkResumed(*layer, colours);
  fuzz::runFrames(0.5f);
  layer->saveGame();
  fuzz::freshScene();  // the screen goes before the GameData it reads
  return savedNow();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogOnce();
  if (size == 0) return 0;
  const auto mode = static_cast<GAMEMODE>(data[0] % 3);
  freshStore(fuzz::asText(data + 1, size - 1));
  // The daily reset reads the stored date; a new day must leave today's date behind.
  if (GameData::getInstance()->checkNewDay(2031, 12, 31) && GameData::getInstance()->getLastDate() != "2031-12-31")
    fuzz::fail("a new day did not store today's date");
  const Saved first = resumeAndSave(mode, true);
  const Saved second = resumeAndSave(mode, false);
  if (!(first == second)) fuzz::fail("resuming a save and saving again changed it");
  return 0;
}
