// The home screen: the mode buttons start or resume their own mode's game, the sound switch, the rate and
// leaderboard buttons, the back key, the layout and the shines' timing.
#include <gtest/gtest.h>

#include <cmath>

#include "HomeFixture.h"
#include "engine/core/Scene.h"
#include "engine/render/Scale9Sprite.h"
#include "game/shell/ExitDialog.h"
#include "game/shell/MySprite.h"
#include "game/shell/NewRateDialog.h"
#include "game/shell/SceneManager.h"

class HomeLayerTest : public HomeFixture {};

TEST_F(HomeLayerTest, BuildingTheScreenClearsTheFirstRunFlagAndEnablesShaking) {
  // Set to true first, so that the false below can only come from building the screen. Shaking
  // likewise starts switched off in the fixture's set-up.
  gameData().setIsFirstIn(true);
  addHome();
  EXPECT_FALSE(gameData().getIsFirstIn());
  EXPECT_TRUE(CPlatformDelegate::getInstance()->getEnableShake());
}

TEST_F(HomeLayerTest, TheSceneManagerBuildsTheHomeScreen) {
  eng::Scene* built = SceneManager::getInstance()->createScene("HomeLayer");
  ASSERT_NE(built, nullptr);
  EXPECT_NE(dynamic_cast<HomeLayer*>(built->getChildByName("HomeLayer")), nullptr);
}

// One row for the mode button test: the button to tap, whether that mode has a saved game, and the
// event name the tap must report.
struct ModeCase {
  GAMEMODE mode;
  bool ownSavedGame;
  const char* event;
};

class HomeModeButtonTest : public HomeLayerTest, public ::testing::WithParamInterface<ModeCase> {};

// Every other mode's saved-game flag is set to the opposite, so a button that looked at the wrong mode
// would choose wrongly.
TEST_P(HomeModeButtonTest, SetsTheModeResetsTheScoreAndResumesOnlyItsOwnSavedGame) {
  const ModeCase& c = GetParam();
  GameData& data = gameData();
  // Indexed classic, survival, bomb. For classic with a saved game this gives true, false, false;
  // for survival without one it gives true, false, true.
  const bool flags[3] = {c.mode == GAMEMODE_CLASSIC ? c.ownSavedGame : !c.ownSavedGame,
                         c.mode == GAMEMODE_SURVIVAL ? c.ownSavedGame : !c.ownSavedGame,
                         c.mode == GAMEMODE_BOMB ? c.ownSavedGame : !c.ownSavedGame};
  data.setIsNeedTipLoadGameInfo(flags[0]);
  data.setIsNeedTipLoadStairGameInfo(flags[1]);
  data.setIsNeedTipLoadBombGameInfo(flags[2]);
  data.setCurScoreNum(321);
  // Starts from a mode other than the one under test, bomb for classic and survival and classic
  // for bomb, so the mode read after the tap must have been set by the button. The score of 321
  // does the same for the reset to 0.
  data.setGameMode(c.mode == GAMEMODE_BOMB ? GAMEMODE_CLASSIC : GAMEMODE_BOMB);
  HomeLayer* home = addHome();
  step(0.1);

  tap(home->getModeButton(c.mode));
  EXPECT_EQ(data.getGameMode(), c.mode);
  EXPECT_EQ(data.getCurScoreNum(), 0);
  // A new game is started exactly when this mode has no saved game, whatever the other two flags
  // say.
  EXPECT_EQ(data.getIsStartNewGame(), !c.ownSavedGame);
  // Comparing the whole list also checks that the event was reported once, with a single argument.
  EXPECT_EQ(argsOf("doEventByName"), (std::vector<std::vector<std::string>>{{c.event}}));
  // Runs one frame before looking at the running scene, so a replacement that waits for the next
  // frame has happened.
  step(kFrame);
  ASSERT_NE(director().getRunningScene(), nullptr);
  EXPECT_NE(director().getRunningScene()->getChildByName("GameLayer"), nullptr);
}

// Each mode appears with and without its own saved game, so both resuming and starting anew are
// covered for every button.
INSTANTIATE_TEST_SUITE_P(AllModes, HomeModeButtonTest,
                         ::testing::Values(ModeCase{GAMEMODE_CLASSIC, true, "game_classic"},
                                           ModeCase{GAMEMODE_CLASSIC, false, "game_classic"},
                                           ModeCase{GAMEMODE_SURVIVAL, true, "game_survival"},
                                           ModeCase{GAMEMODE_SURVIVAL, false, "game_survival"},
                                           ModeCase{GAMEMODE_BOMB, true, "game_bomb"},
                                           ModeCase{GAMEMODE_BOMB, false, "game_bomb"}));

