// The head-up display's panels and pause menu: opening and closing it, its buttons (sound, replay, home,
// vibration) and what they store.
#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/shell/MySprite.h"
#include "game/shell/Reward.h"

namespace {

// Drives the display at the top of the game screen through taps and direct calls, then reads back
// positions, scales, icons, labels and stored settings. Each test builds the screen with
// buildSettledScreen, because places are compared only once the display has slid in. Tests that
// press a menu button first tap pause and step 0.25 s, so that the button has reached its open
// place. Audio and GameData are shared instances: dropping one and fetching it again shows that a
// choice was stored. Tests that build several screens remove the old layer or restart the scene in
// between.
void expectNear(const eng::Vec2& actual, const eng::Vec2& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01) << what;
}

}  // namespace

class ItemLayerTest : public ScreenFixture {
 protected:
  // The screen with its display slid into place.
  void buildSettledScreen() {
    // The one-second step outlasts the slide-in. Without it the places below would be compared
    // while the display is still moving.
    buildFullScreen();
    step(1);
  }

  // A place on the strip: fractions of game_top_bg (700 x 140, centred at (360, 1139.2)).
  static eng::Vec2 onBar(float px, float py) { return eng::Vec2(10 + 700 * px, 1069.2f + 140 * py); }

  // Follows the icon without a check, so the button passed in must have one.
  std::string iconOf(const MySprite* button) const { return button->getIcon()->getSpriteFrameName(); }
  static long clicks() { return played("audio/btn.mp3"); }
};

TEST_F(ItemLayerTest, ThePauseButtonSlidesThePanelsOutAndTheMenuInAndBack) {
  buildSettledScreen();
  expectNear(display->getScoreBg()->getPosition(), onBar(0.595f, 0.49f), "score panel");
  expectNear(display->getBestScoreBg()->getPosition(), onBar(0.23f, 0.5f), "best panel");
  // Both x values are fractions for onBar: the sound button waits at 10 + 700 * 0.7 = 500 while
  // closed and stands at 10 + 700 * 0.4 = 290 when open. Closed buttons keep a place on the strip
  // and are hidden by scale 0 alone.
  struct Button {
    const char* what;
    MySprite* button;
    float closedX, openX;
  } buttons[] = {{"sound", display->getSoundBtn(), 0.7f, 0.4f},
                 {"replay", display->getReplayBtn(), 0.52f, 0.255f},
                 {"home", display->getHomeBtn(), 0.34f, 0.11f},
                 {"shake", display->getShakeBtn(), 0.88f, 0.545f},
                 {"settings", display->getSettingsBtn(), 0.88f, 0.69f}};
  for (const Button& b : buttons) {
    ASSERT_NE(b.button, nullptr) << b.what;
    expectNear(b.button->getPosition(), onBar(b.closedX, 0.5f), b.what);
    EXPECT_EQ(b.button->getScale(), 0) << b.what;
  }

  tap(display->getPauseBtn());
  EXPECT_TRUE(display->isOnPuaseOn());
  // Stops 0.1 s into the slide, so the second tap lands while the panels still move. Had that tap
  // been taken, the flag would have flipped back to false. The next 0.15 s completes the
  // animation.
  step(0.1);
  tap(display->getPauseBtn());
  EXPECT_TRUE(display->isOnPuaseOn()) << "a touch during the animation is ignored";
  step(0.15);
  EXPECT_FALSE(display->isPauseActing());
  for (const Button& b : buttons) {
    expectNear(b.button->getPosition(), onBar(b.openX, 0.5f), b.what);
    EXPECT_EQ(b.button->getScale(), 1) << b.what;
  }
  // Both panels move left by 0.7 of the strip, 490 units: the score panel's x goes from 426.5 to
  // -63.5 and the best panel's from 171 to -319.
  expectNear(display->getScoreBg()->getPosition(), onBar(-0.105f, 0.49f), "score panel out");
  expectNear(display->getBestScoreBg()->getPosition(), onBar(-0.47f, 0.5f), "best panel out");
  EXPECT_EQ(display->getScoreBg()->getScale(), 0);
  EXPECT_EQ(display->getBestScoreBg()->getScale(), 0);

  tap(display->getPauseBtn());
  EXPECT_FALSE(display->isOnPuaseOn());
  // One frame is enough for the scale to return, long before the slide ends, so the panels are
  // visible on their way in. Their places are checked only after the further 0.25 s.
  step(kFrame);
  EXPECT_EQ(display->getScoreBg()->getScale(), 1) << "the panels come back at once and slide in";
  step(0.25);
  for (const Button& b : buttons) {
    expectNear(b.button->getPosition(), onBar(b.closedX, 0.5f), b.what);
    EXPECT_EQ(b.button->getScale(), 0) << b.what;
  }
  expectNear(display->getScoreBg()->getPosition(), onBar(0.595f, 0.49f), "score panel home");
  expectNear(display->getBestScoreBg()->getPosition(), onBar(0.23f, 0.5f), "best panel home");
}

