// The game screen around the rules: the head-up display's score count-up and new-best check, and the start
// of the game-over sequence (best score, saved-game flag, grey board a second later).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../rules/RulesFixture.h"
#include "engine/core/FileLoader.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Label.h"
#include "game/play/ItemLayer.h"

namespace {

std::string digitsFont() {
  std::string fnt =
      "info face=\"Digits\" size=24\ncommon lineHeight=30 base=24 scaleW=256 scaleH=256 pages=1\n"
      "page id=0 file=\"digits.png\"\nchars count=10\n";
  for (char c = '0'; c <= '9'; ++c) {
    fnt += "char id=" + std::to_string(int(c)) + " x=" + std::to_string((c - '0') * 12) +
           " y=0 width=10 height=20 xoffset=0 yoffset=4 xadvance=12 page=0 chnl=15\n";
  }
  return fnt;
}

}  // namespace

class GameScreenTest : public RulesFixture {
 protected:
  void SetUp() override {
    RulesFixture::SetUp();
    eng::BitmapFont::clearCache();
    assets_ = std::filesystem::temp_directory_path() / ("blockgrid-screen-" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets_ / "fonts");
    std::ofstream(assets_ / "fonts/fnt_add_score.fnt") << digitsFont();
    std::ofstream(assets_ / "fonts/digits.png") << "page";
    eng::FileLoader::shared().setSearchPaths({assets_.string()});
    registerPlaceholderFrames({"game_top_bg.png", "game_score_bg.png", "game_best_score_bg.png", "newbest_crown.png",
                               "game_block_gray.png"},
                              eng::Size(100, 60));
  }

  void TearDown() override {
    eng::BitmapFont::clearCache();
    eng::FileLoader::shared().setSearchPaths({});
    std::filesystem::remove_all(assets_);
    RulesFixture::TearDown();
  }

  void buildScreenWithDisplay() {
    buildScreen();
    display = ItemLayer::create();
    layer->addChild(display, 1);
    layer->setItemLayer(display);
  }

  std::string shownScore() const { return display->getCurScoreLabel()->getString(); }
  static long newRecordSounds() { return std::count(sounds().begin(), sounds().end(), "audio/newRecord.mp3"); }

  ItemLayer* display = nullptr;
  std::filesystem::path assets_;
};

TEST_F(GameScreenTest, AScoreGainIsCountedUpOnePointAtATimeOverHalfASecond) {
  buildScreenWithDisplay();
  ASSERT_NE(display->getCurScoreLabel(), nullptr);
  layer->updateScore(45);
  EXPECT_EQ(score(), 45) << "the game state has the score at once";
  std::vector<int> shown;
  while (shown.empty() || shown.back() < 30) {
    step(kFrame);
    const int now = std::stoi(shownScore());
    if (shown.empty() || shown.back() != now) shown.push_back(now);
    ASSERT_LT(director().getTotalTime(), 1.0) << "the count stalled";
  }
  EXPECT_EQ(shown.front(), 1);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_GT(director().getTotalTime(), 0.3) << "counted over about half a second";

  layer->updateScore(20);
  step(0.03);
  EXPECT_EQ(std::stoi(shownScore()), 46) << "a gain mid-count goes on from the real score";
  step(0.6);
  EXPECT_EQ(shownScore(), "65");
  EXPECT_EQ(display->getCurScoreNum(), 65);
}

