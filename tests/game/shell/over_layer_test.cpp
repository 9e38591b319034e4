// The game-over layer: the new-best pop-up, the panel's slide-in, the score count-up with its sound, the
// shine on the play button and the four buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../play/ScreenFixture.h"
#include "engine/core/Controls.h"
#include "engine/core/Sprite.h"
#include "engine/render/Scale9Sprite.h"
#include "game/shell/MySprite.h"
#include "game/shell/NewRateDialog.h"
#include "game/shell/NumberFormat.h"
#include "game/practice/PlayVariant.h"
#include "game/shell/LanguageSetting.h"
#include "game/shell/OverLayer.h"

// Runs the game-over layer in simulated time and reads back its labels, positions, sounds and
// screen changes. Most tests build the layer with showOver, step the director to a chosen moment
// and compare what is shown; the last three reach it through the game screen's createOverLayer.
// The expected times follow one sequence: an optional new-best pop-up, the panel's slide from y
// 1920 to 640, then the score count. The audio engine is shared, so sounds are cleared or counted
// as differences between two readings.
class OverLayerTest : public ScreenFixture {
 protected:
  // EXPECT_NE records a failure without leaving the function, so the null check is still needed
  // before addChild. The name matches the one the game screen's result is looked up by.
  OverLayer* showOver(int best, int score) {
    OverLayer* over = OverLayer::create(best, score);
    EXPECT_NE(over, nullptr);
    if (over) director().getRunningScene()->addChild(over, 200, "overLayer");
    return over;
  }

  // A running total, so a test reads it before and after an action and compares the difference.
  static int effectStops() { return eng::AudioEngine::shared().getNullBackend()->stopAllEffectsCount; }

  // Every value the score label shows, one per frame, once the count has started and until it ends.
  static std::vector<int> countedValues(OverLayer* over) {
    std::vector<int> shown;
    // The frame limit ends the loop even if the count never reaches its target.
    for (int frame = 0; frame < 300; ++frame) {
      eng::Director::shared().step(kFrame);
      // getCountNum() stays 0 until the count is armed, which leaves the pop-up and slide-in
      // frames out of the result.
      if (over->getCountNum() == 0) continue;
      std::string digits = over->getScoreLabel()->getString();
      // std::stoi stops at the first comma, so "1,234" would read as 1 if the commas stayed.
      digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());  // the digit groups
      const int value = std::stoi(digits);
      if (value == 0) continue;  // the frame the count was armed in
      shown.push_back(value);
      // Zeros are skipped above, so a target of 0 never gets here: the loop runs all its frames
      // and returns an empty list. The zero score therefore has a test of its own.
      if (value == over->getTargetScore()) break;
    }
    return shown;
  }

  // The tolerance absorbs the float error a moving panel may leave in its position.
  static void expectNearPanel(const OverLayer* over, const eng::Vec2& expected) {
    EXPECT_NEAR(over->getPanel()->getPositionX(), expected.x, 0.01);
    EXPECT_NEAR(over->getPanel()->getPositionY(), expected.y, 0.01);
  }

  // Looks at direct children only, and at each child's own visible flag, not at whether the parent
  // is shown. The cast passes over labels and other nodes that are not sprites.
  static bool showsChildFrame(const eng::Node* parent, const std::string& frame) {
    for (eng::Node* child : parent->getChildren()) {
      auto* sprite = dynamic_cast<eng::Sprite*>(child);
      if (sprite && sprite->isVisible() && sprite->getSpriteFrameName() == frame) return true;
    }
    return false;
  }
};