TEST_F(ItemLayerTest, AClosedMenusHiddenButtonsCannotBePressed) {
  buildSettledScreen();
  eng::Scene* running = director().getRunningScene();
  // The first two points, (374, 1139.2) and (248, 1139.2), are the closed places of replay and
  // home, where the buttons still sit at scale 0.
  for (const eng::Vec2& point : {onBar(0.52f, 0.5f), onBar(0.34f, 0.5f), eng::Vec2(20, 20), eng::Vec2(45, 45)}) {
    tapAt(point);
  }
  // Lets a scene change requested by one of the taps take effect before the running scene is
  // compared.
  step(kFrame);
  EXPECT_EQ(director().getRunningScene(), running) << "neither replay nor home was pressed";
  EXPECT_EQ(clicks(), 0);
  EXPECT_TRUE(Audio::getInstance()->getSoundCanPlay());
}

TEST_F(ItemLayerTest, TheSoundButtonSwitchesBothAndClicksOnlyWhenTurningSoundOn) {
  buildSettledScreen();
  MySprite* sound = display->getSoundBtn();
  EXPECT_EQ(iconOf(sound), "main_btn_sound_on.png");
  tap(display->getPauseBtn());
  step(0.25);
  // Counted after the menu is open, so a click from the pause button cannot be mistaken for one
  // from the sound button.
  const long clicksBefore = clicks();

  tap(sound);
  EXPECT_FALSE(Audio::getInstance()->getMusicCanPlay());
  EXPECT_FALSE(Audio::getInstance()->getSoundCanPlay());
  EXPECT_EQ(iconOf(sound), "main_btn_sound_off.png");
  EXPECT_EQ(clicks(), clicksBefore) << "switching sound off is silent";

  tap(sound);
  EXPECT_TRUE(Audio::getInstance()->getMusicCanPlay());
  EXPECT_TRUE(Audio::getInstance()->getSoundCanPlay());
  EXPECT_EQ(iconOf(sound), "main_btn_sound_on.png");
  EXPECT_EQ(clicks(), clicksBefore + 1) << "switching sound on clicks although sound was off";

  // Leaves sound off, then drops the Audio instance so that the next getInstance must read the
  // stored choice. The rebuilt screen has to pick its icon and tag from that choice too.
  tap(sound);
  Audio::purgeInstance();
  EXPECT_FALSE(Audio::getInstance()->getMusicCanPlay()) << "the choice is stored";
  EXPECT_FALSE(Audio::getInstance()->getSoundCanPlay());
  layer->removeFromParent();
  buildSettledScreen();
  EXPECT_EQ(iconOf(display->getSoundBtn()), "main_btn_sound_off.png");
  EXPECT_NE(display->getSoundBtn()->getTag(), ItemLayer::kSoundOnTag);
}

