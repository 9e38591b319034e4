// Playing with keys: the tray keys lift, move, place and put back pieces through the tray's own gates, the
// rotation key uses survival's power, the focus ring moves over the buttons of the top dialog only, and the
// key help shows once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../play/TrayTouchFixture.h"
#include "engine/core/Controls.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"
#include "game/input/FocusOutline.h"
#include "game/input/FocusRing.h"
#include "game/input/KeyHelp.h"
#include "game/input/KeyboardPlay.h"
#include "game/input/PlayIntents.h"
#include "game/shell/MySprite.h"
#include "support/LanguageTables.h"

// Sends key events through the event dispatcher and checks what they do to a real board and tray,
// the focus ring and the key help. A test first calls build(), then press(), and reads the result
// from PlayIntents, which holds the chosen slot and the cursor, and from the pieces themselves.
// KeyboardPlay, FocusRing and PlayIntents are shared objects that outlive a test, so SetUp
// installs the first and hides the second. Flights home and turns need time, so step() has to run
// before a resting position or a turned kind is checked.
class KeyboardPlayTest : public TrayTouchFixture {
 protected:
  void SetUp() override {
    TrayTouchFixture::SetUp();
    KeyboardPlay::shared().install();
    FocusRing::shared().hide();
    // The listener stands for the screen's own back handling. It hangs on the scene and counts
    // released BACK keys, so a key that the keyboard play keeps for itself leaves the count at 0.
    backKeys = 0;
    auto* screenKeys = eng::EventListenerKeyboard::create();
    screenKeys->onKeyReleased = [this](eng::KeyCode key, eng::Event*) { backKeys += key == eng::KeyCode::BACK; };
    input().addEventListenerWithSceneGraphPriority(screenKeys, scene());
  }

  // Kinds fill the slots from the left, with -1 for an empty slot. The board and the tray are
  // handed to the layer after buildWithTray(), since that call sets up the ones for this round.
  void build(GAMEMODE mode, const std::vector<int>& kinds) {
    buildWithTray(mode, kinds);
    layer->setName("GameLayer");
    layer->setGameBoard(board);
    layer->setTouchBoard(tray);
  }

  // A whole key stroke, down and up. Both halves matter: the back counter, for one, listens to the
  // release.
  static void press(eng::KeyCode key) {
    input().keyPressed(key);
    input().keyReleased(key);
  }

  static PlayIntents& play() { return PlayIntents::shared(); }

  // One visible preview sprite is enough; which squares the preview covers is not checked here.
  bool previewShown() const {
    for (const eng::Sprite* preview : board->getPreviewSprites()) {
      if (preview->isVisible()) return true;
    }
    return false;
  }

  // BACK releases that reached the scene's listener in this test.
  int backKeys = 0;
};

TEST_F(KeyboardPlayTest, ADigitLiftsThePieceOntoTheFirstSquareWhereItFitsWithThePreview) {
  build(GAMEMODE_CLASSIC, {0, 9, 0});
  fill(7, 0);
  fill(7, 1);  // the 2 x 2 square first fits with its head on (7, 2)
  // Digits count slots from 1, so DIGIT2 lifts the piece in slot 1.
  press(eng::KeyCode::DIGIT2);
  ASSERT_TRUE(play().hasSelection());
  EXPECT_EQ(play().selectedSlot(), 1);
  EXPECT_EQ(play().cursor().row, 7);
  EXPECT_EQ(play().cursor().col, 2);
  // The tray's own selection must name the same piece as PlayIntents, because the keys act through
  // the tray.
  EXPECT_EQ(tray->getSelectCell(), slotPiece(1));
  EXPECT_FLOAT_EQ(slotPiece(1)->getScale(), 1.0f);
  EXPECT_TRUE(previewShown());
}

