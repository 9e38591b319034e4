// Saving a game and continuing it: each mode through a restart on the same store, what one mode's save
// leaves alone, the pointless game, damaged stored values, partly used trays and a tray of another size.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RulesFixture.h"
#include "engine/core/Ref.h"
#include "engine/text/Label.h"
#include "game/model/Pieces.h"
#include "game/play/ItemLayer.h"

namespace {

// The same table of squares serves every mode: layOut and expectBoard turn marked into the marker
// of the mode at hand.
struct Square {
  int row, col, colour;
  bool marked = false;  // star in survival, bomb in bomb mode; ignored in classic
};

// kind is the piece before any turn, so a slot set up with kind 19 and turned ends up holding kind
// 24.
struct Slot {
  int kind;  // -1: the slot's piece has been placed
  int colour = 1;
  bool marked = false;
  bool turned = false;  // given one quarter turn by the rotation power
};

// Gives the name of the child sprite that marks a block. Null means that the mode has no marker,
// and callers also use it as a yes or no.
const char* markerOf(GAMEMODE mode) {
  if (mode == GAMEMODE_SURVIVAL) return "star";
  if (mode == GAMEMODE_BOMB) return "bomb";
  return nullptr;
}

// The stored keys of one mode's saved game, with how each is read back as text for comparing.
enum class Type { Text, Int, Flag };
struct StoredKey {
  std::string key;
  Type type;
};

// Fixed keys come first, then the move counter, then two keys per slot, or three in the modes with
// a marker: 10 keys for classic, 16 for survival, 14 for bomb. A key added to the saved game has
// to be added here too, or storedGame does not compare it.
std::vector<StoredKey> keysOf(GAMEMODE mode) {
  const std::string stem = mode == GAMEMODE_SURVIVAL ? "game_stair_" : mode == GAMEMODE_BOMB ? "game_bomb_" : "game_";
  std::vector<StoredKey> keys;
  if (mode == GAMEMODE_CLASSIC) {
    keys = {{"cellInfo", Type::Text}, {"game_score_save", Type::Text}, {"isNeedTipLoadGameInfo", Type::Flag}};
  } else if (mode == GAMEMODE_SURVIVAL) {
    keys = {{"cellInfoStair", Type::Text}, {"cellInfoStairStar", Type::Text}, {"game_stair_score", Type::Text},
            {"isNeedTipLoadStairGameInfo", Type::Flag}, {"survivalStarCount", Type::Int},
            {"inContinueBombState", Type::Flag}};
  } else {
    keys = {{"cellInfoBomb", Type::Text}, {"cellInfoBombBomb", Type::Text}, {"game_bomb_score", Type::Text},
            {"isNeedTipLoadBombGameInfo", Type::Flag}};
  }
  keys.push_back({stem + "hasMoveSteps", Type::Int});
  for (int slot = 0; slot < 3; ++slot) {
    const std::string index = std::to_string(slot);
    keys.push_back({stem + "nextBoard_" + index, Type::Int});
    keys.push_back({stem + "nextBoardFileNum_" + index, Type::Int});
    if (mode == GAMEMODE_SURVIVAL) keys.push_back({"game_stair_nextBoard_star_" + index, Type::Flag});
    if (mode == GAMEMODE_BOMB) keys.push_back({"game_bomb_nextBoard_bomb_" + index, Type::Flag});
  }
  return keys;
}

// Turns one mode's keys into text, so two moments can be compared with a single equality test. A
// missing key gets an entry of its own, so a save that adds or removes a key shows up as well.
std::map<std::string, std::string> storedGame(GAMEMODE mode) {
  const eng::SettingsStore& store = eng::SettingsStore::shared();
  std::map<std::string, std::string> values;
  for (const StoredKey& k : keysOf(mode)) {
    if (!store.contains(k.key)) {
      values[k.key] = "<absent>";
    } else if (k.type == Type::Text) {
      values[k.key] = store.getString(k.key, "<not text>");
    } else if (k.type == Type::Int) {
      values[k.key] = std::to_string(store.getInt(k.key, -999));
    } else {
      values[k.key] = store.getBool(k.key, false) ? "true" : "false";
    }
  }
  return values;
}

// The last entry ends with a comma too, as in the stored boards: a count of 2 and the entry -1
// give "-1,-1,".
std::string repeated(int count, const std::string& entry) {
  std::string text;
  for (int i = 0; i < count; ++i) text += entry + ",";
  return text;
}

// Writes to GameData, not to the board. The board takes the number over when it resumes, so this
// has to come before copyGameInfoToPreState.
void seedMoveSteps(GAMEMODE mode, int steps) {
  GameData* data = GameData::getInstance();
  if (mode == GAMEMODE_SURVIVAL) data->setGame_stair_hasMoveSteps(steps);
  if (mode == GAMEMODE_BOMB) data->setGame_bomb_hasMoveSteps(steps);
  if (mode == GAMEMODE_CLASSIC) data->setGame_hasMoveSteps(steps);
}

// Each mode has its own flag, so a saved game in one says nothing about another.
bool waitingFlag(GAMEMODE mode) {
  const GameData* data = GameData::getInstance();
  if (mode == GAMEMODE_SURVIVAL) return data->getIsNeedTipLoadStairGameInfo();
  if (mode == GAMEMODE_BOMB) return data->getIsNeedTipLoadBombGameInfo();
  return data->getIsNeedTipLoadGameInfo();
}

}  // namespace