// Switching off is silent, switching on clicks although sound was off; the choice outlives the screen and
// the process.
TEST_F(HomeLayerTest, TheSoundButtonSwitchesMusicAndSoundTogetherAndTheChoiceIsKept) {
  HomeLayer* home = addHome();
  MySprite* sound = home->getSoundBtn();
  ASSERT_NE(sound, nullptr);
  // The button's tag carries the switch state along with its icon: kSoundOnTag while sound is on,
  // 0 while it is off.
  EXPECT_EQ(sound->getTag(), HomeLayer::kSoundOnTag);
  EXPECT_EQ(sound->getIcon()->getSpriteFrameName(), "main_btn_sound_on.png");
  step(0.1);

  tap(sound);
  EXPECT_FALSE(Audio::getInstance()->getMusicCanPlay());
  EXPECT_FALSE(Audio::getInstance()->getSoundCanPlay());
  EXPECT_EQ(sound->getIcon()->getSpriteFrameName(), "main_btn_sound_off.png");
  EXPECT_EQ(sound->getTag(), 0);
  EXPECT_EQ(countBtnSounds(), 0);

  // What a new process would see.
  home->removeFromParent();
  // The game data, the settings store and the audio switch all live on in shared objects. All
  // three are renewed before the next screen is built, so its icon and tag must come from the
  // stored choice.
  GameData::resetInstance();
  eng::SettingsStore::reopenShared();
  Audio::purgeInstance();
  HomeLayer* again = addHome();
  step(0.1);
  ASSERT_NE(again->getSoundBtn(), nullptr);
  EXPECT_EQ(again->getSoundBtn()->getIcon()->getSpriteFrameName(), "main_btn_sound_off.png");
  EXPECT_EQ(again->getSoundBtn()->getTag(), 0);

  tap(again->getSoundBtn());
  // The click is heard only if sound is enabled before it is played. The tap further down switches
  // sound off again, and the count staying at 1 shows that it adds no click.
  EXPECT_EQ(countBtnSounds(), 1);
  EXPECT_TRUE(Audio::getInstance()->getMusicCanPlay());
  EXPECT_TRUE(Audio::getInstance()->getSoundCanPlay());
  EXPECT_EQ(again->getSoundBtn()->getIcon()->getSpriteFrameName(), "main_btn_sound_on.png");

  tap(again->getSoundBtn());
  EXPECT_EQ(countBtnSounds(), 1);
}

TEST_F(HomeLayerTest, RateOpensTheRatingDialogAndRankTheLeaderboardList) {
  HomeLayer* home = addHome();
  step(0.1);
  tap(home->getRankBtn());
  EXPECT_EQ(argsOf("showLeaderboard"), (std::vector<std::vector<std::string>>{{""}}));

  tap(home->getRateBtn());
  auto* dialog = dynamic_cast<NewRateDialog*>(home->getChildByName("rate_dialog"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getLocalZOrder(), HomeLayer::kRateDialogZ);
  // A dialog the player asked for must not be marked as one that opened by itself.
  EXPECT_FALSE(dialog->getIsAuto());
}

// Counts direct children with the name. getChildByName returns a single node, so it could not tell
// one dialog from two stacked ones.
static int countChildren(const eng::Node* parent, const std::string& name) {
  int count = 0;
  for (const eng::Node* child : parent->getChildren()) count += child->getName() == name ? 1 : 0;
  return count;
}

TEST_F(HomeLayerTest, BackOpensTheExitDialogClosesItAgainAndClosesTheRatingDialogFirst) {
  HomeLayer* home = addHome();
  eng::EventDispatcher& events = director().getEventDispatcher();
  // The menu key must not act like the back key, so no exit dialog may appear.
  events.keyReleased(eng::KeyCode::MENU);
  EXPECT_EQ(home->getChildByName("exit_dialog"), nullptr);

  tap(home->getRateBtn());
  ASSERT_NE(home->getChildByName("rate_dialog"), nullptr);
  // One press may do only one thing: it closes the rating dialog and must not open the exit dialog
  // as well. That takes the next press.
  pressBack();
  EXPECT_EQ(home->getChildByName("rate_dialog"), nullptr);
  EXPECT_EQ(home->getChildByName("exit_dialog"), nullptr);

  pressBack();
  EXPECT_EQ(countChildren(home, "exit_dialog"), 1);
  auto* exit = dynamic_cast<ExitDialog*>(home->getChildByName("exit_dialog"));
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->getLocalZOrder(), HomeLayer::kExitDialogZ);
  pressBack();  // answers it: no
  EXPECT_EQ(countChildren(home, "exit_dialog"), 0);
}