// The values run upward from 1 by a fixed step and the last one is clipped to the score. For 300
// the step is 7: 8, 15, 22 and so on to 295 is 42 frames, and the next would be 302, so frame 43
// shows 300. For 10000 the step is 249, which reaches 9961 in 40 frames and the score in the 41st.
// 57 and 80 go up by one.
TEST_F(OverLayerTest, TheFinalScoreIsCountedUpOnceThePanelHasLanded) {
  struct Case {
    const char* what;
    int best, score;
    double intro;  // pop-up and slide-in
    std::vector<int> firstValues;
    size_t frames;
  } cases[] = {
      {"first game, 57", 0, 57, 1.9, {2, 3, 4}, 56},
      {"300 equal to the best", 300, 300, 0.3, {8, 15, 22}, 43},
      {"10000", 20000, 10000, 0.3, {250, 499}, 41},
      {"80 counts every point", 500, 80, 0.3, {2, 3}, 79},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the single play expected below would also count the sounds of earlier cases.
    eng::AudioEngine::shared().clearPlayedEffects();
    OverLayer* over = showOver(c.best, c.score);
    expectNearPanel(over, eng::Vec2(360, 1920));
    // Stops 0.05 s before the panel lands: at 1.85 s with the pop-up, at 0.25 s without it.
    step(c.intro - 0.05);
    EXPECT_EQ(over->getCountNum(), 0) << "no count before the panel is in";
    EXPECT_EQ(over->getScoreLabel()->getString(), "0");
    const int stopsBefore = effectStops();

    const std::vector<int> shown = countedValues(over);
    expectNearPanel(over, eng::Vec2(360, 640));
    // Must stop the test when it fails, because the next line builds a range of that many elements
    // from shown.
    ASSERT_GE(shown.size(), c.firstValues.size());
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + long(c.firstValues.size())), c.firstValues);
    EXPECT_EQ(shown.back(), c.score) << "ends exactly on the score";
    EXPECT_EQ(shown.size(), c.frames);
    EXPECT_EQ(played("audio/result_add_score.mp3"), 1);
    EXPECT_EQ(effectStops(), stopsBefore + 1) << "the counting sound is cut when the count ends";
    // Time passes after the end to show that the label stays on the score.
    step(0.5);
    EXPECT_EQ(over->getScoreLabel()->getString(), NumberFormat::integer(c.score, "en"));
    over->removeFromParent();
  }
}

// Long numbers are scaled down to stay on their plates beside the cup, the counting score at every step.
TEST_F(OverLayerTest, LongNumbersAreFittedBesideTheCup) {
  // Registered before the layer is built, so that the layer finds a panel picture of this size.
  registerPlaceholderFrames({"newgameover_bg.png"}, eng::Size(200, 800));  // 52 units of room per number
  // The best is one higher than the score, so no pop-up delays the count and both labels hold long
  // numbers.
  OverLayer* over = showOver(1000000000, 999999999);
  const float room = 0.26f * 200;
  EXPECT_LE(over->getBestLabel()->getContentSize().width * over->getBestLabel()->getScale(), room + 1e-3f);
  // Staying below the normal scale of 0.55 shows that the number really was shrunk and did not
  // just happen to fit.
  EXPECT_LT(over->getBestLabel()->getScale(), 0.55f);
  for (int frame = 0; frame < 400; ++frame) {
    step(kFrame);
    eng::Label* score = over->getScoreLabel();
    ASSERT_LE(score->getContentSize().width * score->getScale(), room + 1e-3f) << score->getString();
  }
  EXPECT_EQ(over->getScoreLabel()->getString(), "999,999,999") << "in digit groups";
  EXPECT_LT(over->getScoreLabel()->getScale(), 0.55f);
  over->removeFromParent();
  OverLayer* small = showOver(300, 57);
  step(4);
  // Short numbers keep the normal scale; they are not enlarged to fill the room.
  EXPECT_FLOAT_EQ(small->getScoreLabel()->getScale(), 0.55f);
  EXPECT_FLOAT_EQ(small->getBestLabel()->getScale(), 0.55f);
}

TEST_F(OverLayerTest, AScoreOfZeroShowsZeroAndCutsTheSoundInTheSameFrame) {
  OverLayer* over = showOver(40, 0);
  step(0.25);
  const int stopsBefore = effectStops();
  // Steps frame by frame to the moment the count is armed, with a limit of ten frames in case it
  // never is.
  for (int frame = 0; frame < 10 && over->getCountNum() == 0; ++frame) step(kFrame);
  step(kFrame);
  EXPECT_EQ(over->getScoreLabel()->getString(), "0");
  EXPECT_EQ(played("audio/result_add_score.mp3"), 1);
  EXPECT_EQ(effectStops(), stopsBefore + 1);
}