TEST_F(ItemLayerTest, TheShakeButtonFlipsTheStoredVibrationSwitch) {
  // Starts from a known state, since the icon of a newly built button follows the stored switch.
  GameData::getInstance()->shakeOn();
  buildSettledScreen();
  MySprite* shake = display->getShakeBtn();
  EXPECT_EQ(iconOf(shake), "game_btn_shake_on.png");
  tap(display->getPauseBtn());
  step(0.25);
  tap(shake);
  EXPECT_EQ(iconOf(shake), "game_btn_shake_off.png");
  // A new GameData can know the flipped value only from the store. The tap that follows also shows
  // that the existing button keeps working after the instance was replaced.
  GameData::resetInstance();
  EXPECT_FALSE(GameData::getInstance()->getIsShakeOn());
  tap(shake);
  EXPECT_EQ(iconOf(shake), "game_btn_shake_on.png");
  GameData::resetInstance();
  EXPECT_TRUE(GameData::getInstance()->getIsShakeOn());
}

TEST_F(ItemLayerTest, ReplayStartsANewGameOfTheModeAndReportsIt) {
  const std::pair<GAMEMODE, const char*> modes[] = {
      {GAMEMODE_CLASSIC, "game_classic"}, {GAMEMODE_SURVIVAL, "game_survival"}, {GAMEMODE_BOMB, "game_bomb"}};
  for (const auto& [mode, event] : modes) {
    SCOPED_TRACE(event);
    restartScene();
    setMode(mode);
    // Cleared before the press, as are the recorded host calls, so the flag and the single event
    // seen afterwards can come only from this round.
    GameData::getInstance()->setIsStartNewGame(false);
    HostRegistry::shared().clearCalls();
    buildSettledScreen();
    eng::Scene* running = director().getRunningScene();
    tap(display->getPauseBtn());
    step(0.25);
    tap(display->getReplayBtn());
    EXPECT_TRUE(GameData::getInstance()->getIsStartNewGame());
    EXPECT_EQ(runningScreen(), "GameLayer");
    EXPECT_NE(director().getRunningScene(), running) << "a fresh screen";
    ASSERT_EQ(argsOf("doEventByName").size(), 1u);
    EXPECT_EQ(argsOf("doEventByName")[0][0], event);
  }
}

TEST_F(ItemLayerTest, TheMenuIsClosedToAFinishedGameAndToADisplayWithoutAScreen) {
  buildSettledScreen();
  layer->gameOver();
  EXPECT_FALSE(display->getPauseBtn()->isEnabled());
  // Calls the handler directly, past the disabled button: the handler itself must refuse to open
  // the menu once the game is over.
  display->pause_callBack();
  EXPECT_FALSE(display->isOnPuaseOn());
  layer->continueGame();
  EXPECT_TRUE(display->getPauseBtn()->isEnabled());

  // This display hangs directly on the scene, with no game layer above it. Pause and home must
  // then do nothing, while replay must still work.
  ItemLayer* alone = ItemLayer::create();
  director().getRunningScene()->addChild(alone);
  eng::Scene* running = director().getRunningScene();
  alone->pause_callBack();
  alone->home_callBack();
  EXPECT_FALSE(alone->isOnPuaseOn());
  EXPECT_EQ(runningScreen(), "GameLayer") << "home does nothing without a game screen";
  EXPECT_EQ(director().getRunningScene(), running);
  alone->replay_callBack();
  // The new scene is looked for a frame later. From here on the lone display is not touched again,
  // as it belonged to the replaced scene.
  step(kFrame);
  EXPECT_NE(director().getRunningScene(), running) << "replay still restarts the game";
}

