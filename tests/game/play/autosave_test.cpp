// Saving after every settled move: when the save happens, what it holds after a restart, and when the game
// screen must not save (tutorials, a finished game).
#include <gtest/gtest.h>

#include "TrayTouchFixture.h"
#include "engine/core/SettingsStore.h"

class AutosaveTest : public TrayTouchFixture {
 protected:
  static bool stored() { return eng::SettingsStore::shared().getBool("isNeedTipLoadGameInfo", false); }

  // What the next process would resume: the store reopened, and a new screen built from it.
  void restartAndResume() {
    GameData::resetInstance();
    eng::SettingsStore::reopenShared();
    ASSERT_TRUE(GameData::getInstance()->getIsNeedTipLoadGameInfo());
    buildScreenFor(GAMEMODE_CLASSIC, 0);
    layer->loadGameInfo(false);
  }
};

TEST_F(AutosaveTest, AMoveIsSavedOnceItHasSettledAndResumesAfterARestart) {
  buildWithTray(GAMEMODE_CLASSIC, {0, 0, 0});
  dragToSquare(0, 5, 5);
  EXPECT_FALSE(stored()) << "the dropped piece has not settled yet";
  step(0.2);
  ASSERT_TRUE(stored());

  dragToSquare(1, 0, 0);
  step(0.2);
  restartAndResume();
  ASSERT_NE(board->getGirdAt(5, 5), nullptr);
  ASSERT_NE(board->getGirdAt(0, 0), nullptr);
  EXPECT_EQ(board->getGirdAt(0, 0)->getTag(), 4);
  EXPECT_EQ(GameData::getInstance()->getCurScoreNum(), 2);
  EXPECT_NE(slotPiece(2), nullptr);
  EXPECT_EQ(slotPiece(0), nullptr) << "the used slots stay empty";
  EXPECT_EQ(slotPiece(1), nullptr);
}

TEST_F(AutosaveTest, NothingIsSavedDuringATutorialOrOnceTheGameIsOver) {
  struct Case {
    const char* name;
    void (*arrange)(GameLayer&);
  };
  const Case cases[] = {
      {"classic tutorial pending", [](GameLayer&) { GameData::getInstance()->setNeedShowGuide(true); }},
      {"video-piece tutorial on screen", [](GameLayer& screen) { screen.setInVideoCellGuide(true); }},
      {"game over", [](GameLayer& screen) { screen.gameOver(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    buildWithTray(GAMEMODE_CLASSIC, {0, 0, 0});
    GameData::getInstance()->setCurScoreNum(12);
    layer->getGameBoard()->getModel().score = 12;
    c.arrange(*layer);
    layer->moveSettled();
    EXPECT_FALSE(stored());
    GameData::getInstance()->setNeedShowGuide(false);
  }
  buildWithTray(GAMEMODE_CLASSIC, {0, 0, 0});
  GameData::getInstance()->setCurScoreNum(12);
  layer->getGameBoard()->getModel().score = 12;
  layer->moveSettled();
  EXPECT_TRUE(stored()) << "the same screen in play saves";
}