// Tests of saveGameInfo and of the way back, copyGameInfoToPreState followed by resumePreState. A
// test sets up board, tray and score directly, saves, restarts and compares. layer, board, tray
// and display are plain pointers into the current screen: closeGame nulls them and openGame sets
// them to new objects, so a piece or sprite pointer must not be used across a restart unless a
// reference is held.
class SnapshotTest : public RulesFixture {
 protected:
  // A game screen of `mode` with its head-up display, settled after the opening wave and the first set.
  void openGame(GAMEMODE mode) {
    setMode(mode);
    buildScreen();
    display = ItemLayer::create();
    // A failed ASSERT leaves only this helper, not the test that called it, and it needs a method
    // that returns void.
    ASSERT_NE(display, nullptr);
    layer->addChild(display, 1);
    step(1.0);
  }

  // What the next process does: the store reopened on the same file, the game state loaded again, a new
  // game screen that continues the saved game.
  bool restartAndResume(GAMEMODE mode) {
    // The old screen goes first, then the state and the store are replaced, and only then is a new
    // screen built on them. The result is that of resumePreState, which is false when the stored
    // tray has another number of slots.
    closeGame();
    GameData::resetInstance();
    eng::SettingsStore::reopenShared();
    openGame(mode);
    // Turned on so that the resume has something to turn off.
    display->setCanResetGameBoard(true);
    // Gathers the saved values from GameData; resumePreState then applies what was gathered, so
    // the two calls cannot be swapped.
    board->copyGameInfoToPreState();
    return board->resumePreState();
  }

  void closeGame() {
    // Lets a loop close at its start, and a test close before restartAndResume does, when there
    // may be no screen.
    if (!layer) return;
    layer->removeFromParent();
    layer = nullptr;
    board = nullptr;
    tray = nullptr;
    display = nullptr;
    // One frame lets the autorelease pool drop its references, so the old screen is gone before
    // the state and store are replaced.
    step(kFrame);
  }

  void layOut(const std::vector<Square>& squares, GAMEMODE mode) {
    for (const Square& s : squares) {
      fill(s.row, s.col, s.colour);
      // Classic has no marker, so its squares stay plain even where the table marks them. The
      // block is filled in first because the marker becomes its child.
      if (!s.marked || !markerOf(mode)) continue;
      board->addMarkerAt(s.row, s.col, mode == GAMEMODE_SURVIVAL ? model::Mark::Star : model::Mark::Bomb);
    }
  }

