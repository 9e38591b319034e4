// The rating dialog: stars follow the finger with their texts and colours, the rate button leads to the
// store page or the feedback form on whichever screen runs, and closing returns to the game-over layer.
#include <gtest/gtest.h>

#include "HomeFixture.h"
#include "engine/text/Label.h"
#include "game/shell/FeedbackDialog.h"
#include "game/shell/MySprite.h"
#include "game/shell/NewRateDialog.h"

namespace {

// Opens a real NewRateDialog on the home screen or on a game screen that records its calls, then
// touches it at computed points. A touch sets the number of stars, which decides the texts at once
// and the way out when the rate button is tapped: none does nothing, two or three lead to
// feedback, four or five to the store. On a game screen the isAuto flag then picks which call the
// screen receives. The dialog must be open and fully grown before any star is touched, because the
// points hold for full size.
constexpr eng::Color4B kYellow{255, 244, 101, 255};
constexpr eng::Color4B kRed{255, 0, 0, 255};
constexpr eng::Color4B kGreen{0, 255, 0, 255};

// Alpha is compared too, so a half-transparent text in the right colour does not match.
bool sameColor(const eng::Color4B& a, const eng::Color4B& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

class RateDialogTest : public HomeFixture {
 protected:
  // Opened the way its screen opens it, grown to full size.
  NewRateDialog* openOn(eng::Node* screen, bool isAuto) {
    NewRateDialog* dialog = NewRateDialog::create(isAuto);
    if (!dialog) return nullptr;
    // Tests find the dialog by this name and take its absence as proof that it closed.
    dialog->setName("rate_dialog");
    screen->addChild(dialog, 200);
    // A quarter of a second lets the opening growth finish. The star points below are worked out
    // for scale 1, so a touch sent earlier could miss its star.
    step(0.25);
    return dialog;
  }

  // Stars are 80 wide, 100 apart, centred at x = 360 + 100 i - 200 and y = 640 + 136.
  static eng::Vec2 starPoint(float x) { return eng::Vec2(x, 640 + 136); }
  // Index 0 gives x = 160 and index 4 gives 560. With a half width of 40, the first star begins at
  // 120 and the last ends at 600.
  static float starCentre(int index) { return 360 + 100.0f * float(index) - 200; }

  // Returns the whole row in star order, so one comparison also catches a gap or a star lit too
  // many.
  static std::vector<bool> selection(const NewRateDialog* dialog) {
    std::vector<bool> selected;
    for (const RateStar* star : dialog->getStars()) selected.push_back(star->isSelected());
    return selected;
  }
  // Takes a count from 1 to 5, not an index: choose(2) taps star 1 at x = 260 and lights two
  // stars.
  static void choose(int count) {
    tapAt(starPoint(starCentre(count - 1)));
  }
};

TEST_F(RateDialogTest, TheDialogShowsItsTitleTipStarsAndButtons) {
  NewRateDialog* dialog = openOn(addHome(), false);
  ASSERT_NE(dialog, nullptr);
  // Confirms that the wait in openOn is long enough; the touch points of the other tests rely on
  // it.
  EXPECT_FLOAT_EQ(dialog->getContainer()->getScale(), 1.0f);
  ASSERT_EQ(dialog->getStars().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(dialog->getStars()[i]->getIndex(), i);
    EXPECT_EQ(dialog->getStars()[i]->getSpriteFrameName(), "rate_star_bg.png");
  }
  EXPECT_EQ(selection(dialog), std::vector<bool>(5, false));
  ASSERT_NE(dialog->getTitleLabel(), nullptr);
  ASSERT_NE(dialog->getTipLabel(), nullptr);
  EXPECT_EQ(dialog->getTitleLabel()->getString(), "rate_title");  // keys stand for texts without a table
  EXPECT_EQ(dialog->getTipLabel()->getString(), "rate_tip");
  ASSERT_NE(dialog->getRateBtn(), nullptr);
  ASSERT_NE(dialog->getRateBtn()->getTitle(), nullptr);
  EXPECT_EQ(dialog->getRateBtn()->getTitle()->getString(), "rate");
}

TEST_F(RateDialogTest, SlidingRightFromTheThirdStarRaisesTheChoiceAndItsColours) {
  NewRateDialog* dialog = openOn(addHome(), false);
  ASSERT_NE(dialog, nullptr);
  eng::EventDispatcher& events = director().getEventDispatcher();
  // Works with raw touch events instead of a tap, because the choice has to be checked while the
  // finger is still down.
  events.touchBegan(0, starPoint(starCentre(2)));
  EXPECT_EQ(selection(dialog), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(dialog->getTitleLabel()->getString(), "rate_text_3");
  EXPECT_TRUE(sameColor(dialog->getTitleLabel()->getTextColor(), kRed));

  // x = 460 - 40 = 420: the left edge itself already belongs to the fourth star.
  events.touchMoved(0, starPoint(starCentre(3) - 40));  // exactly on the fourth star's left edge
  EXPECT_EQ(selection(dialog), (std::vector<bool>{true, true, true, true, false}));
  EXPECT_EQ(dialog->getTitleLabel()->getString(), "rate_text_4");
  EXPECT_TRUE(sameColor(dialog->getTitleLabel()->getTextColor(), kYellow));
  // The tip is unchanged at four stars; it turns to thanks at five.
  EXPECT_EQ(dialog->getTipLabel()->getString(), "rate_tip");

  // x = 760, while the last star ends at 600. The slide has left the stars but still counts as
  // five.
  events.touchMoved(0, starPoint(starCentre(4) + 200));  // well past the last star
  EXPECT_EQ(selection(dialog), std::vector<bool>(5, true));
  EXPECT_EQ(dialog->getTitleLabel()->getString(), "rate_text_5");
  EXPECT_TRUE(sameColor(dialog->getTitleLabel()->getTextColor(), kGreen));
  EXPECT_EQ(dialog->getTipLabel()->getString(), "thanks");
  events.touchEnded(0, starPoint(starCentre(4) + 200));
}

TEST_F(RateDialogTest, SlidingLeftOfTheFirstStarClearsTheChoiceAndTheTitle) {
  NewRateDialog* dialog = openOn(addHome(), false);
  ASSERT_NE(dialog, nullptr);
  eng::EventDispatcher& events = director().getEventDispatcher();
  events.touchBegan(0, starPoint(starCentre(4)));
  // x = 160 - 41 = 119, one unit left of the first star's edge at 120. Starting from five stars
  // makes the loss of the choice, the title and the thanks visible in one move.
  events.touchMoved(0, starPoint(starCentre(0) - 41));
  EXPECT_EQ(selection(dialog), std::vector<bool>(5, false));
  EXPECT_EQ(dialog->getTitleLabel()->getString(), "");
  EXPECT_TRUE(sameColor(dialog->getTitleLabel()->getTextColor(), kGreen));  // the colour stays
  EXPECT_EQ(dialog->getTipLabel()->getString(), "rate_tip");
  events.touchEnded(0, starPoint(starCentre(0) - 41));
}

// A touch that begins off the stars changes nothing, neither where it begins nor where it slides.
TEST_F(RateDialogTest, ATouchThatBeginsOffTheStarsChangesNothing) {
  NewRateDialog* dialog = openOn(addHome(), false);
  ASSERT_NE(dialog, nullptr);
  // Two stars are chosen first, so a stray touch that either raised or cleared the choice would
  // show.
  choose(2);
  eng::EventDispatcher& events = director().getEventDispatcher();
  // This point lies 76 units below the middle of the stars. The slide then crosses the fifth star,
  // which would light the whole row if the touch had been accepted.
  events.touchBegan(0, eng::Vec2(360, 640 + 60));
  events.touchMoved(0, starPoint(starCentre(4)));
  events.touchEnded(0, starPoint(starCentre(4)));
  EXPECT_EQ(selection(dialog), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(dialog->getTitleLabel()->getString(), "rate_text_2");
}

TEST_F(RateDialogTest, RatingWithoutAStarDoesNothing) {
  HomeLayer* home = addHome();
  NewRateDialog* dialog = openOn(home, false);
  ASSERT_NE(dialog, nullptr);
  tap(dialog->getRateBtn());
  // The dialog stays open, so the player can still choose a star; no rating is recorded and the
  // store is not called.
  EXPECT_EQ(home->getChildByName("rate_dialog"), dialog);
  EXPECT_FALSE(gameData().getRateGame());
  EXPECT_TRUE(host().callsNamed("doRate").empty());
}

TEST_F(RateDialogTest, FourOrFiveStarsOpenTheStorePageAndRecordTheRating) {
  for (int stars : {4, 5}) {
    SCOPED_TRACE(stars);
    // The rating flag and the recorded host calls carry over between rounds. Without the reset,
    // the five-star round would pass on what the four-star round left behind.
    gameData().setRateGame(false);
    host().clearCalls();
    HomeLayer* home = addHome();
    NewRateDialog* dialog = openOn(home, false);
    ASSERT_NE(dialog, nullptr);
    choose(stars);
    tap(dialog->getRateBtn());
    EXPECT_TRUE(gameData().getRateGame());
    EXPECT_EQ(host().callsNamed("doRate").size(), 1u);
    EXPECT_EQ(home->getChildByName("rate_dialog"), nullptr);
    home->removeFromParent();
  }
}

// On the game screen the flow goes back to the game-over layer: built now when the prompt came by itself,
// shown again when the player opened it from that layer.
TEST_F(RateDialogTest, OnTheGameScreenRatingAndClosingReturnToTheGameOverLayer) {
  // The expected call depends on isAuto alone; rating and closing give the same one.
  struct Case {
    bool isAuto;
    bool rate;
    const char* expected;
  };
  for (const Case& c : {Case{true, true, "createOverLayer"}, Case{false, true, "showOverLayer"},
                        Case{true, false, "createOverLayer"}, Case{false, false, "showOverLayer"}}) {
    SCOPED_TRACE(testing::Message() << "auto " << c.isAuto << " rate " << c.rate);
    RecordingGameLayer* screen = addGameScreen();
    NewRateDialog* dialog = openOn(screen, c.isAuto);
    ASSERT_NE(dialog, nullptr);
    // Four stars, because with fewer the rate button would lead to the feedback form instead of
    // back to the layer.
    choose(4);
    tap(c.rate ? dialog->getRateBtn() : dialog->getCloseBtn());
    // Compares the complete list, so a second call or an additional one fails as well.
    EXPECT_EQ(screen->calls, Calls{c.expected});
    EXPECT_EQ(screen->getChildByName("rate_dialog"), nullptr);
    screen->removeFromParent();
  }
}

TEST_F(RateDialogTest, ClosingOnTheHomeScreenOnlyClosesTheDialog) {
  HomeLayer* home = addHome();
  NewRateDialog* dialog = openOn(home, false);
  ASSERT_NE(dialog, nullptr);
  // Five stars are chosen on purpose: closing must not count as rating, even with a choice that
  // would open the store.
  choose(5);
  tap(dialog->getCloseBtn());
  EXPECT_EQ(home->getChildByName("rate_dialog"), nullptr);
  EXPECT_FALSE(gameData().getRateGame());
  EXPECT_TRUE(host().callsNamed("doRate").empty());
}

TEST_F(RateDialogTest, FewStarsOpenTheFeedbackFormOnTheScreenThatRuns) {
  HomeLayer* home = addHome();
  NewRateDialog* dialog = openOn(home, false);
  ASSERT_NE(dialog, nullptr);
  choose(2);
  tap(dialog->getRateBtn());
  // The form takes over the name of the dialog it replaces, so the cast is what proves that the
  // dialog is gone and the form is there.
  auto* form = dynamic_cast<FeedbackDialog*>(home->getChildByName("rate_dialog"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->getLocalZOrder(), 200);
  EXPECT_FALSE(form->getIsAuto());
  EXPECT_FALSE(gameData().getRateGame());
  home->removeFromParent();

  for (bool isAuto : {true, false}) {
    RecordingGameLayer* screen = addGameScreen();
    NewRateDialog* prompt = openOn(screen, isAuto);
    ASSERT_NE(prompt, nullptr);
    choose(3);
    tap(prompt->getRateBtn());
    // The game screen is asked to show the form and is handed the isAuto flag, so that the way
    // back is still known. This screen just records the call, so no child with the shared name
    // remains.
    EXPECT_EQ(screen->calls, Calls{isAuto ? "showFeedback(true)" : "showFeedback(false)"});
    EXPECT_EQ(screen->getChildByName("rate_dialog"), nullptr);
    screen->removeFromParent();
  }
}

TEST_F(RateDialogTest, TouchesNeverReachTheScreenBehind) {
  HomeLayer* home = addHome();
  ASSERT_NE(openOn(home, false), nullptr);
  eng::Scene* before = director().getRunningScene();
  tap(home->getModeButton(GAMEMODE_BOMB));
  tap(home->getSoundBtn());
  // A change of scene takes effect on the next frame, so without this step the comparison would
  // pass even if the mode button had been reached.
  step(kFrame);
  EXPECT_EQ(director().getRunningScene(), before);
  EXPECT_TRUE(Audio::getInstance()->getSoundCanPlay());
}
