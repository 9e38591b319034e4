// Saved games: everything stored survives a restart, one mode's save leaves the others as they were,
// a whole save can be one commit, and damaged stored boards load without harm.
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "support/StoreFixture.h"

namespace {

using Board = std::array<int, GameData::kBoardSquares>;
using SavedGameTest = StoreFixture;

// The values run in a cycle from offset to offset + modulo - 1. For example (3, 8, -1) starts -1,
// 2, 5, 0, because square 3 gives 9 % 8 - 1 = 0. The same arguments give the same board, so the
// checks rebuild the expected board instead of keeping a copy.
Board patternBoard(int seed, int modulo, int offset) {
  Board board;
  for (int j = 0; j < GameData::kBoardSquares; ++j) board[j] = (j * seed) % modulo + offset;
  return board;
}

// A distinct game in every mode, written the way the board saves one.
void saveGamesOfAllModes(GameData& gd) {
  // The three seeds 3, 5 and 7 make the boards differ from square 1 on (2, 4 and 6), so a board
  // stored under another mode's key shows up.
  gd.cellInfo = patternBoard(3, 8, -1);
  gd.cellInfoStair = patternBoard(5, 8, -1);
  gd.cellInfoBomb = patternBoard(7, 8, -1);
  gd.cellInfoStairStar = patternBoard(1, 2, 0);
  gd.cellInfoBombBomb = patternBoard(3, 3, 0);
  // The slot holding -1 is the second here, the first in the stair tray and the third in the bomb
  // tray, so swapped modes or shifted slot indexes can't go unnoticed. The file number is -1 in
  // the same slot as its piece.
  gd.game_nextBoard = {4, -1, 47};
  gd.game_nextBoardFileNum = {2, -1, 7};
  gd.game_stair_nextBoard = {-1, 20, 33};
  gd.game_stair_nextBoardFileNum = {-1, 1, 5};
  gd.game_stair_nextBoard_star = {false, true, false};
  gd.game_bomb_nextBoard = {0, 1, -1};
  gd.game_bomb_nextBoardFileNum = {3, 6, -1};
  gd.game_bomb_nextBoard_bomb = {true, false, false};
  gd.setGame_score(1234);
  gd.setGame_stair_score(56);
  gd.setGame_bomb_score(30001);
  gd.setGame_hasMoveSteps(17);
  gd.setGame_stair_hasMoveSteps(8);
  gd.setGame_bomb_hasMoveSteps(99);
  gd.setIsNeedTipLoadGameInfo(true);
  gd.setIsNeedTipLoadStairGameInfo(true);
  gd.setIsNeedTipLoadBombGameInfo(true);
  // Assigning the public arrays and vectors above changes memory only. These two calls bring them
  // to the store, so a game set up without them would be lost at the restart.
  gd.saveGameBoard();
  gd.saveGame_nextBoard();
}

// Repeats the literals of saveGamesOfAllModes, so a value changed in one must be changed in the
// other.
void expectGamesOfAllModes(const GameData& gd) {
  EXPECT_EQ(gd.cellInfo, patternBoard(3, 8, -1));
  EXPECT_EQ(gd.cellInfoStair, patternBoard(5, 8, -1));
  EXPECT_EQ(gd.cellInfoBomb, patternBoard(7, 8, -1));
  EXPECT_EQ(gd.cellInfoStairStar, patternBoard(1, 2, 0));
  EXPECT_EQ(gd.cellInfoBombBomb, patternBoard(3, 3, 0));
  // The parentheses around the vector are needed: without them the preprocessor would split the
  // macro's arguments at the commas inside the braces.
  EXPECT_EQ(gd.game_nextBoard, (std::vector<int>{4, -1, 47}));
  EXPECT_EQ(gd.game_nextBoardFileNum, (std::vector<int>{2, -1, 7}));
  EXPECT_EQ(gd.game_stair_nextBoard, (std::vector<int>{-1, 20, 33}));
  EXPECT_EQ(gd.game_stair_nextBoardFileNum, (std::vector<int>{-1, 1, 5}));
  EXPECT_EQ(gd.game_stair_nextBoard_star, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(gd.game_bomb_nextBoard, (std::vector<int>{0, 1, -1}));
  EXPECT_EQ(gd.game_bomb_nextBoardFileNum, (std::vector<int>{3, 6, -1}));
  EXPECT_EQ(gd.game_bomb_nextBoard_bomb, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(gd.getGame_score(), 1234);
  EXPECT_EQ(gd.getGame_stair_score(), 56);
  EXPECT_EQ(gd.getGame_bomb_score(), 30001);
  EXPECT_EQ(gd.getGame_hasMoveSteps(), 17);
  EXPECT_EQ(gd.getGame_stair_hasMoveSteps(), 8);
  EXPECT_EQ(gd.getGame_bomb_hasMoveSteps(), 99);
  EXPECT_TRUE(gd.getIsNeedTipLoadGameInfo());
  EXPECT_TRUE(gd.getIsNeedTipLoadStairGameInfo());
  EXPECT_TRUE(gd.getIsNeedTipLoadBombGameInfo());
}

TEST_F(SavedGameTest, EveryStoredValueSurvivesARestart) {
  GameData& gd = gameData();
  saveGamesOfAllModes(gd);
  gd.setBestScoreClassicNum(2500);
  gd.setBestScoreSurvivalNum(1800);
  gd.setBestScoreBombNum(900);
  gd.shakeOff();
  gd.setNeedShowGuide(false);
  gd.setNeedShowSurvivalGuide(false);
  gd.setNeedShowVideoCellGuide(false);
  gd.setNeedShowBombGuide(false);
  gd.setLastDate("2024-3-7");
  gd.setPlayCount(12);
  gd.setAutoRateCountToday(2);
  gd.setAutoRateCount(7);
  gd.setRateGame(true);
  gd.setClassicRewardVideo(true);
  gd.setSurvivalRewardVideo(true);
  gd.setBombRewardVideo(true);
  // The reward count is kept for the mode that is current when it is set. Each mode gets its own
  // value, 3 + mode, because with one shared count the last write would come back for all three.
  for (const GAMEMODE mode : {GAMEMODE_CLASSIC, GAMEMODE_SURVIVAL, GAMEMODE_BOMB}) {
    gd.setGameMode(mode);
    gd.setRewardBlocksCount(3 + mode);
  }
  gd.setSurvivalStarCount(5);
  gd.setInContinueBombState(true);
  // These four are moved away from their starting values 1, true, true and 0, so that the checks
  // at the end can tell a fresh start from a value carried over.
  gd.setGuideStep(4);
  gd.setIsFirstIn(false);
  gd.setIsStartNewGame(false);
  gd.setCurScoreNum(777);

  restart();
  // Asks for the game data again; gd belongs to the run before the restart and is not used past
  // it.
  const GameData& back = gameData();
  expectGamesOfAllModes(back);
  EXPECT_EQ(back.getBestScoreClassicNum(), 2500);
  EXPECT_EQ(back.getBestScoreSurvivalNum(), 1800);
  EXPECT_EQ(back.getBestScoreBombNum(), 900);
  EXPECT_FALSE(back.getIsShakeOn());
  EXPECT_FALSE(back.getNeedShowGuide());
  EXPECT_EQ(back.getLastDate(), "2024-3-7");
  EXPECT_EQ(back.getPlayCount(), 12);
  EXPECT_EQ(back.getAutoRateCountToday(), 2);
  EXPECT_EQ(back.getAutoRateCount(), 7);
  EXPECT_TRUE(back.getRateGame());
  EXPECT_TRUE(back.getClassicRewardVideo());
  EXPECT_TRUE(back.getSurvivalRewardVideo());
  EXPECT_TRUE(back.getBombRewardVideo());
  EXPECT_EQ(back.getSurvivalStarCount(), 5);
  EXPECT_TRUE(back.getInContinueBombState());
  // The default is the opposite of the value saved, so a key that was never written fails too.
  EXPECT_FALSE(store().getBool("needShowSurvivalGuide", true));
  EXPECT_FALSE(store().getBool("needShowVideoCellGuide", true));
  EXPECT_FALSE(store().getBool("needShowBombGuide", true));
  // The mode has to be switched to read each count, which the const reference back does not allow.
  GameData& modes = gameData();
  for (const GAMEMODE mode : {GAMEMODE_CLASSIC, GAMEMODE_SURVIVAL, GAMEMODE_BOMB}) {
    modes.setGameMode(mode);
    EXPECT_EQ(modes.getRewardBlocksCount(), 3 + mode) << mode;
  }
  // What lives only for the run starts over.
  modes.setGameMode(GAMEMODE_CLASSIC);
  EXPECT_EQ(back.getGuideStep(), 1);
  EXPECT_TRUE(back.getIsFirstIn());
  EXPECT_TRUE(back.getIsStartNewGame());
  EXPECT_EQ(back.getCurScoreNum(), 0);
}

TEST_F(SavedGameTest, SavingOneModeLeavesTheOthersUnchanged) {
  saveGamesOfAllModes(gameData());
  restart();
  const char* otherKeys[] = {"cellInfoStair", "cellInfoBomb", "cellInfoStairStar", "cellInfoBombBomb"};
  std::vector<std::string> before;
  // The raw text is kept, so even a rewrite that loads as the same board counts as a change. The
  // later read defaults to "" instead of "<absent>", so a key missing both times fails rather than
  // comparing equal.
  for (const char* key : otherKeys) before.push_back(store().getString(key, "<absent>"));

  // A classic game saved with score 0: an empty board, the waiting flag cleared.
  GameData& gd = gameData();
  gd.cellInfo.fill(-1);
  gd.game_nextBoard = {-1, -1, 5};
  gd.game_nextBoardFileNum = {-1, -1, 2};
  gd.setGame_score(0);
  gd.setIsNeedTipLoadGameInfo(false);
  gd.saveGameBoard();
  gd.saveGame_nextBoard();

  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(store().getString(otherKeys[i], ""), before[i]) << otherKeys[i];
  // Without this second restart the checks would only see values still in memory, not what the
  // classic save left in the store.
  restart();
  const GameData& back = gameData();
  Board empty;
  empty.fill(-1);
  EXPECT_EQ(back.cellInfo, empty);
  EXPECT_EQ(back.game_nextBoard, (std::vector<int>{-1, -1, 5}));
  EXPECT_EQ(back.getGame_score(), 0);
  EXPECT_FALSE(back.getIsNeedTipLoadGameInfo());
  EXPECT_EQ(back.cellInfoStair, patternBoard(5, 8, -1));
  EXPECT_EQ(back.cellInfoBombBomb, patternBoard(3, 3, 0));
  EXPECT_EQ(back.game_stair_nextBoard, (std::vector<int>{-1, 20, 33}));
  EXPECT_EQ(back.game_stair_nextBoard_star, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(back.game_bomb_nextBoardFileNum, (std::vector<int>{3, 6, -1}));
  EXPECT_EQ(back.getGame_stair_score(), 56);
  EXPECT_EQ(back.getGame_bomb_hasMoveSteps(), 99);
  EXPECT_TRUE(back.getIsNeedTipLoadStairGameInfo());
  EXPECT_TRUE(back.getIsNeedTipLoadBombGameInfo());
}

// The board wraps a whole save in one transaction; until it ends, nothing of it may reach the file.
TEST_F(SavedGameTest, AWholeSaveCanBeOneCommit) {
  GameData& gd = gameData();
  const std::filesystem::path file = store().file();
  {
    // The transaction ends at the closing brace. The observer inside is declared later and so
    // destroyed first, which means it is closed before the commit takes place.
    eng::SettingsStore::Transaction save(store());
    saveGamesOfAllModes(gd);
    eng::SettingsStore observer(file);
    // The checks after this one expect missing keys, and a store not backed by the file would meet
    // them without proving anything.
    ASSERT_TRUE(observer.isPersistent());
    EXPECT_FALSE(observer.contains("cellInfo"));
    EXPECT_FALSE(observer.contains("game_bomb_nextBoard_bomb_0"));
    EXPECT_FALSE(observer.contains("game_score_save"));
  }
  eng::SettingsStore observer(file);
  EXPECT_EQ(observer.getString("cellInfoStair", ""), store().getString("cellInfoStair", "<absent>"));
  EXPECT_TRUE(observer.getBool("game_bomb_nextBoard_bomb_0", false));
  // Fixes the form in which the score 1234 lies in the file. A save and load alone would still
  // agree if both changed to another form, while games already stored would no longer read.
  EXPECT_EQ(observer.getString("game_score_save", ""), "MTIzNA==");
}

struct DamagedBoard {
  const char* what;
  std::string text;
  std::vector<int> leading;  // the first squares; the rest read as the empty value
  int emptyValue;
};

// The last entry gets a comma too: values(3, "2") gives "2,2,2,".
std::string values(int count, const std::string& entry) {
  std::string text;
  for (int i = 0; i < count; ++i) text += entry + ",";
  return text;
}

// Each comma ends one square. A field's leading number counts, with a space or plus sign before it
// accepted; text without one reads as 0, but a field of no characters reads as the empty value. So
// "x,5,?7," gives 0, 5, 0 while "1,,2," gives 1, -1, 2. Numbers beyond the range of int stop at
// its limits, and of 70 entries the last six are dropped.
TEST_F(SavedGameTest, DamagedBoardStringsLoadWithoutHarm) {
  const DamagedBoard cases[] = {
      {"empty", "", {}, -1},
      {"short", "1,2,3,", {1, 2, 3}, -1},
      {"no trailing comma", "4,5", {4, 5}, -1},
      {"not numbers", "x,5,?7,", {0, 5, 0}, -1},
      {"leading digits", "6abc, 2,+3,", {6, 2, 3}, -1},
      {"value left empty", "1,,2,", {1, -1, 2}, -1},
      {"huge", "99999999999999,-99999999999999,", {INT_MAX, INT_MIN}, -1},
      {"no separators at all", std::string(5000, '7'), {INT_MAX}, -1},
      {"long", values(70, "2"), std::vector<int>(64, 2), -1},
      {"only commas", std::string(100, ','), {}, -1},
      {"mark, short", "1,0,1,", {1, 0, 1}, 0},
      {"mark, empty", "", {}, 0},
  };
  for (const DamagedBoard& c : cases) {
    // The empty value also picks the board: 0 stands for a board of marks, -1 for a board of
    // colours.
    const char* key = c.emptyValue == 0 ? "cellInfoBombBomb" : "cellInfoStair";
    store().setString(key, c.text);
    // The string is only parsed when the game data loads, so every case needs its own restart, and
    // the board is fetched after it.
    restart();
    const Board& board = c.emptyValue == 0 ? gameData().cellInfoBombBomb : gameData().cellInfoStair;
    for (int j = 0; j < GameData::kBoardSquares; ++j) {
      // For "4,5" squares 0 and 1 must read 4 and 5, and every later square -1.
      const int expected = j < static_cast<int>(c.leading.size()) ? c.leading[j] : c.emptyValue;
      EXPECT_EQ(board[j], expected) << c.what << ", square " << j;
    }
  }
}

// Each bad entry falls back alone, to -1 for a piece, false for a star and 0 for a score. The
// stair score next to them still loads as 1234, so one damaged key must not discard the rest.
TEST_F(SavedGameTest, DamagedTrayAndScoreReadAsAnEmptyGame) {
  store().setString("game_nextBoard_0", "abc");  // a text where a number belongs
  store().setString("game_stair_nextBoard_star_1", "yes");
  store().setInt("game_score_save", 1234);  // a number where the wrapped text belongs
  store().setString("game_bomb_score", "@@@@");
  store().setString("game_stair_score", "MTIzNA");  // unpadded still reads
  restart();
  const GameData& gd = gameData();
  EXPECT_EQ(gd.game_nextBoard[0], -1);
  EXPECT_FALSE(gd.game_stair_nextBoard_star[1]);
  EXPECT_EQ(gd.getGame_score(), 0);
  EXPECT_EQ(gd.getGame_bomb_score(), 0);
  EXPECT_EQ(gd.getGame_stair_score(), 1234);
}

}  // namespace