  void setTray(const std::vector<Slot>& slots, GAMEMODE mode) {
    const std::vector<eng::Vec2> homes = tray->getNextCellsVecPos();
    for (size_t i = 0; i < slots.size(); ++i) {
      // Each listed slot is emptied first, so -1 leaves it empty and any other kind replaces the
      // piece that was dealt.
      tray->removeCellFromSlot(static_cast<int>(i));
      if (slots[i].kind < 0) continue;
      Cell* piece = Cell::create(slots[i].kind, slots[i].colour, mode == GAMEMODE_SURVIVAL && slots[i].marked,
                                 mode == GAMEMODE_BOMB && slots[i].marked);
      piece->setScale(tray->getCellScale());
      piece->setPosition(homes[i]);
      tray->addChild(piece);
      tray->setSlotPiece(static_cast<int>(i), piece);
      // The model's entry and the Cell are both turned, so that neither still holds the old kind
      // when the game is saved.
      if (slots[i].turned) {
        // A turn the power made: the game's piece turns at once, the screen's one spins after it.
        tray->model().tray[i].kind = model::turnedKind(slots[i].kind);
        piece->rotateGird(false);
      }
    }
    step(0.2);  // a quarter turn takes 0.1 s
  }

  // Compares all 64 squares, so a block too many fails as well as one too few. If a square is
  // listed twice, the last entry counts.
  void expectBoard(const std::vector<Square>& squares, GAMEMODE mode, const std::string& context) {
    std::map<std::pair<int, int>, Square> expected;
    for (const Square& s : squares) expected[{s.row, s.col}] = s;
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        SCOPED_TRACE(context + ", square (" + std::to_string(row) + ", " + std::to_string(col) + ")");
        eng::Sprite* gird = board->getGirdAt(row, col);
        auto it = expected.find({row, col});
        if (it == expected.end()) {
          EXPECT_EQ(gird, nullptr);
          continue;
        }
        // The lines below read through the pointer, so a missing block ends the helper here.
        ASSERT_NE(gird, nullptr);
        EXPECT_EQ(gird->getTag(), it->second.colour);
        EXPECT_EQ(gird->getSpriteFrameName(), Cell::blockFrameName(it->second.colour));
        EXPECT_EQ(gird->getParent(), board);
        // Exact equality holds because a restored block is put in place without the slide of a
        // dropped one.
        EXPECT_EQ(gird->getPosition(), board->getPositionByRowCol(row, col));
        // Both names are looked up in every mode, so a star in bomb mode, or either marker in
        // classic, is a failure.
        const bool wantMarker = it->second.marked && markerOf(mode);
        EXPECT_EQ(gird->getChildByName("star") != nullptr, wantMarker && mode == GAMEMODE_SURVIVAL);
        EXPECT_EQ(gird->getChildByName("bomb") != nullptr, wantMarker && mode == GAMEMODE_BOMB);
      }
    }
  }

  // Fetched anew on each call, so after a restart it gives the reopened store.
  static eng::SettingsStore& store() { return eng::SettingsStore::shared(); }

  // Belongs to layer as its child; null while no game is open.
  ItemLayer* display = nullptr;
};

// --- round trips ------------------------------------------------------------------------------------