TEST_F(KeyboardPlayTest, ArrowsMoveThePieceSquareBySquareAndNeverOffTheBoard) {
  // On the empty board the piece starts with its head on (7, 0), the top left corner, so LEFT and
  // UP in the table below must leave it there. Rows count from the bottom, which is why DOWN
  // lowers the row: 7, 6, 5.
  build(GAMEMODE_CLASSIC, {9, 0, 0});  // 2 x 2, head at its top left
  press(eng::KeyCode::DIGIT1);
  ASSERT_TRUE(play().hasSelection());
  struct Move {
    eng::KeyCode key;
    int row, col;
  } moves[] = {{eng::KeyCode::LEFT, 7, 0},  {eng::KeyCode::UP, 7, 0},    {eng::KeyCode::RIGHT, 7, 1},
               {eng::KeyCode::DOWN, 6, 1},  {eng::KeyCode::DOWN, 5, 1}};
  for (const Move& move : moves) {
    press(move.key);
    EXPECT_EQ(play().cursor().row, move.row);
    EXPECT_EQ(play().cursor().col, move.col);
  }
  // From row 5 four presses reach row 1 and the other six do nothing: the square also covers the
  // row under its head, so row 0 would push it off.
  for (int i = 0; i < 10; ++i) press(eng::KeyCode::DOWN);
  EXPECT_EQ(play().cursor().row, 1) << "the lower squares stay on the board";
  press(eng::KeyCode::DIGIT1);  // the held piece's own key again
  ASSERT_TRUE(play().hasSelection());
  EXPECT_EQ(play().selectedSlot(), 0);
  EXPECT_EQ(play().cursor().row, 1) << "the piece stays where it was moved";
  EXPECT_EQ(play().cursor().col, 1);
}

TEST_F(KeyboardPlayTest, EnterPlacesOnALegalSquareAndSendsHomeFromAnIllegalOne) {
  build(GAMEMODE_CLASSIC, {0, 0, 0});
  press(eng::KeyCode::DIGIT1);
  // The cursor starts on (7, 0), so one DOWN makes (6, 0) the target.
  press(eng::KeyCode::DOWN);
  press(eng::KeyCode::ENTER);
  EXPECT_NE(board->getGirdAt(6, 0), nullptr);
  EXPECT_EQ(slotPiece(0), nullptr);
  EXPECT_FALSE(play().hasSelection());

  step(0.5);
  press(eng::KeyCode::DIGIT2);
  // The cursor may rest on a taken square; the refusal comes with the placing key.
  press(eng::KeyCode::DOWN);  // onto (6, 0): taken now
  // Counted just before the drop, so that the check below asks for exactly one more sound whatever
  // was played earlier.
  const int putBack = countPlayed("audio/put1.mp3");
  // SPACE drops the piece just as ENTER does.
  press(eng::KeyCode::SPACE);
  EXPECT_NE(slotPiece(1), nullptr) << "refused, as a bad drop is";
  EXPECT_EQ(countPlayed("audio/put1.mp3"), putBack + 1);
  step(0.15);
  EXPECT_EQ(slotPiece(1)->getPosition(), home(1));
}

TEST_F(KeyboardPlayTest, EscapePutsAHeldPieceBackInsteadOfGoingBack) {
  build(GAMEMODE_CLASSIC, {0, 0, 0});
  press(eng::KeyCode::DIGIT3);
  press(eng::KeyCode::BACK);
  EXPECT_FALSE(play().hasSelection());
  EXPECT_EQ(backKeys, 0) << "the screen never saw that back key";
  EXPECT_FALSE(previewShown());
  step(0.15);
  EXPECT_EQ(slotPiece(2)->getPosition(), home(2));
  press(eng::KeyCode::BACK);
  EXPECT_EQ(backKeys, 1) << "with nothing held the back key is the screen's";
}

TEST_F(KeyboardPlayTest, TabCyclesThroughTheSlotsThatHoldAPiece) {
  // Slot 1 is empty and must be skipped both ways: TAB gives 0, 2 and wraps to 0, then BACKTAB
  // wraps back to 2.
  build(GAMEMODE_CLASSIC, {0, -1, 0});
  std::vector<int> slots;
  for (eng::KeyCode key : {eng::KeyCode::TAB, eng::KeyCode::TAB, eng::KeyCode::TAB, eng::KeyCode::BACKTAB}) {
    press(key);
    step(0.15);  // the piece let go flies home first
    slots.push_back(play().selectedSlot());
  }
  EXPECT_EQ(slots, (std::vector<int>{0, 2, 0, 2}));
}

TEST_F(KeyboardPlayTest, TheRotationKeyTurnsTheHeldPieceAndThePowerIsPaidAtThePlacement) {
  build(GAMEMODE_SURVIVAL, {13, 0, 0});  // the flat bar of five
  // Six stars are just the price of the power: the count ends at 0 after the placement.
  tray->setStarCount(6);
  step(kFrame);
  press(eng::KeyCode::DIGIT1);
  ASSERT_TRUE(play().hasSelection());
  press(eng::KeyCode::ROTATE);
  // The power is on from the key press, while the new kind shows after the turn has had its 0.15
  // s.
  EXPECT_TRUE(tray->getIsRotating());
  step(0.15);
  EXPECT_EQ(slotPiece(0)->getType(), 12) << "now upright";
  EXPECT_TRUE(play().hasSelection());
  press(eng::KeyCode::ENTER);
  EXPECT_EQ(slotPiece(0), nullptr);
  EXPECT_EQ(tray->getStarCount(), 0);
  EXPECT_FALSE(tray->getIsRotating());
}