TEST_F(ItemLayerTest, TheBestPanelKeepsTheModesBestAsItWasAtTheStart) {
  GameData* data = GameData::getInstance();
  data->setBestScoreClassicNum(11);
  data->setBestScoreSurvivalNum(22);
  data->setBestScoreBombNum(33);
  const std::pair<GAMEMODE, const char*> modes[] = {
      {GAMEMODE_CLASSIC, "11"}, {GAMEMODE_SURVIVAL, "22"}, {GAMEMODE_BOMB, "33"}};
  for (const auto& [mode, shown] : modes) {
    SCOPED_TRACE(shown);
    setMode(mode);
    buildSettledScreen();
    ASSERT_NE(display->getBestScoreLabel(), nullptr);
    EXPECT_EQ(display->getBestScoreLabel()->getString(), shown);
    // 100 beats all three bests, so a panel that followed the score would show it. The 0.6 s gives
    // the score label time to reach its final number.
    display->updateScore(100);
    step(0.6);
    EXPECT_EQ(display->getBestScoreLabel()->getString(), shown) << "not updated during play";
    EXPECT_EQ(display->getCurScoreLabel()->getString(), "100");
    layer->removeFromParent();
  }
}

// A long number is scaled down to stay inside its panel; a short one keeps the display's size.
TEST_F(ItemLayerTest, LongNumbersAreFittedToTheirPanels) {
  // Narrow panels: at the display's size the score fits 48 units, the best 38 (digits are 12 units apart).
  registerPlaceholderFrames({"game_score_bg.png", "game_best_score_bg.png"}, eng::Size(60, 70));
  // At scale 0.55 six digits take 6 * 12 * 0.55 = 39.6 units: too wide for the best's 38.4, but
  // within the score's 48. Nine digits take 59.4 and exceed 48 as well, while three take 19.8 and
  // fit either panel.
  struct Case {
    int best, score;
    bool bestScaled, scoreScaled;
  } cases[] = {{100, 117, false, false}, {100000, 100000, true, false}, {999, 100000000, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    // Set before the screen is built, because the best label takes its number then; the score is
    // put in afterwards through resetInfoLabel.
    GameData::getInstance()->setBestScoreClassicNum(c.best);
    buildSettledScreen();
    display->resetInfoLabel(c.score);
    struct Number {
      const char* what;
      eng::Label* label;
      float room;
      bool scaled;
    } numbers[] = {{"best", display->getBestScoreLabel(), 0.64f * 60, c.bestScaled},
                   {"score", display->getCurScoreLabel(), 0.8f * 60, c.scoreScaled}};
    for (const Number& n : numbers) {
      ASSERT_NE(n.label, nullptr) << n.what;
      EXPECT_LE(n.label->getContentSize().width * n.label->getScale(), n.room + 1e-3f) << n.what;
      if (n.scaled) {
        EXPECT_LT(n.label->getScale(), 0.55f) << n.what;
      } else {
        EXPECT_FLOAT_EQ(n.label->getScale(), 0.55f) << n.what;
      }
    }
    layer->removeFromParent();
  }
}

// A clear on the board's top row: its praise stays below the strip all the way up, so BEST and SCORE stay
// in sight.
TEST_F(ItemLayerTest, ThePraiseOfATopRowClearStaysBelowTheStrip) {
  registerPlaceholderFrames({"game_excellent.png"}, eng::Size(320, 110));
  buildSettledScreen();
  EXPECT_NEAR(display->getLowestEdge(), 1069.2f, 0.5f);
  // A picture 110 units high and centred at 1040 would reach 1095, past the strip's lower edge at
  // 1069.2, so this clear needs the limit.
  board->playRewardEffect(4, 360, 1040);
  eng::Node* praise = nullptr;
  for (eng::Node* child : layer->getChildren()) {
    if (dynamic_cast<Reward*>(child)) praise = child;
  }
  ASSERT_NE(praise, nullptr);
  // Keeps the praise alive after it leaves the layer, so the loop can still ask for its parent and
  // box.
  eng::RefPtr<eng::Node> held(praise);
  float top = 0;
  for (int frame = 0; frame < 150 && praise->getParent(); ++frame) {
    step(1.0f / 60);
    top = std::max(top, praise->getBoundingBox().getMaxY());
  }
  // Guards the next check: had the praise never been measured, top would still be 0 and the upper
  // limit would hold for nothing.
  EXPECT_GT(top, 900.0f);
  EXPECT_LE(top, 1069.2f + 0.5f);
}