TEST_F(SnapshotTest, EveryModeContinuesExactlyWhereItWasSaved) {
  struct ModeCase {
    GAMEMODE mode;
    float pieceScale;
  } modes[] = {{GAMEMODE_CLASSIC, 0.5f}, {GAMEMODE_SURVIVAL, 0.43f}, {GAMEMODE_BOMB, 0.5f}};
  // The blocks include the first and the last of the 64 squares, and (0, 7) has no partner at (7,
  // 0), so a shift by one or a swap of row and column shows.
  const std::vector<Square> squares = {
      {0, 0, 3}, {0, 7, 5, true}, {2, 5, 2, true}, {4, 4, 1, true}, {7, 3, 7}, {7, 7, 6}};
  const std::vector<Slot> slots = {{19, 3, true, true}, {-1}, {9, 6}};
  const int turnedKind = 24;  // kind 19 after one quarter turn

  for (const ModeCase& c : modes) {
    const std::string context = "mode " + std::to_string(c.mode);
    SCOPED_TRACE(context);
    setMode(c.mode);
    seedMoveSteps(c.mode, 17);  // play never changes the counter: it only travels with the saved game
    openGame(c.mode);
    // Resuming here only brings the seeded 17 from GameData into the new board, so the result is
    // not looked at.
    board->copyGameInfoToPreState();
    board->resumePreState();
    ASSERT_EQ(board->getMoveSteps(), 17);

    layOut(squares, c.mode);
    setTray(slots, c.mode);
    ASSERT_EQ(tray->getNextCellsVec()[0]->getType(), turnedKind);
    // GameData and the board's model each hold the score, so both are set alike before a save.
    GameData::getInstance()->setCurScoreNum(1234);
    board->getModel().score = 1234;
    // Turned on so that the save can be seen turning it off.
    GameData::getInstance()->setIsStartNewGame(true);
    tray->setStarCount(4);
    layer->setIsContinueWithBomb(true);
    board->saveGameInfo();
    EXPECT_TRUE(waitingFlag(c.mode));
    EXPECT_FALSE(GameData::getInstance()->getIsStartNewGame());

    // This restart without a screen shows that the flags come back from the store itself.
    // restartAndResume then repeats it, and its closeGame finds nothing left to close.
    closeGame();
    GameData::resetInstance();
    eng::SettingsStore::reopenShared();
    const bool survival = c.mode == GAMEMODE_SURVIVAL;
    EXPECT_TRUE(waitingFlag(c.mode));
    if (survival) {
      EXPECT_TRUE(GameData::getInstance()->getInContinueBombState());
    }
    EXPECT_TRUE(restartAndResume(c.mode));

    expectBoard(squares, c.mode, context);
    const std::vector<Cell*>& pieces = tray->getNextCellsVec();
    const std::vector<eng::Vec2> homes = tray->getNextCellsVecPos();
    // The index in this list is the slot number, so a used slot stays as null and the last piece
    // keeps index 2.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1], nullptr);
    struct Want {
      size_t slot;
      int kind, colour;
      bool marked;
    } wants[] = {{0, turnedKind, 3, true}, {2, 9, 6, false}};
    for (const Want& w : wants) {
      const Cell* piece = pieces[w.slot];
      ASSERT_NE(piece, nullptr) << "slot " << w.slot;
      EXPECT_EQ(piece->getType(), w.kind);
      EXPECT_EQ(piece->getFileNum(), w.colour);
      EXPECT_EQ(piece->getHasStar(), survival && w.marked);
      EXPECT_EQ(piece->getIsBomb(), c.mode == GAMEMODE_BOMB && w.marked);
      EXPECT_FLOAT_EQ(piece->getScale(), c.pieceScale);
      EXPECT_EQ(piece->getTag(), static_cast<int>(w.slot));
      EXPECT_EQ(piece->getPosition(), homes[w.slot]);
      EXPECT_EQ(piece->getParent(), tray);
    }
    EXPECT_EQ(GameData::getInstance()->getCurScoreNum(), 1234);
    EXPECT_EQ(display->getCurScoreNum(), 1234);
    if (eng::Label* label = display->getCurScoreLabel()) {
      EXPECT_EQ(label->getString(), "1234");
    }
    EXPECT_EQ(board->getMoveSteps(), 17);
    EXPECT_FALSE(display->getCanResetGameBoard());
    if (survival) {
      EXPECT_EQ(tray->getStarCount(), 4) << "the new tray takes the saved stars over";
    }
    closeGame();
  }
}

