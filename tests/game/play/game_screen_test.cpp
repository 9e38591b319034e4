// The game screen around the rules: building the screen, the head-up display's score count-up and new-best
// check, the game-over sequence with its video offer, rating prompt and full-screen ad, continuing, leaving,
// the back key and the new-best celebration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "engine/core/Sprite.h"
#include "engine/fx/Armature.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Scale9Sprite.h"
#include "game/platform/CAdsDelegate.h"
#include "game/play/PlaySettle.h"
#include "game/practice/PlayVariant.h"
#include "game/shell/MotionSetting.h"
#include "game/shell/NewRateDialog.h"
#include "game/shell/OverLayer.h"
#include "game/shell/VideoAdsConfirmDialog.h"

namespace {

// Looks at direct children only and keeps their order. The dynamic_cast also accepts classes
// derived from T. The pointers stay owned by the parent, so they must not be used after it is
// gone.
template <class T>
std::vector<T*> childrenOf(const eng::Node* parent) {
  std::vector<T*> found;
  for (eng::Node* child : parent->getChildren()) {
    if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
  }
  return found;
}

void expectNear(const eng::Vec2& actual, const eng::Vec2& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01) << what;
}

}  // namespace

class GameScreenTest : public ScreenFixture {
 protected:
  // The bare screen of the rules tests with a head-up display added.
  void buildScreenWithDisplay() {
    // This has to come first: it provides the layer that the display is attached to. Adding the
    // display as a child is not enough either; setItemLayer is what tells the layer which display
    // to use.
    buildScreen();
    display = ItemLayer::create();
    layer->addChild(display, 1);
    layer->setItemLayer(display);
  }

  // Needs a label to exist. A display built without its score font has none, so the test for that
  // case reads the score from the display and the game data instead.
  std::string shownScore() const { return display->getCurScoreLabel()->getString(); }

  // Writes the record of the given mode and leaves the other two as they were. A test that depends
  // on all three has to set all three.
  static void setBest(GAMEMODE mode, int best) {
    GameData* data = GameData::getInstance();
    if (mode == GAMEMODE_CLASSIC) data->setBestScoreClassicNum(best);
    if (mode == GAMEMODE_SURVIVAL) data->setBestScoreSurvivalNum(best);
    if (mode == GAMEMODE_BOMB) data->setBestScoreBombNum(best);
  }
  // The mode is used as the array index, so the order classic, survival, bomb must match the
  // values of the enum.
  static int bestOf(GAMEMODE mode) {
    const GameData* data = GameData::getInstance();
    const int bests[] = {data->getBestScoreClassicNum(), data->getBestScoreSurvivalNum(), data->getBestScoreBombNum()};
    return bests[mode];
  }
};

// --- building the screen ----------------------------------------------------------------------------------

