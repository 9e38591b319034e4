// The saved games of all three modes: loading the buffers from the store and writing them back.
// Stored form: a board is 64 "%d," values, row 0 first; a tray slot is one key per item, suffixed by its
// index.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/SettingsStore.h"
#include "game/state/DecimalText.h"
#include "game/state/GameData.h"

namespace {

using Board = std::array<int, GameData::kBoardSquares>;

struct BoardKey {
  const char* key;
  Board GameData::*buffer;
  int emptyValue;  // what a square without a stored value reads as
};

constexpr BoardKey kBoardKeys[] = {
    {"cellInfo", &GameData::cellInfo, -1},
    {"cellInfoStair", &GameData::cellInfoStair, -1},
    {"cellInfoBomb", &GameData::cellInfoBomb, -1},
    {"cellInfoStairStar", &GameData::cellInfoStairStar, 0},
    {"cellInfoBombBomb", &GameData::cellInfoBombBomb, 0},
};

struct TrayKey {
  const char* prefix;  // the slot index follows it
  std::vector<int> GameData::*buffer;
};

constexpr TrayKey kTrayKeys[] = {
    {"game_nextBoard_", &GameData::game_nextBoard},
    {"game_nextBoardFileNum_", &GameData::game_nextBoardFileNum},
    {"game_stair_nextBoard_", &GameData::game_stair_nextBoard},
    {"game_stair_nextBoardFileNum_", &GameData::game_stair_nextBoardFileNum},
    {"game_bomb_nextBoard_", &GameData::game_bomb_nextBoard},
    {"game_bomb_nextBoardFileNum_", &GameData::game_bomb_nextBoardFileNum},
};

struct TrayMarkKey {
  const char* prefix;
  std::vector<bool> GameData::*buffer;
};

constexpr TrayMarkKey kTrayMarkKeys[] = {
    {"game_stair_nextBoard_star_", &GameData::game_stair_nextBoard_star},
    {"game_bomb_nextBoard_bomb_", &GameData::game_bomb_nextBoard_bomb},
};

constexpr int kEmptyTraySlot = -1;

// A slot's key, on the stack: the tray's keys are written after every move.
class SlotKey {
 public:
  SlotKey(const char* prefix, std::size_t slot) {
    const int length = std::snprintf(text_, sizeof text_, "%s%zu", prefix, slot);
    length_ = length < 0 ? 0 : std::min(static_cast<std::size_t>(length), sizeof text_ - 1);
  }
  operator std::string_view() const { return {text_, length_}; }  // NOLINT: used where a key is
  operator std::string() const { return std::string(text_, length_); }  // NOLINT: for the reads that take one

 private:
  char text_[64];
  std::size_t length_ = 0;
};

SlotKey slotKey(const char* prefix, std::size_t slot) { return SlotKey(prefix, slot); }

// Squares beyond the stored values, and values left empty, read as `emptyValue`; values past the 64th are
// ignored; a value that is not a number reads as 0. An empty token is no value: reading it as colour 0 would
// put a phantom block on a square of a truncated board string when the game is resumed.
Board parseBoard(const std::string& text, int emptyValue) {
  const std::vector<std::string> tokens = GameData::split(text, ",");
  Board board;
  for (std::size_t j = 0; j < board.size(); ++j) {
    const bool hasValue = j < tokens.size() && !tokens[j].empty();
    board[j] = hasValue ? blockgrid::atoiText(tokens[j]) : emptyValue;
  }
  return board;
}

// Into one buffer kept from save to save (main thread).
std::string_view formatBoard(const Board& board) {
  static std::string text;
  text.clear();
  for (const int value : board) {
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, written.ptr);
    text += ',';
  }
  return text;
}

}  // namespace

void GameData::initKey() {
  eng::SettingsStore& store = eng::SettingsStore::shared();
  game_score = loadIntDataByKey("game_score_save", 0);
  game_stair_score = loadIntDataByKey("game_stair_score", 0);
  game_bomb_score = loadIntDataByKey("game_bomb_score", 0);
  game_hasMoveSteps = store.getInt("game_hasMoveSteps", 0);
  game_stair_hasMoveSteps = store.getInt("game_stair_hasMoveSteps", 0);
  game_bomb_hasMoveSteps = store.getInt("game_bomb_hasMoveSteps", 0);

  for (const BoardKey& board : kBoardKeys)
    this->*board.buffer = parseBoard(store.getString(board.key, ""), board.emptyValue);

  const std::size_t slots = static_cast<std::size_t>(std::max(0, nextCellsNum));
  for (const TrayKey& tray : kTrayKeys) {
    std::vector<int>& buffer = this->*tray.buffer;
    buffer.clear();
    for (std::size_t i = 0; i < slots; ++i)
      buffer.push_back(store.getInt(slotKey(tray.prefix, i), kEmptyTraySlot));
  }
  for (const TrayMarkKey& tray : kTrayMarkKeys) {
    std::vector<bool>& buffer = this->*tray.buffer;
    buffer.clear();
    for (std::size_t i = 0; i < slots; ++i) buffer.push_back(store.getBool(slotKey(tray.prefix, i), false));
  }
}

void GameData::saveGameBoard() {
  eng::SettingsStore& store = eng::SettingsStore::shared();
  eng::SettingsStore::Transaction transaction(store);
  for (const BoardKey& board : kBoardKeys) store.setString(board.key, formatBoard(this->*board.buffer));
}

void GameData::saveGame_nextBoard() {
  eng::SettingsStore& store = eng::SettingsStore::shared();
  eng::SettingsStore::Transaction transaction(store);
  for (const TrayKey& tray : kTrayKeys) {
    const std::vector<int>& buffer = this->*tray.buffer;
    for (std::size_t i = 0; i < buffer.size(); ++i) store.setInt(slotKey(tray.prefix, i), buffer[i]);
  }
  for (const TrayMarkKey& tray : kTrayMarkKeys) {
    const std::vector<bool>& buffer = this->*tray.buffer;
    for (std::size_t i = 0; i < buffer.size(); ++i) store.setBool(slotKey(tray.prefix, i), buffer[i]);
  }
}