TEST_F(SnapshotTest, SavingOneModeLeavesTheOthersUnchanged) {
  openGame(GAMEMODE_SURVIVAL);
  const std::vector<Square> survivalSquares = {{1, 1, 4, true}, {6, 2, 5}};
  layOut(survivalSquares, GAMEMODE_SURVIVAL);
  setTray({{2, 5, true}, {8, 1}, {-1}}, GAMEMODE_SURVIVAL);
  GameData::getInstance()->setCurScoreNum(300);
  board->getModel().score = 300;
  tray->setStarCount(2);
  board->saveGameInfo();
  closeGame();
  openGame(GAMEMODE_BOMB);
  layOut({{3, 3, 2, true}}, GAMEMODE_BOMB);
  setTray({{-1}, {-1}, {11, 7, true}}, GAMEMODE_BOMB);
  GameData::getInstance()->setCurScoreNum(45);
  board->getModel().score = 45;
  board->saveGameInfo();
  closeGame();
  // Read after both screens are closed, so whatever they wrote is in all three copies and a later
  // difference comes from the classic game.
  const auto survivalBefore = storedGame(GAMEMODE_SURVIVAL);
  const auto bombBefore = storedGame(GAMEMODE_BOMB);
  const auto classicBefore = storedGame(GAMEMODE_CLASSIC);

  openGame(GAMEMODE_CLASSIC);
  layOut({{0, 0, 1}, {5, 5, 2}}, GAMEMODE_CLASSIC);
  GameData::getInstance()->setCurScoreNum(900);
  board->getModel().score = 900;
  board->saveGameInfo();

  // Makes sure that the classic save wrote something; otherwise the two equal comparisons below
  // would prove little.
  EXPECT_NE(storedGame(GAMEMODE_CLASSIC), classicBefore);
  EXPECT_EQ(storedGame(GAMEMODE_SURVIVAL), survivalBefore);
  EXPECT_EQ(storedGame(GAMEMODE_BOMB), bombBefore);
  EXPECT_TRUE(restartAndResume(GAMEMODE_SURVIVAL));
  expectBoard(survivalSquares, GAMEMODE_SURVIVAL, "survival after a classic save");
  EXPECT_EQ(score(), 300);
}

TEST_F(SnapshotTest, AGameWithoutPointsSavesAnEmptyBoardButStillItsTray) {
  openGame(GAMEMODE_SURVIVAL);
  // The first save, with 80 points, puts blocks and a set flag into the store, so the second has
  // to overwrite them and not merely skip them.
  layOut({{2, 5, 3, true}, {0, 1, 6}}, GAMEMODE_SURVIVAL);
  GameData::getInstance()->setCurScoreNum(80);
  board->getModel().score = 80;
  board->saveGameInfo();
  ASSERT_TRUE(GameData::getInstance()->getIsNeedTipLoadStairGameInfo());

  setTray({{13, 2}, {-1}, {1, 5, true}}, GAMEMODE_SURVIVAL);
  tray->setStarCount(3);
  GameData::getInstance()->setCurScoreNum(0);
  // The blocks are still on the board, so the empty board in the store is due to the score of 0.
  board->getModel().score = 0;
  GameData::getInstance()->setIsStartNewGame(true);
  board->saveGameInfo();

  const eng::SettingsStore& saved = store();
  // Each square is written as -1, which stands for empty, and its star as 0. The fallback values
  // in these reads differ from the expected ones, so a missing key fails.
  EXPECT_EQ(saved.getString("cellInfoStair", ""), repeated(64, "-1"));
  EXPECT_EQ(saved.getString("cellInfoStairStar", ""), repeated(64, "0"));
  EXPECT_FALSE(saved.getBool("isNeedTipLoadStairGameInfo", true));
  EXPECT_TRUE(GameData::getInstance()->getIsStartNewGame()) << "a pointless save leaves the new-game flag alone";
  EXPECT_EQ(GameData::getInstance()->loadIntDataByKey("game_stair_score", -1), 0);
  EXPECT_EQ(saved.getInt("game_stair_nextBoard_0", 0), 13);
  EXPECT_EQ(saved.getInt("game_stair_nextBoardFileNum_0", 0), 2);
  EXPECT_EQ(saved.getInt("game_stair_nextBoard_1", 0), -1);
  EXPECT_EQ(saved.getInt("game_stair_nextBoard_2", 0), 1);
  EXPECT_TRUE(saved.getBool("game_stair_nextBoard_star_2", false));
  EXPECT_EQ(saved.getInt("survivalStarCount", 0), 3);
}