TEST_F(GameScreenTest, TheScreenIsBuiltAroundTheBoardAndSlidesInUnlessATutorialIsDue) {
  // The tutorial flag decides which of two layouts is expected: with it the parts stand at their
  // final places at once, without it they start away from them and slide in.
  struct Case {
    const char* what;
    GAMEMODE mode;
    bool tutorial;
  } cases[] = {{"classic", GAMEMODE_CLASSIC, false}, {"survival", GAMEMODE_SURVIVAL, false},
               {"classic tutorial", GAMEMODE_CLASSIC, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Mode and tutorial flag are set before the build, since the checks right after it already
    // depend on both.
    setMode(c.mode);
    GameData::getInstance()->setNeedShowGuide(c.tutorial);
    buildFullScreen();

    expectNear(board->getPosition(), {360, 683.52f}, "board");
    ASSERT_NE(layer->getCenterBg(), nullptr);
    EXPECT_EQ(layer->getCenterBg()->getSpriteFrameName(), "game_center_bg.png");
    EXPECT_EQ(layer->getCenterBg()->getContentSize().width, 720);
    expectNear(layer->getCenterBg()->getPosition(), board->getPosition(), "centre panel");
    EXPECT_EQ(tray->getContentSize().width, layer->getBottomBg()->getContentSize().width) << "tray fills the panel";
    EXPECT_EQ(tray->getLocalZOrder(), 101);
    EXPECT_EQ(layer->getBottomBg()->getChildrenCount(), c.mode == GAMEMODE_SURVIVAL ? 1u : 0u)
        << "the survival gauge's board sits on the bottom panel";
    std::vector<std::string> decorations;
    // The layer has other sprites as direct children too, so the decorations are picked out by
    // their z order.
    for (eng::Sprite* sprite : childrenOf<eng::Sprite>(layer)) {
      if (sprite->getLocalZOrder() == GameLayer::kDecorationZ) decorations.push_back(sprite->getSpriteFrameName());
    }
    EXPECT_EQ(decorations.size(), 5u);
    EXPECT_EQ(display->isPauseEnabled(), !c.tutorial) << "no pause menu during a tutorial";

    // Panel and tray travel the same distance: 194.56 + 138.24 and 193.28 + 139.52 are both 332.8,
    // so the tray stays in place on its panel. The display has its own distance of 217.6.
    const eng::Vec2 displayHome(0, 0), panelHome(360, 194.56f), trayHome(360, 193.28f);
    if (c.tutorial) {
      expectNear(display->getPosition(), displayHome, "display");
      expectNear(tray->getPosition(), trayHome, "tray");
    } else {
      expectNear(display->getPosition(), {0, 217.6f}, "display starts low");
      expectNear(layer->getBottomBg()->getPosition(), {360, -138.24f}, "panel starts below the window");
      // The two steps bracket the slide: at 0.39 s the tray is still at its start, and at 0.71 s
      // all three parts must be home.
      step(0.39);
      expectNear(tray->getPosition(), {360, -139.52f}, "nothing moves for 0.4 s");
      step(0.32);
      expectNear(display->getPosition(), displayHome, "display");
      expectNear(layer->getBottomBg()->getPosition(), panelHome, "panel");
      expectNear(tray->getPosition(), trayHome, "tray");
    }
    layer->removeFromParent();
    // The flag is kept in the shared game data and not in the layer, so removing the layer does
    // not reset it.
    GameData::getInstance()->setNeedShowGuide(false);
  }
}

// The stored continue state belongs to the saved game: a screen that resumes it takes it over, a new game
// (play again, replay, a tutorial) starts without it; either way nothing is left in the store.
TEST_F(GameScreenTest, OnlyAResumedGameTakesOverTheStoredContinueState) {
  // Two ways to start times three modes gives six runs. Each plays and saves a game on one screen,
  // then builds a second screen that either resumes it or starts anew.
  for (bool resumed : {true, false}) {
    for (GAMEMODE mode : {GAMEMODE_CLASSIC, GAMEMODE_SURVIVAL, GAMEMODE_BOMB}) {
      SCOPED_TRACE(std::string(resumed ? "resumed, mode " : "new game, mode ") + std::to_string(mode));
      setMode(mode);
      GameData* data = GameData::getInstance();
      setBest(mode, 321);
      // A game after a continue, with a 3 x 3 piece in the tray, saved as the window is minimised.
      buildFullScreen();
      // The slot is emptied before the new piece goes in. The piece then needs both calls:
      // addChild makes it part of the tray's node tree, and setSlotPiece records it as the piece
      // of slot 0.
      tray->removeCellFromSlot(0);
      Cell* square = Cell::create(TouchBoard::kVideoPieceKind, 2, false, false);
      tray->addChild(square);
      tray->setSlotPiece(static_cast<int>(0), square);
      // A game without a point is not kept, so the save needs a score. 77 stays below the best of
      // 321, so no new record gets in the way.
      layer->updateScore(77);
      step(1);
      layer->setRewardVideoUsed(true);
      layer->setRewardCounter(4);
      layer->setIsContinueWithBomb(mode == GAMEMODE_SURVIVAL);
      layer->saveGame();
      layer->removeFromParent();

      buildFullScreen();
      EXPECT_EQ(layer->getBestScoreAtStart(), 321);
      // Building a screen does not load the save by itself; the score is still 0 until
      // loadGameInfo is called.
      EXPECT_EQ(score(), 0);
      // The argument is true for a new game and false to resume the saved one, hence the negation.
      layer->loadGameInfo(!resumed);
      EXPECT_EQ(layer->getRewardVideoUsed(), resumed);
      EXPECT_EQ(layer->getRewardCounter(), resumed ? 4 : 0);
      EXPECT_EQ(layer->getIsContinueWithBomb(), resumed && mode == GAMEMODE_SURVIVAL) << "only survival has them";
      // The three flags are joined so that one check covers every mode: after the load none may be
      // left, whether the layer took the state over or dropped it.
      EXPECT_FALSE(data->getClassicRewardVideo() || data->getSurvivalRewardVideo() || data->getBombRewardVideo());
      EXPECT_EQ(data->getRewardBlocksCount(), 0);
      EXPECT_FALSE(data->getInContinueBombState());
      layer->removeFromParent();
    }
  }
}

// A continue followed by a background save, then the end of that game: the next game offers its video again.
TEST_F(GameScreenTest, AFinishedGameLeavesNoContinueStateForTheNext) {
  setMode(GAMEMODE_SURVIVAL);
  buildFullScreen();
  layer->updateScore(40);
  step(1);
  layer->setRewardVideoUsed(true);
  layer->setRewardCounter(3);
  layer->setIsContinueWithBomb(true);
  layer->saveGame();
  GameData* data = GameData::getInstance();
  // Confirms that the save did store the continue state. Without this, the checks after the game
  // over would also pass if nothing had ever been written.
  ASSERT_TRUE(data->getSurvivalRewardVideo());
  ASSERT_TRUE(data->getInContinueBombState());

  layer->gameOver();
  EXPECT_FALSE(data->getSurvivalRewardVideo());
  EXPECT_FALSE(data->getInContinueBombState());
  EXPECT_EQ(data->getRewardBlocksCount(), 0);
  layer->removeFromParent();
}

// A second shake started while the first runs starts from the screen's home, and both end there.
TEST_F(GameScreenTest, OverlappingShakesLeaveTheScreenAtHome) {
  buildScreen();
  const eng::Vec2 home = layer->getPosition();
  // The greatest offset a shake may have on either axis. If the second shake added its jolt to
  // that of the first, the checks in the loop could exceed it.
  const float strength = layer->shakeStrength();
  layer->shake();
  step(0.1);
  ASSERT_NE(layer->getPosition(), home) << "jolted by the first shake";
  // The screen is off its home at this moment. A shake that took the current position as its home
  // would leave the screen displaced for good.
  layer->shake();
  // Every frame is checked, not just the end, and the 1e-3 allows for float rounding. After these
  // 20 frames both shakes must be over, with no action left running.
  for (int frame = 0; frame < 20; ++frame) {
    step(kFrame);
    EXPECT_LE(std::fabs(layer->getPositionX() - home.x), strength + 1e-3f);
    EXPECT_LE(std::fabs(layer->getPositionY() - home.y), strength + 1e-3f);
  }
  EXPECT_EQ(layer->getPosition(), home);
  EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
}

// Reduced motion: the screen stays still, and the bursts made meanwhile are half as long.
TEST_F(GameScreenTest, WithReducedMotionTheScreenDoesNotShake) {
  buildScreen();
  // The setting is static, so it outlives this screen and must be switched off again below.
  // Switching it also changes the particle burst scale at once, before any burst is made.
  MotionSetting::setReduced(true);
  const eng::Vec2 home = layer->getPosition();
  layer->shake();
  step(0.1);
  EXPECT_EQ(layer->getPosition(), home);
  EXPECT_FLOAT_EQ(eng::ParticleSystem::getBurstScale(), MotionSetting::kBurstScale);
  MotionSetting::setReduced(false);
  EXPECT_FLOAT_EQ(eng::ParticleSystem::getBurstScale(), 1);
  // The same screen shakes again without a rebuild, so the setting has to be read when a shake
  // starts, not when the screen is built.
  layer->shake();
  step(0.1);
  EXPECT_NE(layer->getPosition(), home);
}

// --- score ------------------------------------------------------------------------------------------------

TEST_F(GameScreenTest, AScoreGainIsCountedUpOnePointAtATimeOverHalfASecond) {
  buildScreenWithDisplay();
  ASSERT_NE(display->getCurScoreLabel(), nullptr);
  layer->updateScore(45);
  EXPECT_EQ(score(), 45) << "the game state has the score at once";
  std::vector<int> shown;
  // Collects each new value the label shows until it reaches 30. At 45 points in 0.5 s that takes
  // about 0.33 s, which is why the elapsed time must be above 0.3 s. The limit of 1.0 s ends the
  // loop if the count stops.
  while (shown.empty() || shown.back() < 30) {
    step(kFrame);
    const int now = std::stoi(shownScore());
    if (shown.empty() || shown.back() != now) shown.push_back(now);
    ASSERT_LT(director().getTotalTime(), 1.0) << "the count stalled";
  }
  EXPECT_EQ(shown.front(), 1);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_GT(director().getTotalTime(), 0.3) << "counted over about half a second";

  // The label stands near 30 here, but the new count starts from the real score of 45. 20 points
  // in 0.5 s means one every 0.025 s, so after 0.03 s it shows 46. It ends at 45 + 20 = 65.
  layer->updateScore(20);
  step(0.03);
  EXPECT_EQ(std::stoi(shownScore()), 46) << "a gain mid-count goes on from the real score";
  step(0.6);
  EXPECT_EQ(shownScore(), "65");
  EXPECT_EQ(display->getCurScoreNum(), 65);
}

// In the first case the score goes 110, 130, 160 against a best of 120: the second gain passes it
// and is celebrated, the third is not. A total of exactly 120 does not count as beaten, nor does a
// best of 0.
TEST_F(GameScreenTest, ANewBestIsCelebratedOncePerGameAndNeverInAFirstGame) {
  struct Case {
    const char* what;
    int best;
    std::vector<int> gains;
    long celebrations;
    bool practice = false;
  } cases[] = {
      {"beaten once", 120, {110, 20, 30}, 1},
      {"equal is not better", 120, {120}, 0},
      {"a first game", 0, {50}, 0},
      {"a practice game keeps no records", 120, {130}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The variant is shared by the whole process, so each case chooses it before its screen is
    // built, and the test returns to the normal one at the end.
    if (c.practice) {
      PlayVariant::shared().startPractice();
    } else {
      PlayVariant::shared().startNormal();
    }
    GameData::getInstance()->setBestScoreClassicNum(c.best);
    eng::AudioEngine::shared().clearPlayedEffects();
    buildScreenWithDisplay();
    // No time passes between the gains, so the celebration has to follow from the real score and
    // cannot wait for the label to count up to it.
    for (int gain : c.gains) layer->updateScore(gain);
    EXPECT_EQ(played("audio/newRecord.mp3"), c.celebrations);
    EXPECT_EQ(display->getIsNewRecord(), c.celebrations > 0);
    layer->removeFromParent();
  }
  PlayVariant::shared().startNormal();
}

// resetInfoLabel sets the score without counting up: the label reads 150 although no frame has
// run. 80 is below the best of 100 and leaves the crown hidden, 150 shows it.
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
  EXPECT_EQ(played("audio/newRecord.mp3"), 0) << "a restored game is not celebrated again";
}

TEST_F(GameScreenTest, WithoutAScoreFontTheScoreIsStillKept) {
  // Both calls are needed before the build: with the search paths alone emptied, a font loaded
  // earlier could still come from the cache.
  eng::FileLoader::shared().setSearchPaths({});
  eng::BitmapFont::clearCache();
  buildScreenWithDisplay();
  EXPECT_EQ(display->getCurScoreLabel(), nullptr);
  layer->updateScore(12);
  step(0.6);
  EXPECT_EQ(display->getCurScoreNum(), 12);
  EXPECT_EQ(score(), 12);
}

// --- game over --------------------------------------------------------------------------------------------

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
    // The records outlast a single case, so the other modes are set to 0 to remove what an earlier
    // case stored.
    for (GAMEMODE m : {GAMEMODE_CLASSIC, GAMEMODE_SURVIVAL, GAMEMODE_BOMB}) setBest(m, m == c.mode ? c.best : 0);
    // All three modes start with a saved game, so the checks can tell dropping this mode's save
    // from dropping every save.
    data->setIsNeedTipLoadGameInfo(true);
    data->setIsNeedTipLoadStairGameInfo(true);
    data->setIsNeedTipLoadBombGameInfo(true);
    data->setIsStartNewGame(false);
    HostRegistry::shared().clearCalls();
    buildScreenWithDisplay();
    fill(3, 3, 5);
    display->resetInfoLabel(c.score);

    layer->gameOver();
    EXPECT_TRUE(layer->getIsGameOver());
    EXPECT_FALSE(display->isPauseEnabled());
    EXPECT_TRUE(data->getIsStartNewGame());
    EXPECT_EQ(bestOf(c.mode), c.storedBest);
    // 150 over 100 and 30 over 0 are submitted; 150 against 200 is not, because the stored best
    // stays at 200.
    EXPECT_EQ(callsTo("submitScore"), c.storedBest == c.score ? 1u : 0u) << "only a new best is submitted";
    EXPECT_EQ(data->getIsNeedTipLoadGameInfo(), c.mode != GAMEMODE_CLASSIC) << "only this mode's save is dropped";
    EXPECT_EQ(data->getIsNeedTipLoadStairGameInfo(), c.mode != GAMEMODE_SURVIVAL);
    EXPECT_EQ(data->getIsNeedTipLoadBombGameInfo(), c.mode != GAMEMODE_BOMB);

    // The steps bracket the greying: the block keeps its own picture at 0.95 s after the game over
    // and is grey at 1.05 s.
    step(0.95);
    EXPECT_EQ(board->getGirdAt(3, 3)->getSpriteFrameName(), Cell::blockFrameName(5));
    step(0.1);
    EXPECT_EQ(board->getGirdAt(3, 3)->getSpriteFrameName(), "game_block_gray.png");
    EXPECT_EQ(sounds().back(), "audio/over.mp3");
    layer->removeFromParent();
  }
}

