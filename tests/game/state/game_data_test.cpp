// GameData: first-run values, the exact stored keys, counter caps, mode-gated tutorial flags, the piece
// ceiling and split.
#include <climits>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "support/StoreFixture.h"

namespace {

using GameDataTest = StoreFixture;

// Joins copies of an entry that brings its own comma, because saved boards end with one:
// repeated("0,", 3) gives "0,0,0,". A count of 0 gives an empty text.
std::string repeated(const std::string& entry, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += entry;
  return text;
}

// Reads the getters before anything has been saved, so each value here is the fallback a new
// player starts with.
TEST_F(GameDataTest, FirstRunDefaults) {
  GameData& gd = gameData();
  EXPECT_EQ(gd.getGuideStep(), 1);
  EXPECT_EQ(gd.getSurvivalGuideStep(), 1);
  EXPECT_EQ(gd.getBombGuideStep(), 1);
  EXPECT_EQ(gd.getNextCellsNum(), 3);
  EXPECT_EQ(gd.getCurScoreNum(), 0);
  EXPECT_EQ(gd.getBestScoreClassicNum(), 0);
  EXPECT_EQ(gd.getBestScoreSurvivalNum(), 0);
  EXPECT_EQ(gd.getBestScoreBombNum(), 0);
  EXPECT_TRUE(gd.getIsFirstIn());
  EXPECT_TRUE(gd.getIsStartNewGame());
  EXPECT_FALSE(gd.getIsNeedTipLoadGameInfo());
  EXPECT_FALSE(gd.getIsNeedTipLoadStairGameInfo());
  EXPECT_FALSE(gd.getIsNeedTipLoadBombGameInfo());
  EXPECT_EQ(gd.getGameMode(), GAMEMODE_CLASSIC);
  // 19 is the ceiling for a score of 0; MaxCellKindFollowsScoreAndMode shows how it rises.
  EXPECT_EQ(gd.getMaxCellKind(), 19);
  EXPECT_TRUE(gd.getIsShakeOn());
  EXPECT_EQ(gd.getLastDate(), "");
  EXPECT_EQ(gd.getPlayCount(), 0);
  EXPECT_EQ(gd.getAutoRateCountToday(), 0);
  EXPECT_EQ(gd.getAutoRateCount(), 0);
  EXPECT_FALSE(gd.getRateGame());
  EXPECT_FALSE(gd.getClassicRewardVideo());
  EXPECT_FALSE(gd.getSurvivalRewardVideo());
  EXPECT_FALSE(gd.getBombRewardVideo());
  EXPECT_EQ(gd.getRewardBlocksCount(), 0);
  EXPECT_EQ(gd.getSurvivalStarCount(), 0);
  EXPECT_FALSE(gd.getInContinueBombState());
  // Readable here only because the mode is still classic. Tutorial flags read false outside their
  // own mode, so the mode is switched before the others are checked.
  EXPECT_TRUE(gd.getNeedShowGuide());
  gd.setGameMode(GAMEMODE_SURVIVAL);
  EXPECT_TRUE(gd.getNeedShowSurvivalGuide());
  EXPECT_TRUE(gd.getNeedShowVideoCellGuide());
  gd.setGameMode(GAMEMODE_BOMB);
  EXPECT_TRUE(gd.getNeedShowBombGuide());
}

// An empty square or tray slot is -1, since 0 could be a real entry, while the star and bomb marks
// use 0 for none.
TEST_F(GameDataTest, FirstRunHasNoSavedGame) {
  GameData& gd = gameData();
  EXPECT_EQ(gd.getGame_score(), 0);
  EXPECT_EQ(gd.getGame_stair_score(), 0);
  EXPECT_EQ(gd.getGame_bomb_score(), 0);
  EXPECT_EQ(gd.getGame_hasMoveSteps(), 0);
  EXPECT_EQ(gd.getGame_stair_hasMoveSteps(), 0);
  EXPECT_EQ(gd.getGame_bomb_hasMoveSteps(), 0);
  for (int j = 0; j < GameData::kBoardSquares; ++j) {
    EXPECT_EQ(gd.cellInfo[j], -1) << j;
    EXPECT_EQ(gd.cellInfoStair[j], -1) << j;
    EXPECT_EQ(gd.cellInfoBomb[j], -1) << j;
    EXPECT_EQ(gd.cellInfoStairStar[j], 0) << j;
    EXPECT_EQ(gd.cellInfoBombBomb[j], 0) << j;
  }
  // Comparing whole vectors also checks that each tray has exactly three slots.
  const std::vector<int> emptyTray(3, -1);
  EXPECT_EQ(gd.game_nextBoard, emptyTray);
  EXPECT_EQ(gd.game_nextBoardFileNum, emptyTray);
  EXPECT_EQ(gd.game_stair_nextBoard, emptyTray);
  EXPECT_EQ(gd.game_stair_nextBoardFileNum, emptyTray);
  EXPECT_EQ(gd.game_bomb_nextBoard, emptyTray);
  EXPECT_EQ(gd.game_bomb_nextBoardFileNum, emptyTray);
  EXPECT_EQ(gd.game_stair_nextBoard_star, std::vector<bool>(3, false));
  EXPECT_EQ(gd.game_bomb_nextBoard_bomb, std::vector<bool>(3, false));
}

using Stored = std::variant<bool, int, std::string>;

// One row of the key table: an action on GameData, and the key and value it must leave in the
// store. The keys are what existing saves are found by, so changing one in GameData would lose the
// players' stored values.
struct KeyCase {
  const char* what;
  std::function<void(GameData&)> write;
  const char* key;
  // The type held here selects the store getter used for the check. Texts are wrapped in
  // std::string because under the original C++17 rules a bare literal would turn into a bool.
  Stored expected;
};

// Each read passes a fallback that differs from the expected value, so a getter that falls back
// cannot pass by luck.
void expectStored(eng::SettingsStore& store, const KeyCase& c) {
  // A failed ASSERT leaves only this helper, so the loop that calls it goes on with the next case.
  ASSERT_TRUE(store.contains(c.key)) << c.what << " wrote nothing under \"" << c.key << "\"";
  if (const bool* flag = std::get_if<bool>(&c.expected)) {
    EXPECT_EQ(store.getBool(c.key, !*flag), *flag) << c.what;
  } else if (const int* number = std::get_if<int>(&c.expected)) {
    // The fallback is one more than the expected number, so an expected INT_MAX would overflow
    // here; the largest in the table is 47.
    EXPECT_EQ(store.getInt(c.key, *number + 1), *number) << c.what;
  } else {
    EXPECT_EQ(store.getString(c.key, "<absent>"), std::get<std::string>(c.expected)) << c.what;
  }
}

// Goes through the writers one by one and checks the stored entry itself, not the getter. A getter
// and setter that share a wrong key would still agree with each other.
TEST_F(GameDataTest, SettersWriteTheExactKeys) {
  // One filled square and 63 empty ones make the 64 entries of a board, in index order.
  const std::string board3 = "3," + repeated("-1,", 63);
  // Five zeros, the mark and 58 zeros again make 64 entries, with the mark at index 5. A mark away
  // from the edge would expose a shifted index.
  const std::string mark5 = repeated("0,", 5) + "1," + repeated("0,", 58);
  const KeyCase cases[] = {
      {"setBestScoreClassicNum", [](GameData& g) { g.setBestScoreClassicNum(11); }, "bestScoreNum", 11},
      {"setBestScoreSurvivalNum", [](GameData& g) { g.setBestScoreSurvivalNum(12); }, "bestScoreStairNum",
       12},
      {"setBestScoreBombNum", [](GameData& g) { g.setBestScoreBombNum(13); }, "bestScoreBombNum", 13},
      {"shakeOff", [](GameData& g) { g.shakeOff(); }, "isShakeOn", false},
      {"setNeedShowGuide", [](GameData& g) { g.setNeedShowGuide(false); }, "needShowGuide", false},
      {"setNeedShowSurvivalGuide", [](GameData& g) { g.setNeedShowSurvivalGuide(false); },
       "needShowSurvivalGuide", false},
      {"setNeedShowVideoCellGuide", [](GameData& g) { g.setNeedShowVideoCellGuide(false); },
       "needShowVideoCellGuide", false},
      {"setNeedShowBombGuide", [](GameData& g) { g.setNeedShowBombGuide(false); }, "needShowBombGuide",
       false},
      {"setLastDate", [](GameData& g) { g.setLastDate("2024-3-7"); }, "lastDate", std::string("2024-3-7")},
      {"setPlayCount", [](GameData& g) { g.setPlayCount(5); }, "playCount", 5},
      {"setRateGame", [](GameData& g) { g.setRateGame(true); }, "rateGame", true},
      {"setAutoRateCountToday", [](GameData& g) { g.setAutoRateCountToday(2); }, "autoRateCountToday", 2},
      {"setAutoRateCount", [](GameData& g) { g.setAutoRateCount(4); }, "autoRateCount", 4},
      {"setClassicRewardVideo", [](GameData& g) { g.setClassicRewardVideo(true); }, "classicRewardVideo",
       true},
      {"setSurvivalRewardVideo", [](GameData& g) { g.setSurvivalRewardVideo(true); }, "survivalRewardVideo",
       true},
      {"setBombRewardVideo", [](GameData& g) { g.setBombRewardVideo(true); }, "bombRewardVideo", true},
      {"setRewardBlocksCount in classic",
       [](GameData& g) {
         // The mode must be set first because this one setter picks its key by mode. The next two
         // cases write through the same call and land under other keys.
         g.setGameMode(GAMEMODE_CLASSIC);
         g.setRewardBlocksCount(3);
       },
       "classicRewardBlocksCount", 3},
      {"setRewardBlocksCount in survival",
       [](GameData& g) {
         g.setGameMode(GAMEMODE_SURVIVAL);
         g.setRewardBlocksCount(4);
       },
       "survivalRewardBlocksCount", 4},
      {"setRewardBlocksCount in bomb",
       [](GameData& g) {
         g.setGameMode(GAMEMODE_BOMB);
         g.setRewardBlocksCount(5);
       },
       "bombRewardBlocksCount", 5},
      {"setSurvivalStarCount", [](GameData& g) { g.setSurvivalStarCount(4); }, "survivalStarCount", 4},
      {"setInContinueBombState", [](GameData& g) { g.setInContinueBombState(true); }, "inContinueBombState",
       true},
      {"setIsNeedTipLoadGameInfo", [](GameData& g) { g.setIsNeedTipLoadGameInfo(true); },
       "isNeedTipLoadGameInfo", true},
      {"setIsNeedTipLoadStairGameInfo", [](GameData& g) { g.setIsNeedTipLoadStairGameInfo(true); },
       "isNeedTipLoadStairGameInfo", true},
      {"setIsNeedTipLoadBombGameInfo", [](GameData& g) { g.setIsNeedTipLoadBombGameInfo(true); },
       "isNeedTipLoadBombGameInfo", true},
      {"setGame_score", [](GameData& g) { g.setGame_score(1234); }, "game_score_save",
       std::string("MTIzNA==")},
      {"setGame_stair_score", [](GameData& g) { g.setGame_stair_score(7); }, "game_stair_score",
       std::string("Nw==")},
      {"setGame_bomb_score", [](GameData& g) { g.setGame_bomb_score(42); }, "game_bomb_score",
       std::string("NDI=")},
      {"setGame_hasMoveSteps", [](GameData& g) { g.setGame_hasMoveSteps(9); }, "game_hasMoveSteps", 9},
      {"setGame_stair_hasMoveSteps", [](GameData& g) { g.setGame_stair_hasMoveSteps(8); },
       "game_stair_hasMoveSteps", 8},
      {"setGame_bomb_hasMoveSteps", [](GameData& g) { g.setGame_bomb_hasMoveSteps(6); },
       "game_bomb_hasMoveSteps", 6},
      {"saveGameBoard, cellInfo",
       [](GameData& g) {
         // Only square 0 is changed; the others keep the -1 of an empty board, which gives the
         // expected text.
         g.cellInfo[0] = 3;
         g.saveGameBoard();
       },
       "cellInfo", board3},
      {"saveGameBoard, cellInfoStair",
       [](GameData& g) {
         // No mode is set in the board cases, and the stair and bomb boards are still written: one
         // saveGameBoard() call stores the boards of all modes.
         g.cellInfoStair[0] = 3;
         g.saveGameBoard();
       },
       "cellInfoStair", board3},
      {"saveGameBoard, cellInfoBomb",
       [](GameData& g) {
         g.cellInfoBomb[0] = 3;
         g.saveGameBoard();
       },
       "cellInfoBomb", board3},
      {"saveGameBoard, cellInfoStairStar",
       [](GameData& g) {
         // The marks live in arrays of their own beside the colours, so they are saved under
         // separate keys.
         g.cellInfoStairStar[5] = 1;
         g.saveGameBoard();
       },
       "cellInfoStairStar", mark5},
      {"saveGameBoard, cellInfoBombBomb",
       [](GameData& g) {
         g.cellInfoBombBomb[5] = 1;
         g.saveGameBoard();
       },
       "cellInfoBombBomb", mark5},
      {"saveGame_nextBoard, kind",
       [](GameData& g) {
         // The slot index becomes the end of the key, so slot 2 is stored under a key ending in
         // _2. Tray slots are single numbers in the store, unlike the boards, which are one text
         // each.
         g.game_nextBoard[2] = 17;
         g.saveGame_nextBoard();
       },
       "game_nextBoard_2", 17},
      {"saveGame_nextBoard, colour",
       [](GameData& g) {
         g.game_nextBoardFileNum[0] = 4;
         g.saveGame_nextBoard();
       },
       "game_nextBoardFileNum_0", 4},
      {"saveGame_nextBoard, stair kind",
       [](GameData& g) {
         g.game_stair_nextBoard[1] = 30;
         g.saveGame_nextBoard();
       },
       "game_stair_nextBoard_1", 30},
      {"saveGame_nextBoard, stair colour",
       [](GameData& g) {
         g.game_stair_nextBoardFileNum[2] = 7;
         g.saveGame_nextBoard();
       },
       "game_stair_nextBoardFileNum_2", 7},
      {"saveGame_nextBoard, stair star",
       [](GameData& g) {
         // Star and bomb flags of the tray are stored as booleans, whereas the marks on the board
         // are 0 or 1 inside a text.
         g.game_stair_nextBoard_star[1] = true;
         g.saveGame_nextBoard();
       },
       "game_stair_nextBoard_star_1", true},
      {"saveGame_nextBoard, bomb kind",
       [](GameData& g) {
         g.game_bomb_nextBoard[0] = 47;
         g.saveGame_nextBoard();
       },
       "game_bomb_nextBoard_0", 47},
      {"saveGame_nextBoard, bomb colour",
       [](GameData& g) {
         g.game_bomb_nextBoardFileNum[1] = 1;
         g.saveGame_nextBoard();
       },
       "game_bomb_nextBoardFileNum_1", 1},
      {"saveGame_nextBoard, bomb bomb",
       [](GameData& g) {
         g.game_bomb_nextBoard_bomb[2] = true;
         g.saveGame_nextBoard();
       },
       "game_bomb_nextBoard_bomb_2", true},
      {"saveGame_nextBoard, an empty slot", [](GameData& g) { g.saveGame_nextBoard(); },
       "game_bomb_nextBoard_1", -1},
  };
  for (const KeyCase& c : cases) {
    // restart() makes GameData read the store again but keeps what is stored, as the last test
    // relies on, so values of earlier cases are still there. The empty-slot case at the end of the
    // table works because no case before it fills slot 1 of the bomb tray's kinds.
    restart();
    c.write(gameData());
    expectStored(store(), c);
  }
}

// The counterpart to the key table: a setter must also change the value in memory, so that the
// getter is right without a restart.
TEST_F(GameDataTest, SetterKeepsTheValueInItsField) {
  GameData& gd = gameData();
  gd.setBestScoreSurvivalNum(321);
  gd.setGame_bomb_score(55);
  gd.setIsNeedTipLoadStairGameInfo(true);
  gd.shakeOff();
  EXPECT_EQ(gd.getBestScoreSurvivalNum(), 321);
  EXPECT_EQ(gd.getGame_bomb_score(), 55);
  EXPECT_TRUE(gd.getIsNeedTipLoadStairGameInfo());
  EXPECT_FALSE(gd.getIsShakeOn());
  gd.shakeOn();
  EXPECT_TRUE(gd.getIsShakeOn());
  // The fallback is false, so true can only come from the store.
  EXPECT_TRUE(store().getBool("isShakeOn", false));
}

// Values above 30001 are ignored, not cut down to the limit. After 5, setting 30002 leaves 5,
// while 30001 is accepted.
TEST_F(GameDataTest, RatingCountersStopAtTheCap) {
  struct Counter {
    const char* key;
    // Pointers to the setter and getter let the three counters run through the same steps.
    void (GameData::*set)(int);
    int (GameData::*get)() const;
  } counters[] = {
      {"playCount", &GameData::setPlayCount, &GameData::getPlayCount},
      {"autoRateCountToday", &GameData::setAutoRateCountToday, &GameData::getAutoRateCountToday},
      {"autoRateCount", &GameData::setAutoRateCount, &GameData::getAutoRateCount},
  };
  GameData& gd = gameData();
  for (const Counter& c : counters) {
    (gd.*c.set)(5);
    (gd.*c.set)(30002);
    EXPECT_EQ((gd.*c.get)(), 5) << c.key;
    (gd.*c.set)(30001);
    EXPECT_EQ((gd.*c.get)(), 30001) << c.key;
    (gd.*c.set)(INT_MAX);
    // Checks the store as well, so a refused value must not reach the file even though the field
    // keeps the old one.
    EXPECT_EQ(store().getInt(c.key, 0), 30001) << c.key;
    (gd.*c.set)(0);
    // The limit does not lock a counter: one that stands at 30001 can still be set back to 0.
    EXPECT_EQ((gd.*c.get)(), 0) << c.key;
  }
}

// Nothing has been switched off here, so every flag is still true underneath and only the mode
// decides what the getter returns.
TEST_F(GameDataTest, TutorialFlagsReadFalseOutsideTheirMode) {
  struct Gate {
    GAMEMODE mode;
    // Survival is the one mode that opens two flags, its own guide and the video cell guide.
    bool classic, survival, videoCell, bomb;
  } gates[] = {
      {GAMEMODE_CLASSIC, true, false, false, false},
      {GAMEMODE_SURVIVAL, false, true, true, false},
      {GAMEMODE_BOMB, false, false, false, true},
  };
  GameData& gd = gameData();
  for (const Gate& g : gates) {
    gd.setGameMode(g.mode);
    EXPECT_EQ(gd.getNeedShowGuide(), g.classic) << g.mode;
    EXPECT_EQ(gd.getNeedShowSurvivalGuide(), g.survival) << g.mode;
    EXPECT_EQ(gd.getNeedShowVideoCellGuide(), g.videoCell) << g.mode;
    EXPECT_EQ(gd.getNeedShowBombGuide(), g.bomb) << g.mode;
  }
}

// The gate is on reading only. Flags are cleared here from a mode that is not theirs, and the
// change must still be there later.
TEST_F(GameDataTest, TutorialSettersWriteInAnyMode) {
  GameData& gd = gameData();
  gd.setGameMode(GAMEMODE_CLASSIC);
  gd.setNeedShowSurvivalGuide(false);
  gd.setNeedShowBombGuide(false);
  gd.setGameMode(GAMEMODE_BOMB);
  gd.setNeedShowGuide(false);
  gd.setNeedShowVideoCellGuide(false);
  // Read in bomb mode on purpose: in another mode the getter returns false anyway and would prove
  // nothing. The checks below switch modes for the same reason.
  EXPECT_FALSE(gd.getNeedShowBombGuide());
  gd.setGameMode(GAMEMODE_SURVIVAL);
  EXPECT_FALSE(gd.getNeedShowSurvivalGuide());
  EXPECT_FALSE(gd.getNeedShowVideoCellGuide());
  gd.setGameMode(GAMEMODE_CLASSIC);
  EXPECT_FALSE(gd.getNeedShowGuide());
}

// The ceiling starts at 19, becomes 21 at the first threshold and gains 2 for each further 200
// points, up to 35. Classic starts at 1000, so 2399 is six full steps on and gives 21 + 12 = 33,
// and 2400 gives 35. Survival and bomb start at 800, so 2200 already gives 35. Negative scores
// stay at 19, and INT_MAX must stop at 35.
TEST_F(GameDataTest, MaxCellKindFollowsScoreAndMode) {
  struct Ceiling {
    GAMEMODE mode;
    int score;
    int kind;
  } cases[] = {
      {GAMEMODE_CLASSIC, 0, 19},        {GAMEMODE_CLASSIC, 999, 19},   {GAMEMODE_CLASSIC, 1000, 21},
      {GAMEMODE_CLASSIC, 1199, 21},     {GAMEMODE_CLASSIC, 1200, 23},  {GAMEMODE_CLASSIC, 2399, 33},
      {GAMEMODE_CLASSIC, 2400, 35},     {GAMEMODE_CLASSIC, 9999, 35},  {GAMEMODE_SURVIVAL, 799, 19},
      {GAMEMODE_SURVIVAL, 800, 21},     {GAMEMODE_SURVIVAL, 2200, 35}, {GAMEMODE_BOMB, 799, 19},
      {GAMEMODE_BOMB, 1000, 23},        {GAMEMODE_CLASSIC, -5, 19},    {GAMEMODE_CLASSIC, INT_MIN, 19},
      {GAMEMODE_SURVIVAL, INT_MAX, 35},
  };
  GameData& gd = gameData();
  for (const Ceiling& c : cases) {
    gd.setGameMode(c.mode);
    // The ceiling depends on the current score and not on the best one, so the score is set before
    // each read.
    gd.setCurScoreNum(c.score);
    gd.setMaxCellKind(40);  // only the next call's own result counts
    EXPECT_EQ(gd.getMaxCellKind(), c.kind) << "mode " << c.mode << " score " << c.score;
  }
}

// The result has one token more than there are delimiters, so empty tokens are kept at the start,
// in the middle and at the end. An empty text gives one empty token, and "a--b--" shows that a
// delimiter of two characters is matched as a whole. An empty delimiter is found at every
// position, so a search for it would never move forward; the text comes back whole instead.
TEST(GameDataSplit, TokensBetweenDelimiters) {
  struct SplitCase {
    std::string text;
    std::string delimiter;
    std::vector<std::string> tokens;
  } cases[] = {
      {"2024-3-7", "-", {"2024", "3", "7"}},
      {"", ",", {""}},
      {"a", ",", {"a"}},
      {"a,", ",", {"a", ""}},
      {",", ",", {"", ""}},
      {"a,,b", ",", {"a", "", "b"}},
      {",a", ",", {"", "a"}},
      {"a--b--", "--", {"a", "b", ""}},
      {"a-b", "", {"a-b"}},  // never asked for; must not loop
  };
  for (const SplitCase& c : cases)
    EXPECT_EQ(GameData::split(c.text, c.delimiter), c.tokens) << '"' << c.text << '"';
}

}  // namespace

// Another copy of the game (or an older one, restored) that ends with a lower score must not lower the
// best score in the file.
TEST_F(GameDataTest, AStoredBestScoreIsNeverLowered) {
  // Classic goes from 491 down to 329 and must stay at 491; survival goes from 50 up to 60 and
  // must follow. The pair shows that only lower values are refused.
  gameData().setBestScoreClassicNum(491);
  gameData().setBestScoreSurvivalNum(50);
  gameData().setBestScoreClassicNum(329);
  gameData().setBestScoreSurvivalNum(60);
  // Makes the checks read what was stored and not what the earlier object still had in memory.
  restart();
  EXPECT_EQ(gameData().getBestScoreClassicNum(), 491);
  EXPECT_EQ(gameData().getBestScoreSurvivalNum(), 60);
}