// --- damaged or unusual stored games ----------------------------------------------------------------

TEST_F(SnapshotTest, DamagedStoredBoardsRestoreAsTheirValuesRead) {
  // Values run along row 0 first: "3,-1,5," gives (0, 0) colour 3, leaves (0, 1) empty, gives (0,
  // 2) colour 5, and squares without a value stay empty. Only -1 means empty, so 9 and -5 become
  // blocks of colour 1. In the star list 7 marks a block just as 1 does, abc reads as 0 and does
  // not, and a star without a block is dropped.
  struct Case {
    const char* what;
    std::string colours, stars;
    std::vector<Square> expected;
  };
  std::vector<Square> full;
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) full.push_back({row, col, 2, true});
  }
  const Case cases[] = {
      {"empty", "", "", {}},
      {"short", "3,-1,5,", "0,0,1,", {{0, 0, 3}, {0, 2, 5, true}}},
      {"long: extra values ignored", repeated(70, "2"), repeated(90, "1"), full},
      // A value that is not a number reads as 0, which is not "empty": a block, drawn in the first colour.
      {"not numbers", "x,4,?,", "1,abc,7,", {{0, 0, 1, true}, {0, 1, 4}, {0, 2, 1, true}}},
      {"colours out of range", "9,-5,-1,", "", {{0, 0, 1}, {0, 1, 1}}},
      {"stars on empty squares", "-1,-1,6,", "1,1,0,", {{0, 2, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    closeGame();
    // Written straight to the store, past saveGameInfo, so the restore meets text that a save does
    // not write.
    store().setString("cellInfoStair", c.colours);
    store().setString("cellInfoStairStar", c.stars);
    store().setBool("isNeedTipLoadStairGameInfo", true);
    // Damaged text does not make the resume fail: it reports true even when the board comes back
    // empty.
    EXPECT_TRUE(restartAndResume(GAMEMODE_SURVIVAL));
    expectBoard(c.expected, GAMEMODE_SURVIVAL, c.what);
  }
}

TEST_F(SnapshotTest, StoredTrayEntriesThatAreNoPieceLeaveTheirSlotsEmpty) {
  // 999 and -7 are no kinds, so their slots stay empty whatever the colour says. Kind 5 is valid:
  // its colour 42 is replaced by one from 1 to 7 and its bomb mark is kept.
  store().setInt("game_bomb_nextBoard_0", 999);
  store().setInt("game_bomb_nextBoard_1", -7);
  store().setString("game_bomb_nextBoardFileNum_1", "red");
  store().setInt("game_bomb_nextBoard_2", 5);
  store().setInt("game_bomb_nextBoardFileNum_2", 42);
  store().setBool("game_bomb_nextBoard_bomb_2", true);
  EXPECT_TRUE(restartAndResume(GAMEMODE_BOMB));
  const std::vector<Cell*>& pieces = tray->getNextCellsVec();
  EXPECT_EQ(pieces[0], nullptr);
  EXPECT_EQ(pieces[1], nullptr);
  ASSERT_NE(pieces[2], nullptr);
  EXPECT_EQ(pieces[2]->getType(), 5);
  EXPECT_GE(pieces[2]->getFileNum(), 1);
  EXPECT_LE(pieces[2]->getFileNum(), 7);
  EXPECT_TRUE(pieces[2]->getIsBomb());
}

TEST_F(SnapshotTest, ATrayWithTwoPiecesUsedResumesWithOnlyTheThird) {
  openGame(GAMEMODE_CLASSIC);
  setTray({{-1}, {-1}, {13, 4}}, GAMEMODE_CLASSIC);
  GameData::getInstance()->setCurScoreNum(12);
  board->getModel().score = 12;
  board->saveGameInfo();
  // A used slot is stored as -1 in both lists and keeps its place, so the remaining piece stays
  // the third.
  EXPECT_EQ(GameData::getInstance()->game_nextBoard, (std::vector<int>{-1, -1, 13}));
  EXPECT_EQ(GameData::getInstance()->game_nextBoardFileNum, (std::vector<int>{-1, -1, 4}));

  EXPECT_TRUE(restartAndResume(GAMEMODE_CLASSIC));
  const std::vector<Cell*>& pieces = tray->getNextCellsVec();
  EXPECT_EQ(pieces[0], nullptr);
  EXPECT_EQ(pieces[1], nullptr);
  ASSERT_NE(pieces[2], nullptr);
  EXPECT_EQ(pieces[2]->getType(), 13);
  int piecesInTray = 0;
  // Counts the Cells among the tray's children, because a null slot alone would not show that a
  // dealt piece is still lying in the tray.
  for (eng::Node* child : tray->getChildren()) piecesInTray += dynamic_cast<Cell*>(child) != nullptr;
  EXPECT_EQ(piecesInTray, 1);
}

TEST_F(SnapshotTest, AStoredTrayOfAnotherSizeKeepsTheTrayButRestoresTheBoard) {
  const std::vector<Square> squares = {{0, 3, 2}, {5, 6, 7}};
  // Two and four entries are one fewer and one more than the tray's three slots.
  for (const std::vector<int>& stored : {std::vector<int>{5, 6}, std::vector<int>{1, 2, 8, 9}}) {
    SCOPED_TRACE("stored tray of " + std::to_string(stored.size()));
    closeGame();
    openGame(GAMEMODE_CLASSIC);
    layOut(squares, GAMEMODE_CLASSIC);
    GameData::getInstance()->setCurScoreNum(70);
    board->getModel().score = 70;
    board->saveGameInfo();
    closeGame();
    GameData::resetInstance();
    eng::SettingsStore::reopenShared();
    openGame(GAMEMODE_CLASSIC);
    // A copy, not a reference, so it still lists the earlier pieces if the resume changes the
    // tray.
    const std::vector<Cell*> before = tray->getNextCellsVec();
    GameData::getInstance()->game_nextBoard = stored;  // as a build with another tray size would hold it
    GameData::getInstance()->game_nextBoardFileNum = stored;

    board->copyGameInfoToPreState();
    // The false result concerns the tray alone: board and score are restored all the same, and the
    // pieces already dealt stay.
    EXPECT_FALSE(board->resumePreState());
    expectBoard(squares, GAMEMODE_CLASSIC, "board");
    EXPECT_EQ(tray->getNextCellsVec(), before);
    for (const Cell* piece : before) {
      if (piece) {
        EXPECT_EQ(piece->getParent(), tray);
      }
    }
    EXPECT_EQ(score(), 70);
  }
}

TEST_F(SnapshotTest, ResumingOverOccupiedSquaresKeepsThemAndEmptiesWhatTheSaveLeftEmpty) {
  openGame(GAMEMODE_SURVIVAL);
  layOut({{0, 0, 5, true}, {2, 2, 4}}, GAMEMODE_SURVIVAL);
  GameData::getInstance()->setCurScoreNum(30);
  board->getModel().score = 30;
  board->saveGameInfo();
  closeGame();
  GameData::resetInstance();
  eng::SettingsStore::reopenShared();

  openGame(GAMEMODE_SURVIVAL);
  // (0, 0) is taken here and in the save, and the present block wins: it keeps colour 2 and gets
  // no star. (1, 1) is empty in the save, so it is cleared. (2, 2) is only in the save and is
  // added with colour 4.
  layOut({{0, 0, 2}, {1, 1, 3}}, GAMEMODE_SURVIVAL);
  // Held so that its parent can still be read after the board lets go of it.
  eng::RefPtr<eng::Sprite> dropped(board->getGirdAt(1, 1));
  board->copyGameInfoToPreState();
  EXPECT_TRUE(board->resumePreState());
  expectBoard({{0, 0, 2}, {2, 2, 4}}, GAMEMODE_SURVIVAL, "over an occupied board");
  EXPECT_EQ(dropped->getParent(), nullptr);
}