TEST_F(KeyboardPlayTest, WithoutStarsOrOutsideSurvivalTheRotationKeyDoesNothing) {
  // Classic refuses the key for its mode, survival because no stars were given.
  for (GAMEMODE mode : {GAMEMODE_CLASSIC, GAMEMODE_SURVIVAL}) {
    build(mode, {13, 0, 0});
    press(eng::KeyCode::DIGIT1);
    press(eng::KeyCode::ROTATE);
    step(0.15);
    EXPECT_EQ(slotPiece(0)->getType(), 13) << modeName(mode);
    // Lets go of the piece, so that the next mode does not start with one still held in the shared
    // PlayIntents.
    press(eng::KeyCode::BACK);
    step(0.15);
  }
}

TEST_F(KeyboardPlayTest, TheFocusRingOnlyVisitsTheTopDialogsButtonsAndHidesForThePointer) {
  build(GAMEMODE_CLASSIC, {0, 0, 0});
  std::vector<std::string> pressed;
  // Adds a button that notes its id when pressed. The id is captured by value because the callback
  // runs long after this helper has returned; focusedId() reports the same id.
  auto button = [&](eng::Node* parent, const std::string& id, const eng::Vec2& at) {
    MySprite* made = MySprite::createWithSpriteFrameName(
        "game_power_1.png", [&pressed, id](eng::Node*) { pressed.push_back(id); }, Grow);
    made->setControlId(id);
    made->setPosition(at);
    parent->addChild(made);
  };
  button(layer, "screen.a", eng::Vec2(100, 1200));
  auto* dialog = eng::Node::create();
  // The modal name marks this node as a dialog, which takes the screen's own button out of the
  // ring's reach.
  dialog->setModalName("exit");
  layer->addChild(dialog, 500);
  button(dialog, "exit.no", eng::Vec2(200, 600));
  button(dialog, "exit.yes", eng::Vec2(500, 600));
  step(kFrame);

  // The first arrow only brings up the ring, on the dialog's first button; the second one moves
  // it.
  press(eng::KeyCode::RIGHT);
  EXPECT_TRUE(FocusRing::shared().isShown());
  EXPECT_EQ(FocusRing::shared().focusedId(), "exit.no") << "the screen's button is behind the dialog";
  press(eng::KeyCode::RIGHT);
  EXPECT_EQ(FocusRing::shared().focusedId(), "exit.yes");
  eng::Node* ring = eng::Director::shared().getOverlayRoot()->getChildByName("focusRing");
  // The outline is a child of the ring node in the overlay root. A missing ring or a child of
  // another type gives null, and the assertion stops the test before it is used.
  auto* outline = ring ? dynamic_cast<FocusOutline*>(ring->getChildByName("outline")) : nullptr;
  ASSERT_TRUE(outline && ring->isVisible());
  const eng::ControlSnapshot controls = eng::findControls();
  const eng::ControlInfo* yes = eng::findControl(controls.controls, "exit.yes");
  ASSERT_TRUE(yes);
  // The leftmost and rightmost points of the inner edge must lie 8 units outside the button's
  // world rectangle.
  float left = outline->innerEdge()[0].x, right = left;
  for (const eng::Vec2& point : outline->innerEdge()) left = std::min(left, point.x), right = std::max(right, point.x);
  EXPECT_NEAR(left, yes->worldRect.getMinX() - 8, 0.01f) << "the ring went along to the focused button";
  EXPECT_NEAR(right, yes->worldRect.getMaxX() + 8, 0.01f);
  press(eng::KeyCode::UP);
  EXPECT_EQ(FocusRing::shared().focusedId(), "exit.yes") << "nothing of the dialog lies above";
  press(eng::KeyCode::ENTER);
  EXPECT_EQ(pressed, std::vector<std::string>{"exit.yes"});

  down(eng::Vec2(10, 10));
  up(eng::Vec2(10, 10));
  EXPECT_FALSE(FocusRing::shared().isShown()) << "the mouse was used";
  press(eng::KeyCode::ENTER);
  EXPECT_EQ(pressed.size(), 1u) << "the first Enter only shows the ring again";
  EXPECT_TRUE(FocusRing::shared().isShown());
}