// The three small buttons sit centred under the mode buttons, and each mode button carries its icon.
TEST_F(HomeLayerTest, ButtonsAreLaidOutOnTheWindow) {
  HomeLayer* home = addHome();
  const float w = 720, h = 1280;
  // Both arrays are indexed with the GAMEMODE value, so their entries must follow the enum's
  // order. On a window 1280 high the buttons sit at about y 678.4, 537.6 and 396.8.
  const float ys[3] = {0.53f, 0.42f, 0.31f};
  const char* icons[3] = {"game_classic.png", "game_arcade.png", "game_bomb.png"};
  for (GAMEMODE mode : {GAMEMODE_CLASSIC, GAMEMODE_SURVIVAL, GAMEMODE_BOMB}) {
    MySprite* button = home->getModeButton(mode);
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->getPositionX(), w * 0.5f);
    EXPECT_FLOAT_EQ(button->getPositionY(), h * ys[mode]);
    EXPECT_EQ(button->getIcon()->getSpriteFrameName(), icons[mode]);
  }
  // The small buttons are compared by their centres in world space, so the check does not depend
  // on which node holds them. The rate button belongs at x 360, y 217.6.
  EXPECT_NEAR(worldCentre(home->getRateBtn()).x, w / 2, 0.01);
  EXPECT_NEAR(worldCentre(home->getRateBtn()).y, h * 0.17f, 0.01);
  const float left = worldCentre(home->getSoundBtn()).x, right = worldCentre(home->getRankBtn()).x;
  // The sound and rank buttons must be equally far from the centre line; the next check makes sure
  // that sound is the left one, since a swapped pair or two buttons on the same spot could also be
  // symmetrical.
  EXPECT_NEAR(w / 2 - left, right - w / 2, 0.01);
  EXPECT_LT(left, right);
}

// Each shine waits 1 s, 1.1 s and 1.2 s, sweeps for 0.5 s and starts over every 5.5 s.
TEST_F(HomeLayerTest, ShinesSweepStaggeredAndRepeatEveryFiveAndAHalfSeconds) {
  HomeLayer* home = addHome();
  auto x = [home](GAMEMODE mode) { return home->getShine(mode)->getPositionX(); };
  for (GAMEMODE mode : {GAMEMODE_CLASSIC, GAMEMODE_SURVIVAL, GAMEMODE_BOMB}) ASSERT_NE(home->getShine(mode), nullptr);
  step(1.0);
  // The classic shine has just finished its 1 s wait and is still at the start of its sweep, which
  // runs from -250 to 250, or 100 units in 0.1 s.
  EXPECT_NEAR(x(GAMEMODE_CLASSIC), -250, 1);
  step(0.5);
  // At 1.5 s classic has swept its full 0.5 s. Survival, started at 1.1 s, has swept for 0.4 s:
  // -250 + 400 = 150. Bomb, started at 1.2 s, has swept for 0.3 s: -250 + 300 = 50.
  EXPECT_NEAR(x(GAMEMODE_CLASSIC), 250, 1);
  EXPECT_NEAR(x(GAMEMODE_SURVIVAL), 150, 1);
  EXPECT_NEAR(x(GAMEMODE_BOMB), 50, 1);
  step(0.2);
  EXPECT_NEAR(x(GAMEMODE_BOMB), 250, 1);
  // Brings the clock from 1.7 s to 6.75 s, which is 1.25 s into the second cycle. Classic has
  // swept for 0.25 s and is at 0, survival for 0.15 s and is at -100, bomb for 0.05 s and is at
  // -200.
  step(5.5 - 1.7 + 1.25);  // the second cycle, halfway through the classic sweep
  EXPECT_NEAR(x(GAMEMODE_CLASSIC), 0, 1);
  EXPECT_NEAR(x(GAMEMODE_SURVIVAL), -100, 1);
  EXPECT_NEAR(x(GAMEMODE_BOMB), -200, 1);
}

TEST_F(HomeLayerTest, LeavingTheScreenStopsEveryEndlessAnimation) {
  HomeLayer* home = addHome();
  step(0.5);
  // The RefPtrs keep the nodes alive after the screen is removed, so their action counts can still
  // be read.
  std::vector<eng::RefPtr<eng::Node>> animated;
  for (eng::Node* node : home->getStarNode()->getChildren()) animated.emplace_back(node);
  for (eng::Node* node : home->getGlowNode()->getChildren()) animated.emplace_back(node);
  animated.emplace_back(home->getShine(GAMEMODE_CLASSIC));
  // Fixes the number of nodes at 14, so the loops below cannot pass on empty or incomplete lists.
  ASSERT_EQ(animated.size(), 7u + 2u + 4u + 1u);
  // Every node must be animated beforehand; otherwise a count of 0 after leaving would prove
  // nothing.
  for (const auto& node : animated) EXPECT_GT(node->getNumberOfRunningActions(), 0u);

  home->removeFromParent();
  step(kFrame);
  for (const auto& node : animated) EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
