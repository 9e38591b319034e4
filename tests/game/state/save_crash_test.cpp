// A save cut short by SIGKILL leaves the stored game as it was before that save or as that save made it,
// never a mix. Child processes do all the saving; the parent opens the store only while no child is alive,
// so no process ever inherits an open database connection.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/SettingsStore.h"
#include "game/play/GameLayer.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"
#include "game/shell/Audio.h"
#include "game/state/GameData.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using StoredGame = std::map<std::string, std::string>;

struct Square {
  int row, col, colour;
  bool star;
};
struct Slot {
  int kind, colour;
  bool star;
};
// A survival game: it stores the most (board marks, tray marks, the star count, the video-piece state).
struct Game {
  std::vector<Square> squares;
  std::vector<Slot> slots;
  int score;
  int stars;
  bool continueWithBomb;
};

// Two games that differ in every part of the save, so that any mix of them shows.
const Game kGameA = {{{0, 0, 1, true}, {3, 4, 2, false}, {7, 7, 3, true}},
                     {{2, 4, true}, {9, 5, false}, {-1, -1, false}},
                     120, 2, false};
const Game kGameB = {{{1, 1, 6, false}, {5, 2, 7, true}}, {{-1, -1, false}, {13, 1, true}, {19, 6, true}},
                     4567, 5, true};

enum class Plan { SaveA, SaveB, AlternateForever };

// Every key of the saved games of all three modes, with its type; a survival save rewrites them all.
StoredGame readSavedGame(const fs::path& file) {
  eng::SettingsStore store(file);
  StoredGame game;
  // An absent key reads "-", so a key the save failed to write shows as well as a wrong value.
  auto text = [&](const std::string& key) {
    game[key] = store.contains(key) ? store.getString(key, "<not text>") : "-";
  };
  auto number = [&](const std::string& key) {
    game[key] = store.contains(key) ? std::to_string(store.getInt(key, -999)) : "-";
  };
  auto flag = [&](const std::string& key) {
    game[key] = store.contains(key) ? (store.getBool(key, false) ? "1" : "0") : "-";
  };
  for (const char* key : {"cellInfo", "cellInfoStair", "cellInfoBomb", "cellInfoStairStar", "cellInfoBombBomb",
                          "game_score_save", "game_stair_score", "game_bomb_score"})
    text(key);
  for (const char* key :
       {"game_hasMoveSteps", "game_stair_hasMoveSteps", "game_bomb_hasMoveSteps", "survivalStarCount"})
    number(key);
  for (const char* key : {"isNeedTipLoadGameInfo", "isNeedTipLoadStairGameInfo", "isNeedTipLoadBombGameInfo",
                          "inContinueBombState"})
    flag(key);
  for (int slot = 0; slot < 3; ++slot) {
    const std::string i = std::to_string(slot);
    for (const char* stem : {"game_", "game_stair_", "game_bomb_"}) {
      number(std::string(stem) + "nextBoard_" + i);
      number(std::string(stem) + "nextBoardFileNum_" + i);
    }
    flag("game_stair_nextBoard_star_" + i);
    flag("game_bomb_nextBoard_bomb_" + i);
  }
  return game;
}

std::string differences(const StoredGame& stored, const StoredGame& a, const StoredGame& b) {
  std::string text;
  for (const auto& [key, value] : stored) {
    if (value != a.at(key) || value != b.at(key))
      text += "  " + key + ": stored " + value + ", A " + a.at(key) + ", B " + b.at(key) + "\n";
  }
  return text;
}

struct Child {
  pid_t pid = -1;
  int progress = -1;  // read end: one int per finished save
};

bool awaitSave(const Child& child) {
  int done = 0;
  return read(child.progress, &done, sizeof done) == sizeof done;
}

// Returns the exit status.
int reap(Child& child) {
  int status = 0;
  waitpid(child.pid, &status, 0);
  close(child.progress);
  child = {};
  return status;
}

}  // namespace

class SaveCrashTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(dataDir_.create("blockgrid-crash"));
    file_ = dataDir_.path() / "settings.db";
    std::vector<std::string> frames = {"game_block_shadow.png", "game_collect_star.png", "game_block_bg.png",
                                       "game_block_hint.png"};
    for (int colour = 1; colour <= 7; ++colour) frames.push_back(Cell::blockFrameName(colour));
    registerPlaceholderFrames(frames, eng::Size(80, 80));
  }

  void TearDown() override {
    EngineFixture::TearDown();
    Audio::purgeInstance();
    GameData::resetInstance();
    dataDir_.remove();
  }

  Child spawn(Plan plan) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
      close(pipeEnds[0]);
      runSaver(pipeEnds[1], plan);
    }
    close(pipeEnds[1]);
    return Child{pid, pipeEnds[0]};
  }

  // The stored form of one game, saved by a child that then ends normally.
  StoredGame referenceSave(Plan plan) {
    Child child = spawn(plan);
    EXPECT_GT(child.pid, 0);
    if (child.pid <= 0) return {};
    const int status = reap(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the saving child failed: " << status;
    return readSavedGame(file_);
  }

  const fs::path& file() const { return file_; }

 private:
  // The child: builds both games in survival mode, then saves as planned. Never returns.
  [[noreturn]] void runSaver(int progress, Plan plan) {
    GameData* data = GameData::getInstance();
    data->setGameMode(GAMEMODE_SURVIVAL);
    data->setNeedShowGuide(false);
    data->setNeedShowSurvivalGuide(false);
    data->setNeedShowVideoCellGuide(false);
    data->setNeedShowBombGuide(false);
    GameBoard* boardA = buildGame(kGameA);
    GameBoard* boardB = buildGame(kGameB);
    if (!boardA || !boardB) _exit(2);
    step(1.0);

    int saves = 0;
    auto save = [&](GameBoard* board, const Game& game) {
      data->setCurScoreNum(game.score);
      board->getModel().score = game.score;
      board->saveGameInfo();
      ++saves;
      if (write(progress, &saves, sizeof saves) != sizeof saves) _exit(3);
    };
    if (plan == Plan::SaveA) save(boardA, kGameA);
    if (plan == Plan::SaveB) save(boardB, kGameB);
    while (plan == Plan::AlternateForever) {
      save(boardA, kGameA);
      save(boardB, kGameB);
    }
    _exit(0);
  }

  GameBoard* buildGame(const Game& game) {
    GameLayer* layer = GameLayer::createBare();
    GameBoard* board = GameBoard::create("img/play/play_gamebord.png");
    TouchBoard* tray = TouchBoard::create(eng::Size(720, 280));
    if (!layer || !board || !tray) return nullptr;
    scene()->addChild(layer);
    layer->addChild(board, 1);
    layer->addChild(tray, 101);
    for (const Square& s : game.squares) {
      eng::Sprite* gird = board->addGirdAt(s.row, s.col, s.colour);
      if (!gird) return nullptr;
      if (s.star) board->addMarkerAt(s.row, s.col, model::Mark::Star);
    }
    for (size_t i = 0; i < game.slots.size(); ++i) {
      tray->removeCellFromSlot(static_cast<int>(i));
      if (game.slots[i].kind < 0) continue;
      Cell* piece = Cell::create(game.slots[i].kind, game.slots[i].colour, game.slots[i].star, false);
      if (!piece) return nullptr;
      tray->addChild(piece);
      tray->setSlotPiece(static_cast<int>(i), piece);
    }
    tray->setStarCount(game.stars);
    layer->setIsContinueWithBomb(game.continueWithBomb);
    return board;
  }

  eng::test::TempFolder dataDir_{eng::test::kDataDirVariable};
  fs::path file_;
};

TEST_F(SaveCrashTest, ASaveCutBySigkillLeavesTheOldGameOrTheNewOneWhole) {
  const StoredGame gameA = referenceSave(Plan::SaveA);
  const StoredGame gameB = referenceSave(Plan::SaveB);
  ASSERT_FALSE(gameA.empty());
  for (const char* key : {"cellInfoStair", "cellInfoStairStar", "game_stair_score", "survivalStarCount",
                          "inContinueBombState", "game_stair_nextBoard_0", "game_stair_nextBoardFileNum_1",
                          "game_stair_nextBoard_star_2"}) {
    ASSERT_NE(gameA.at(key), gameB.at(key)) << key << " does not tell the games apart";
  }

  // One save's duration, measured on this machine, sets the range of the kill delays.
  Child child = spawn(Plan::AlternateForever);
  ASSERT_GT(child.pid, 0);
  ASSERT_TRUE(awaitSave(child));
  constexpr int kTimedSaves = 20;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kTimedSaves; ++i) ASSERT_TRUE(awaitSave(child));
  const auto perSave = (Clock::now() - start) / kTimedSaves;
  kill(child.pid, SIGKILL);
  reap(child);

  std::mt19937 random(20240611);
  const long long perSaveMicros = std::chrono::duration_cast<std::chrono::microseconds>(perSave).count();
  std::uniform_int_distribution<long long> delay(0, 2 * perSaveMicros);
  constexpr int kKills = 60;
  int foundA = 0, foundB = 0;
  for (int round = 0; round < kKills; ++round) {
    child = spawn(Plan::AlternateForever);
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(awaitSave(child)) << "round " << round;  // from here on every save is one the child made
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(child.pid, SIGKILL);
    const int status = reap(child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child ended on its own";

    const StoredGame stored = readSavedGame(file());
    if (stored == gameA) {
      ++foundA;
    } else if (stored == gameB) {
      ++foundB;
    } else {
      FAIL() << "round " << round << ": the stored game mixes A and B:\n" << differences(stored, gameA, gameB);
    }
  }
  EXPECT_GT(foundA, 0) << "no kill left game A: the kills did not spread over the saves";
  EXPECT_GT(foundB, 0) << "no kill left game B: the kills did not spread over the saves";

  // No child is left: the game itself can now read the stored game back and continue it.
  GameData* data = GameData::getInstance();
  data->setGameMode(GAMEMODE_SURVIVAL);
  GameLayer* layer = GameLayer::createBare();
  scene()->addChild(layer);
  GameBoard* board = GameBoard::create("img/play/play_gamebord.png");
  layer->addChild(board, 1);
  layer->addChild(TouchBoard::create(eng::Size(720, 280)), 101);
  board->copyGameInfoToPreState();
  EXPECT_TRUE(board->resumePreState());
  const int score = data->getCurScoreNum();
  EXPECT_TRUE(score == kGameA.score || score == kGameB.score) << score;
  const Game& resumed = score == kGameA.score ? kGameA : kGameB;
  for (const Square& s : resumed.squares) {
    ASSERT_NE(board->getGirdAt(s.row, s.col), nullptr);
    EXPECT_EQ(board->getGirdAt(s.row, s.col)->getTag(), s.colour);
    EXPECT_EQ(board->getGirdAt(s.row, s.col)->getChildByName("star") != nullptr, s.star);
  }
}