TEST_F(GameScreenTest, TheVideoContinueIsOfferedOncePerGameAndOnlyWithAVideoReady) {
  struct Case {
    const char* what;
    bool videoReady;
    bool usedBefore;
    bool offered;
  } cases[] = {{"ready", true, false, true}, {"no video", false, false, false}, {"used", true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setRewardedVideoReady(c.videoReady);
    // A rating prompt is due on every third finished game and would take the place of the result.
    // Starting from 0 keeps it out of these cases.
    GameData::getInstance()->setPlayCount(0);
    buildFullScreen();
    layer->setRewardVideoUsed(c.usedBefore);
    layer->gameOver();
    // Neither dialog may be there at 2.95 s; by 3.05 s one of the two must be.
    step(2.95);
    EXPECT_EQ(layer->getChildByName("video_ads_dialog"), nullptr);
    EXPECT_EQ(layer->getChildByName("overLayer"), nullptr);
    step(0.1);
    eng::Node* offer = layer->getChildByName("video_ads_dialog");
    EXPECT_EQ(offer != nullptr, c.offered);
    EXPECT_EQ(layer->getChildByName("overLayer") == nullptr, c.offered) << "without an offer the result shows";
    if (offer) {
      EXPECT_EQ(offer->getLocalZOrder(), 400);
      EXPECT_FALSE(static_cast<VideoAdsConfirmDialog*>(offer)->getWithBomb()) << "the offer form, with a panel";
      // The game's one video counts as used as soon as it is offered, before the player has
      // watched or declined it.
      EXPECT_TRUE(layer->getRewardVideoUsed());
    }
    layer->removeFromParent();
  }
}

// Play cannot go on while a watched video's reward is on its way (the second between the report and the
// continue) nor while the result slides in before its buttons can be pressed: the game is not settled then.
TEST_F(GameScreenTest, TheGameIsNotSettledWhileAVideosRewardOrTheResultIsOnItsWay) {
  setRewardedVideoReady(true);
  buildFullScreen();
  step(1);
  layer->gameOver();
  step(3.1);
  auto* offer = dynamic_cast<VideoAdsConfirmDialog*>(layer->getChildByName("video_ads_dialog"));
  ASSERT_NE(offer, nullptr);
  offer->confirm_callBack();
  // Reports the video as watched directly on the delegate. The loop below then stays just short of
  // the one second after which the game continues.
  CAdsDelegate::getInstance()->onRewardedAdViewed();
  for (float waited = 0; waited < 0.9f; waited += 0.1f) {
    step(0.1f);
    ASSERT_NE(layer->getChildByName("video_ads_dialog"), nullptr);
    EXPECT_FALSE(isPlaySettled(*layer)) << "the reward is on its way after " << waited << " s";
  }
  // Waits for as long as it takes, but for no more than 300 frames or 5 s, so a game that never
  // settles fails the checks instead of hanging the test.
  for (int frame = 0; frame < 300 && !isPlaySettled(*layer); ++frame) step(1.0f / 60);
  EXPECT_FALSE(layer->getIsGameOver()) << "the game goes on";
  EXPECT_TRUE(isPlaySettled(*layer));
  layer->removeFromParent();

  setRewardedVideoReady(false);
  buildFullScreen();
  step(1);
  layer->playOverAni(false);
  auto* over = dynamic_cast<OverLayer*>(layer->getChildByName("overLayer"));
  ASSERT_NE(over, nullptr);
  EXPECT_FALSE(isPlaySettled(*layer)) << "the result is sliding in";
  step(OverLayer::kPanelSeconds + 0.2f);
  EXPECT_TRUE(isPlaySettled(*layer)) << "the result is up, its buttons pressable";
}

TEST_F(GameScreenTest, ABestBeatenBeforeAContinueIsKeptAndTheNextGameOverSkipsTheOffer) {
  setRewardedVideoReady(true);
  setBest(GAMEMODE_CLASSIC, 100);
  buildFullScreen();
  display->resetInfoLabel(150);
  layer->gameOver();
  step(3.05);
  ASSERT_NE(layer->getChildByName("video_ads_dialog"), nullptr);
  EXPECT_EQ(bestOf(GAMEMODE_CLASSIC), 150);

  // The video was watched to the end.
  layer->getChildByName("video_ads_dialog")->removeFromParent();
  layer->continueGame();
  EXPECT_FALSE(layer->getIsGameOver());
  EXPECT_TRUE(display->isPauseEnabled());
  // The continue gives a reward count of 5, the value that a save made during the continued game
  // has to carry.
  EXPECT_EQ(layer->getRewardCounter(), 5);
  EXPECT_EQ(bestOf(GAMEMODE_CLASSIC), 150) << "the continue does not undo the stored best";
  step(2);
  int singles = 0;
  // An empty slot holds a null pointer and adds nothing, so the total matches the slot count only
  // if every slot has a single square.
  for (Cell* piece : tray->getNextCellsVec()) singles += piece && piece->getType() == 0 ? 1 : 0;
  EXPECT_EQ(singles, tray->getNextCellsNum()) << "the game goes on with single squares";

  // The score goes on from the 150 reached before the continue, so the second game over stores
  // 160.
  layer->updateScore(10);
  layer->gameOver();
  EXPECT_EQ(bestOf(GAMEMODE_CLASSIC), 160);
  step(3.05);
  EXPECT_EQ(layer->getChildByName("video_ads_dialog"), nullptr) << "one video continue per game";
  EXPECT_NE(layer->getChildByName("overLayer"), nullptr);
}

// This game is number playCount + 1, so 2 and 5 make it the 3rd and the 6th. Two prompts today
// still allow another, three do not. For a new best, a lead of 80 over 400 is too small and one of
// 120 is enough, unless the old best was 0.
TEST_F(GameScreenTest, TheRatingPromptComesEveryThirdGameOrForABigNewBestWhileAllowed) {
  struct Case {
    const char* what;
    int playCount;  // finished games before this one
    int promptsToday;
    bool rated;
    int bestAtStart, score;
    bool prompt;
  } cases[] = {
      {"1st game", 0, 0, false, 0, 10, false},        {"3rd game", 2, 0, false, 0, 10, true},
      {"6th game", 5, 2, false, 0, 10, true},         {"9th game, three prompts today", 8, 3, false, 0, 10, false},
      {"rated", 2, 0, true, 0, 10, false},            {"480 over 400", 0, 0, false, 400, 480, false},
      {"520 over 400", 0, 0, false, 400, 520, true},  {"520 over a first best of 0", 0, 0, false, 0, 520, false},
      {"520 over 520", 0, 0, false, 520, 520, false}, {"big best, prompts used up", 0, 3, false, 400, 900, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameData* data = GameData::getInstance();
    data->setPlayCount(c.playCount);
    data->setAutoRateCountToday(c.promptsToday);
    // Starting at 7 shows that a prompt adds one to the count rather than setting it.
    data->setAutoRateCount(7);
    data->setRateGame(c.rated);
    setBest(GAMEMODE_CLASSIC, c.bestAtStart);
    buildFullScreen();
    display->resetInfoLabel(c.score);
    // Cleared after the build, so the ad calls counted below come from playOverAni alone.
    HostRegistry::shared().clearCalls();

    // Called directly, which skips the wait and the video offer that gameOver puts before the
    // result.
    layer->playOverAni(true);
    EXPECT_EQ(data->getPlayCount(), c.rated ? c.playCount : c.playCount + 1) << "a rated game is not counted";
    eng::Node* rate = layer->getChildByName("rate_dialog");
    EXPECT_EQ(rate != nullptr, c.prompt);
    EXPECT_EQ(layer->getChildByName("overLayer") == nullptr, c.prompt) << "the prompt comes before the result";
    EXPECT_EQ(data->getAutoRateCountToday(), c.promptsToday + (c.prompt ? 1 : 0));
    EXPECT_EQ(data->getAutoRateCount(), 7 + (c.prompt ? 1 : 0));
    EXPECT_EQ(callsTo("doShowFullAd"), c.prompt ? 0u : 1u) << "an ad only when no prompt is due";
    if (rate) {
      EXPECT_EQ(rate->getLocalZOrder(), 300);
      EXPECT_TRUE(static_cast<NewRateDialog*>(rate)->getIsAuto());
    }
    layer->removeFromParent();
  }
}

TEST_F(GameScreenTest, AVideoStartedButNotFinishedNeverLeadsToAFullScreenAd) {
  buildFullScreen();
  display->resetInfoLabel(42);
  // The argument false means that no full-screen ad may be shown; the result then appears at once
  // with the score of 42.
  layer->playOverAni(false);
  EXPECT_EQ(callsTo("doShowFullAd"), 0u);
  auto* over = dynamic_cast<OverLayer*>(layer->getChildByName("overLayer"));
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->getLocalZOrder(), 200);
  EXPECT_EQ(over->getTargetScore(), 42);

  layer->gameOver();
  // Well past the 3 s after which a game over would bring up an offer or a second result.
  step(5);
  EXPECT_EQ(childrenOf<OverLayer>(layer).size(), 1u) << "a game over while the result is up does nothing";
}

// --- leaving and the back key -----------------------------------------------------------------------------

TEST_F(GameScreenTest, TheBackKeyClosesTheRatingDialogDeclinesTheVideoOfferAndLeavesTheResultForHome) {
  struct Case {
    const char* what;
    bool over, rate, offer;
    const char* screenAfter;
    bool overShown;
  } cases[] = {
      {"running", false, false, false, "GameLayer", false},
      {"video offer open", true, false, true, "GameLayer", true},
      {"automatic rating prompt", false, true, false, "GameLayer", true},
      {"result", true, false, false, "HomeLayer", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    buildFullScreen();
    // The dialogs are put up directly instead of being played towards. Closing the rating prompt
    // or the offer must then bring up the result, which is why overShown is true for both.
    if (c.over) layer->createOverLayer(0);
    if (c.rate) layer->onFullAdClosed(true);
    if (c.offer) layer->addChild(VideoAdsConfirmDialog::create(false), 400, "video_ads_dialog");
    pressBack();
    EXPECT_EQ(layer->getChildByName("rate_dialog"), nullptr);
    EXPECT_EQ(layer->getChildByName("overLayer") != nullptr, c.overShown);
    EXPECT_EQ(layer->getChildByName("video_ads_dialog"), nullptr) << "back is the offer's no thanks";
    EXPECT_EQ(runningScreen(), c.screenAfter);
    // Leaving for home replaces the scene and its layer, so the layer must not be touched again.
    // The case that does this has to stay last in the list.
    if (std::string(c.screenAfter) != "GameLayer") break;  // the fixture's scene is gone
    layer->removeFromParent();
  }
}

TEST_F(GameScreenTest, LeavingByTheHomeButtonSavesAGameInProgressButNotAFinishedOne) {
  for (bool finished : {false, true}) {
    SCOPED_TRACE(finished ? "finished" : "in progress");
    GameData* data = GameData::getInstance();
    // The first pass leaves a saved game behind. Without this reset the finished game would start
    // with the flag already set.
    data->setIsNeedTipLoadGameInfo(false);
    buildFullScreen();
    fill(2, 5, 3);
    display->resetInfoLabel(25);  // a game without a point is not kept
    // The board's model has a score of its own beside the display's, so it is given the same 25.
    board->getModel().score = 25;
    layer->setRewardVideoUsed(true);
    layer->setRewardCounter(2);
    // The game over comes before leaving, so the save is already dropped and the home button must
    // not write it again.
    if (finished) layer->gameOver();
    display->home_callBack();

    EXPECT_EQ(data->getIsNeedTipLoadGameInfo(), !finished);
    EXPECT_EQ(data->getClassicRewardVideo(), !finished);
    EXPECT_EQ(data->getRewardBlocksCount(), finished ? 0 : 2);
    EXPECT_EQ(runningScreen(), "HomeLayer");
    // A finished game leaves nothing to restore, so the resume part below is for the game in
    // progress.
    if (finished) break;

    // The saved game comes back on the next screen of the mode.
    restartScene();
    buildFullScreen();
    layer->loadGameInfo(false);
    ASSERT_NE(board->getGirdAt(2, 5), nullptr);
    EXPECT_EQ(board->getGirdAt(2, 5)->getTag(), 3);
    EXPECT_EQ(display->getCurScoreNum(), 25);
    EXPECT_TRUE(layer->getRewardVideoUsed());
    EXPECT_EQ(layer->getRewardCounter(), 2);
    layer->removeFromParent();
  }
}

// --- continue with a video piece --------------------------------------------------------------------------

TEST_F(GameScreenTest, WithoutATrayTheContinueOperationsDoNothing) {
  // The bare layer has neither tray nor board. Each call must return without using them and
  // without changing the continue or game-over state.
  layer = GameLayer::createBare();
  scene()->addChild(layer);
  layer->continueWithBomb();
  layer->cancelWithBomb();
  layer->continueGame();
  EXPECT_FALSE(layer->getIsContinueWithBomb());
  EXPECT_FALSE(layer->getIsGameOver());
  layer->loadGameInfo(false);  // no board either: logged, nothing else
}

// --- new best ---------------------------------------------------------------------------------------------

TEST_F(GameScreenTest, TheNewBestCelebrationEndsWithTheCrownOnTheScorePanel) {
  // The particle and animation files have to exist before the celebration starts; the next test
  // leaves them out and gets only the crown.
  writeCelebrationFiles();
  buildFullScreen();
  step(1);  // the display has slid into place
  layer->showRecordAni();
  const eng::Vec2 burst = layer->getCenterBg()->getPosition() + eng::Vec2(0, 216);
  const std::vector<eng::ParticleSystem*> bursts = childrenOf<eng::ParticleSystem>(layer);
  ASSERT_EQ(bursts.size(), 3u);
  for (eng::ParticleSystem* particles : bursts) {
    expectNear(particles->getPosition(), burst, "burst");
    EXPECT_EQ(particles->getLocalZOrder(), 199);
  }
  ASSERT_EQ(childrenOf<eng::Armature>(layer).size(), 1u);
  eng::Armature* armature = childrenOf<eng::Armature>(layer).front();
  EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "appear");

  // The banner holds for about a second: no crown at 0.95 s, but at 1.05 s it exists, and the
  // banner has changed to its closing movement.
  step(0.95);
  EXPECT_EQ(layer->getCrown(), nullptr) << "the crown waits for the banner";
  step(0.1);
  ASSERT_NE(layer->getCrown(), nullptr);
  EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "disappear");
  EXPECT_TRUE(childrenOf<eng::ParticleSystem>(layer).empty()) << "finished bursts remove themselves";
  step(0.5);
  EXPECT_TRUE(childrenOf<eng::Armature>(layer).empty());
  EXPECT_FALSE(layer->getCrown()->isVisible());
  // The flown crown's position is in the layer's coordinates and the display reports its own in
  // world coordinates, so the first is converted before they are compared. At the end of the
  // flight the flown crown hides and the panel's crown takes its place.
  expectNear(layer->convertToWorldSpace(layer->getCrown()->getPosition()), display->getCrownWorldPos(), "crown");
  EXPECT_EQ(layer->getCrown()->getScale(), 0.8f);
  EXPECT_TRUE(display->getCrown()->isVisible());

  // Keeps the pointer to show that a second call neither makes another crown nor brings the hidden
  // one back.
  eng::Sprite* flown = layer->getCrown();
  layer->showCrown();
  EXPECT_EQ(layer->getCrown(), flown) << "one crown per game";
  EXPECT_FALSE(flown->isVisible());
}

TEST_F(GameScreenTest, WithoutTheAnimationFilesTheCrownStillFlies) {
  buildFullScreen();
  step(1);
  layer->showRecordAni();
  EXPECT_TRUE(childrenOf<eng::ParticleSystem>(layer).empty());
  EXPECT_TRUE(childrenOf<eng::Armature>(layer).empty());
  // With no banner to wait for, the crown is there at once, 320.4 above the middle of the centre
  // panel, and 0.55 s is enough for its flight.
  ASSERT_NE(layer->getCrown(), nullptr);
  expectNear(layer->getCrown()->getPosition(), layer->getCenterBg()->getPosition() + eng::Vec2(0, 320.4f), "start");
  step(0.55);
  EXPECT_TRUE(display->getCrown()->isVisible());
}