TEST_F(KeyboardPlayTest, AGreyedPieceIsTakenOnlyToBeTurnedWithThePower) {
  // With 0 stars the grey piece cannot be turned and so is not lifted; with 6 it can be.
  for (int stars : {0, 6}) {
    SCOPED_TRACE(stars);
    build(GAMEMODE_SURVIVAL, {12, 0, 0});
    prepareBoard(Room::TwoRows);  // the upright bar of five fits nowhere; lying flat it does
    // Greyed by hand here, so the test does not depend on when the tray would do it.
    slotPiece(0)->setGridsGray(true);
    tray->setStarCount(stars);
    step(kFrame);
    press(eng::KeyCode::DIGIT1);
    EXPECT_EQ(play().hasSelection(), stars > 0);
    // Nothing is held without stars, so there is nothing to turn or place.
    if (stars == 0) continue;
    press(eng::KeyCode::ROTATE);
    step(0.15);
    EXPECT_EQ(slotPiece(0)->getType(), 13);
    // The turn must also clear the grey, as the piece now has a place to go.
    EXPECT_FALSE(slotPiece(0)->isGray());
    EXPECT_LE(play().cursor().row, 1) << "the cursor moved to where the turned piece fits";
    press(eng::KeyCode::ENTER);
    EXPECT_EQ(slotPiece(0), nullptr);
  }
}

// Shown once, along the bottom, clear of the score and the pause button at the top.
TEST_F(KeyboardPlayTest, TheKeyHelpShowsOnceAlongTheBottom) {
  // The shown mark lives in the settings store, so it is cleared first; otherwise an earlier
  // showing would keep the strip away.
  eng::SettingsStore::shared().setBool(KeyHelp::kShownKey, false);
  eng::Scene* running = eng::Director::shared().getRunningScene();
  ASSERT_NE(running, nullptr);
  KeyHelp::showOnce();
  KeyHelp::showOnce();
  // Collects all strips by name, since a lookup of one child would not reveal a second.
  std::vector<eng::Node*> strips;
  for (eng::Node* child : running->getChildren())
    if (child->getName() == KeyHelp::kNodeName) strips.push_back(child);
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_FLOAT_EQ(strips[0]->getPositionY(), 0);
  EXPECT_LT(strips[0]->getBoundingBox().getMaxY(), eng::Director::shared().getWinSize().height / 4);
}

// The help lists only keys that work: the rotation key in survival, undo in practice, in every language.
TEST_F(KeyboardPlayTest, TheKeyHelpListsOnlyTheKeysOfTheMode) {
  for (const char* code : eng::test::kLanguageCodes) {
    SCOPED_TRACE(code);
    eng::test::useLanguage(code);
    const std::string turn = GameConfig::getInstance()->getLocalString("key_help_turn");
    const std::string undo = GameConfig::getInstance()->getLocalString("key_help_undo");
    // A lookup that returns its own key has no text in this language. The searches below would
    // then look for the key instead of the words.
    ASSERT_NE(turn, "key_help_turn");
    for (GAMEMODE mode : {GAMEMODE_CLASSIC, GAMEMODE_BOMB}) {
      const std::string plain = KeyHelp::text(mode, false);
      // The spaces keep an R inside a word from counting as the key.
      EXPECT_EQ(plain.find(" R "), std::string::npos) << plain;
      EXPECT_EQ(plain.find(turn), std::string::npos) << plain;
      EXPECT_EQ(plain.find("Ctrl+Z"), std::string::npos) << plain;
    }
    EXPECT_NE(KeyHelp::text(GAMEMODE_SURVIVAL, false).find(turn), std::string::npos);
    EXPECT_NE(KeyHelp::text(GAMEMODE_CLASSIC, true).find(undo), std::string::npos);
  }
  // Later tests must not run in the last language of the loop.
  eng::test::forgetLanguage();
}

// With the reminders setting on, each game screen shows the help as it is built, before any key.
TEST_F(KeyboardPlayTest, WithRemindersOnTheHelpShowsAtTheStartOfEveryGame) {
  eng::Node* screen = eng::Node::create();
  scene()->addChild(screen);
  // Set explicitly, so the first half does not lean on a value left in the store.
  KeyHelp::setRemindersOn(false);
  KeyHelp::showAtStart(screen);
  EXPECT_EQ(screen->getChildByName(KeyHelp::kNodeName), nullptr);
  KeyHelp::setRemindersOn(true);
  KeyHelp::showAtStart(screen);
  EXPECT_NE(screen->getChildByName(KeyHelp::kNodeName), nullptr);
  KeyHelp::setRemindersOn(false);
}