// A score equal to the best is not a new best, which the 300 case pins down. The 100 against 150
// case goes on through the whole celebration.
TEST_F(OverLayerTest, ANewBestShowsThePopUpFirstAndKeepsTheOldBestOnThePanel) {
  struct Case {
    int best, score;
    bool newBest;
  } cases[] = {{100, 150, true}, {300, 300, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    eng::AudioEngine::shared().clearPlayedEffects();
    OverLayer* over = showOver(c.best, c.score);
    EXPECT_EQ(over->getIsNewBest(), c.newBest);
    // std::to_string writes no digit groups, so this comparison holds only for bests below 1000.
    EXPECT_EQ(over->getBestLabel()->getString(), std::to_string(c.best));
    EXPECT_EQ(over->getHalo()->getSpriteFrameName(), c.newBest ? "newgameover_glow.png" : "newgameover_common_glow.png");
    EXPECT_EQ(showsChildFrame(over->getPanel(), "newgameover_newbest.png"), c.newBest);
    EXPECT_EQ(played("audio/newRecord.mp3"), c.newBest ? 1 : 0);
    step(0.5);
    EXPECT_EQ(over->getHalo()->getRotation() != 0, c.newBest) << "only a new best's halo turns";
    // Without a new best the pop-up stays at scale 0, and the celebration checks below do not
    // apply.
    if (!c.newBest) {
      EXPECT_EQ(over->getRecordNode()->getScale(), 0);
      over->removeFromParent();
      continue;
    }
    EXPECT_EQ(over->getRecordNode()->getScale(), 1) << "the pop-up is up";
    EXPECT_GT(over->getStars()[1]->getOpacity(), 0) << "stars fade in as they fly";
    EXPECT_NE(over->getStars()[0]->getPosition(), over->getStars()[3]->getPosition()) << "they fly apart";
    expectNearPanel(over, eng::Vec2(360, 1920));
    // This is 1.65 s after the start: the pop-up has shrunk away again, and of its parts only the
    // caption is still marked visible.
    step(1.15);
    EXPECT_EQ(over->getRecordNode()->getScale(), 0);
    for (eng::Node* part : over->getRecordNode()->getChildren()) {
      EXPECT_EQ(part->isVisible(), part->getTag() == OverLayer::kRecordCaptionTag);
    }
    // Now 1.95 s have passed, just beyond the 1.9 s that pop-up and slide-in take together.
    step(0.3);
    expectNearPanel(over, eng::Vec2(360, 640));
    over->removeFromParent();
  }
}

TEST_F(OverLayerTest, AShineSweepsAcrossThePlayButtonEveryFiveAndAHalfSeconds) {
  OverLayer* over = showOver(10, 5);
  eng::Node* glow = nullptr;
  // The shine has no getter, so it is found by structure: it is the first child of a button child
  // that has children itself.
  for (eng::Node* child : over->getPlayBtn()->getChildren()) {
    if (!child->getChildren().empty()) glow = child->getChildren().front();
  }
  ASSERT_NE(glow, nullptr);
  // The checks fall at 0.9, 1.55, 5.45 and 5.55 s. The shine waits on the left, has crossed by the
  // second check, rests on the right, and is back on the left just after 5.5 s.
  step(0.9);
  EXPECT_EQ(glow->getPositionX(), -320);
  step(0.65);
  EXPECT_EQ(glow->getPositionX(), 320);
  step(3.9);
  EXPECT_EQ(glow->getPositionX(), 320);
  step(0.1);
  EXPECT_EQ(glow->getPositionX(), -320) << "the next sweep starts over";
}

TEST_F(OverLayerTest, PlayReplaysAtOnceEvenDuringTheCelebration) {
  // Set before the tap because the event name checked below depends on the mode.
  setMode(GAMEMODE_SURVIVAL);
  OverLayer* over = showOver(10, 500);
  // Half a second in, the pop-up is still up and the stars are flying, so the tap has running
  // actions to stop.
  step(0.5);
  const int stopsBefore = effectStops();
  eng::Scene* running = director().getRunningScene();
  tap(over->getPlayBtn());
  EXPECT_EQ(over->getStars()[0]->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(over->getRecordNode()->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(effectStops(), stopsBefore + 1);
  ASSERT_EQ(argsOf("doEventByName").size(), 1u);
  EXPECT_EQ(argsOf("doEventByName")[0][0], "game_survival");
  EXPECT_EQ(runningScreen(), "GameLayer");
  EXPECT_NE(director().getRunningScene(), running);
}

TEST_F(OverLayerTest, CloseGoesHomeAndRankOpensEveryLeaderboard) {
  OverLayer* over = showOver(10, 5);
  step(0.5);
  // The rank button is tapped first because closing replaces the screen this layer belongs to.
  tap(over->getRankBtn());
  ASSERT_EQ(argsOf("showLeaderboard").size(), 1u);
  EXPECT_EQ(argsOf("showLeaderboard")[0][0], "");
  tap(over->getCloseBtn());
  EXPECT_EQ(runningScreen(), "HomeLayer");
}

TEST_F(OverLayerTest, RateOpensTheRatingDialogOverTheHiddenResultAndBackShowsItAgain) {
  buildFullScreen();
  layer->createOverLayer(0);
  auto* over = static_cast<OverLayer*>(layer->getChildByName("overLayer"));
  ASSERT_NE(over, nullptr);
  step(0.5);
  tap(over->getRateBtn());
  // The cast gives null both when no child has this name and when the child is of another type.
  auto* rate = dynamic_cast<NewRateDialog*>(layer->getChildByName("rate_dialog"));
  ASSERT_NE(rate, nullptr);
  EXPECT_FALSE(rate->getIsAuto());
  EXPECT_EQ(rate->getLocalZOrder(), 300);
  EXPECT_FALSE(over->isVisible());

  pressBack();
  EXPECT_EQ(layer->getChildByName("rate_dialog"), nullptr);
  EXPECT_TRUE(over->isVisible()) << "the same result comes back";
  EXPECT_EQ(layer->getChildByName("overLayer"), over);

  OverLayer* alone = OverLayer::create(1, 2);
  // A layer without a parent has no scene to keep it alive, so the test holds a reference itself.
  eng::RefPtr<OverLayer> held(alone);
  alone->rate_callBack();  // without a screen nothing is added, and nothing breaks
  EXPECT_EQ(alone->getParent(), nullptr);
}

// The game screen builds its result hidden ahead of the game's end. Until then it must be out of the way;
// at the end it must be exactly what a result built there and then would be.
TEST_F(OverLayerTest, TheResultKeptReadyByTheGameScreenStaysOutOfTheWayThenShowsAsAFreshOne) {
  // Set before the screen is built, because the ready result is made with it and must later show
  // 100 as the old best.
  GameData::getInstance()->setBestScoreClassicNum(100);
  buildFullScreen();
  // Longer than the 0.3 s slide-in, so a hidden result that had started its animation would be
  // caught by the sound check below.
  step(1);
  OverLayer* ready = layer->getReadyResult();
  ASSERT_NE(ready, nullptr);
  EXPECT_FALSE(ready->isVisible());
  EXPECT_EQ(layer->getChildByName("overLayer"), nullptr) << "no result is up while playing";
  EXPECT_TRUE(eng::findControls().sceneModals.empty()) << "automation sees no result";
  tap(display->getPauseBtn());
  EXPECT_TRUE(display->isOnPuaseOn()) << "the hidden veil lets the screen's touches through";
  // The second tap closes the pause again so that the game goes on.
  tap(display->getPauseBtn());
  step(0.5);
  EXPECT_EQ(played("audio/result_add_score.mp3"), 0);

  // The score passes the best only now, after the result was built, so the new-best look has to be
  // decided when it is shown.
  display->resetInfoLabel(150);
  layer->createOverLayer(0);
  auto* over = static_cast<OverLayer*>(layer->getChildByName("overLayer"));
  EXPECT_EQ(over, ready) << "the ready result is the one shown";
  EXPECT_EQ(layer->getReadyResult(), nullptr);
  EXPECT_TRUE(over->isVisible());
  EXPECT_TRUE(over->getIsNewBest());
  EXPECT_EQ(over->getBestLabel()->getString(), "100");
  EXPECT_EQ(over->getHalo()->getSpriteFrameName(), "newgameover_glow.png");
  EXPECT_TRUE(showsChildFrame(over->getPanel(), "newgameover_newbest.png"));
  EXPECT_EQ(played("audio/newRecord.mp3"), 1);
  // The panel is still at its starting height, so the slide-in begins with the showing and not
  // with the building.
  expectNearPanel(over, eng::Vec2(360, 1920));
  const std::vector<int> shown = countedValues(over);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), 150);
  expectNearPanel(over, eng::Vec2(360, 640));
  tapAt(eng::Vec2(20, 20));  // outside the panel, on the veil
  EXPECT_EQ(runningScreen(), "GameLayer") << "the shown veil claims the touches below it";
  tap(over->getCloseBtn());
  EXPECT_EQ(runningScreen(), "HomeLayer");
}

TEST_F(OverLayerTest, AResultKeptReadyFromBeforeALanguageSwitchOrInPracticeIsNotUsed) {
  buildFullScreen();
  OverLayer* ready = layer->getReadyResult();
  ASSERT_NE(ready, nullptr);
  ASSERT_TRUE(LanguageSetting::switchTo("es"));
  // Taken before createOverLayer drops the stale result, so that its parent can still be checked
  // afterwards.
  eng::RefPtr<OverLayer> held(ready);
  layer->createOverLayer(0);
  auto* over = dynamic_cast<OverLayer*>(layer->getChildByName("overLayer"));
  ASSERT_NE(over, nullptr);
  EXPECT_NE(over, ready) << "built again, with the new language's pictures";
  EXPECT_EQ(ready->getParent(), nullptr) << "the stale one is gone";
  EXPECT_TRUE(over->isVisible());
  ASSERT_TRUE(LanguageSetting::switchTo("en"));
  // The first screen goes away before a second one is built in practice.
  layer->removeFromParent();

  PlayVariant::shared().startPractice();
  buildFullScreen();
  EXPECT_EQ(layer->getReadyResult(), nullptr) << "practice ends on its own result";
  // The variant is shared by the whole process, so practice is switched off again for the tests
  // that follow.
  PlayVariant::shared().startNormal();
}