TEST_F(GameScreenTest, ANewBestIsCelebratedOncePerGameAndNeverInAFirstGame) {
  struct Case {
    const char* what;
    int best;
    std::vector<int> gains;
    long celebrations;
  } cases[] = {
      {"beaten once", 120, {110, 20, 30}, 1},
      {"equal is not better", 120, {120}, 0},
      {"a first game", 0, {50}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameData::getInstance()->setBestScoreClassicNum(c.best);
    eng::AudioEngine::shared().clearPlayedEffects();
    buildScreenWithDisplay();
    for (int gain : c.gains) layer->updateScore(gain);
    EXPECT_EQ(newRecordSounds(), c.celebrations);
    EXPECT_EQ(display->getIsNewRecord(), c.celebrations > 0);
    layer->removeFromParent();
  }
}

TEST_F(GameScreenTest, RestoringAScoreAboveTheBestShowsTheCrownAtOnce) {
  GameData::getInstance()->setBestScoreClassicNum(100);
  buildScreenWithDisplay();
  display->resetInfoLabel(80);
  EXPECT_FALSE(display->getCrown()->isVisible());
  display->resetInfoLabel(150);
  EXPECT_EQ(shownScore(), "150");
  EXPECT_EQ(score(), 150);
  EXPECT_TRUE(display->getCrown()->isVisible());
  EXPECT_TRUE(display->getIsNewRecord());
  EXPECT_EQ(newRecordSounds(), 0) << "a restored game is not celebrated again";
}

TEST_F(GameScreenTest, GameOverStoresTheBestClearsTheSavedGameAndGreysTheBoard) {
  struct Case {
    GAMEMODE mode;
    int best, score;
    int storedBest;
  } cases[] = {{GAMEMODE_CLASSIC, 100, 150, 150}, {GAMEMODE_SURVIVAL, 200, 150, 200}, {GAMEMODE_BOMB, 0, 30, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    setMode(c.mode);
    GameData* data = GameData::getInstance();
    data->setBestScoreClassicNum(c.mode == GAMEMODE_CLASSIC ? c.best : 0);
    data->setBestScoreSurvivalNum(c.mode == GAMEMODE_SURVIVAL ? c.best : 0);
    data->setBestScoreBombNum(c.mode == GAMEMODE_BOMB ? c.best : 0);
    data->setIsNeedTipLoadGameInfo(true);
    data->setIsNeedTipLoadStairGameInfo(true);
    data->setIsNeedTipLoadBombGameInfo(true);
    data->setIsStartNewGame(false);
    buildScreenWithDisplay();
    fill(3, 3, 5);
    display->resetInfoLabel(c.score);

    layer->gameOver();
    EXPECT_TRUE(layer->getIsGameOver());
    EXPECT_FALSE(display->isPauseEnabled());
    EXPECT_TRUE(data->getIsStartNewGame());
    const int stored[] = {data->getBestScoreClassicNum(), data->getBestScoreSurvivalNum(), data->getBestScoreBombNum()};
    EXPECT_EQ(stored[c.mode], c.storedBest);
    EXPECT_EQ(data->getIsNeedTipLoadGameInfo(), c.mode != GAMEMODE_CLASSIC) << "only this mode's save is dropped";
    EXPECT_EQ(data->getIsNeedTipLoadStairGameInfo(), c.mode != GAMEMODE_SURVIVAL);
    EXPECT_EQ(data->getIsNeedTipLoadBombGameInfo(), c.mode != GAMEMODE_BOMB);

    step(0.95);
    EXPECT_EQ(board->getGirdAt(3, 3)->getSpriteFrameName(), Cell::blockFrameName(5));
    step(0.1);
    EXPECT_EQ(board->getGirdAt(3, 3)->getSpriteFrameName(), "game_block_gray.png");
    EXPECT_EQ(sounds().back(), "audio/over.mp3");
    layer->removeFromParent();
  }
}

TEST_F(GameScreenTest, WithoutAScoreFontTheScoreIsStillKept) {
  eng::FileLoader::shared().setSearchPaths({});
  eng::BitmapFont::clearCache();
  buildScreenWithDisplay();
  EXPECT_EQ(display->getCurScoreLabel(), nullptr);
  layer->updateScore(12);
  step(0.6);
  EXPECT_EQ(display->getCurScoreNum(), 12);
  EXPECT_EQ(score(), 12);
}
