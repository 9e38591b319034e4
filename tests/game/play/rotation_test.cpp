// Survival's stars and rotation power on the tray, the video button and the video piece it grants, and the
// tray of single squares after a continue at game over.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TrayTouchFixture.h"
#include "engine/core/FileLoader.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Label.h"
#include "engine/render/ProgressTimer.h"
#include "game/platform/CAdsDelegate.h"
#include "game/platform/HostRegistry.h"
#include "game/play/ItemLayer.h"
#include "game/rules/CellCatalogue.h"
#include "game/shell/MySprite.h"

// Exercises the survival tray from stars to placement, and the video piece that helps when a large
// piece has no room. Stars fill a gauge, and every six of them bank one use of the rotation power;
// pressing the button starts turning, taps then change a piece's kind, and the price is taken when
// a piece is placed. The video tests block the board, ask it to test the tray, which brings up the
// video button, and follow the press to the granted piece. Host calls are replaced by functions in
// a shared registry, so these have to be registered before the step that calls them and are
// cleared after each test.
class RotationTest : public TrayTouchFixture {
 protected:
  // The registry and the ad delegate outlive a test. Their functions may hold references to a
  // test's local variables, so both are emptied before the base fixture takes the screen down and
  // before another test can call them.
  void TearDown() override {
    HostRegistry::shared().clear();
    CAdsDelegate::getInstance()->cleanRewardedCallbacks();
    TrayTouchFixture::TearDown();
  }

  // Stands in for the host's answer on whether an ad is ready. `loaded` is captured by value, so
  // the answer stays valid after this call returns.
  static void setRewardedAdLoaded(bool loaded) {
    HostRegistry::shared().add<bool()>(hostclass::kRewardedAdsLibrary, "isRewardedAdLoaded",
                                       std::function<bool()>([loaded] { return loaded; }));
  }

  // A survival screen holding `kinds` and `stars`, one frame on so the controls show the stars.
  void buildSurvival(const std::vector<int>& kinds, int stars) {
    buildWithTray(GAMEMODE_SURVIVAL, kinds);
    tray->setStarCount(stars);
    step(kFrame);
  }

  // Goes through the touch path at the button's place, so a hidden button refuses it. Tests that
  // need the handler's own checks call rotate_callBack instead.
  void pressRotate() { tapTray(tray->getRotateBtn()->getPosition()); }

  // Rows 1 to 7 full: only the bottom row is free, so the 3 x 3 piece cannot go anywhere.
  void fillAllButBottomRow() {
    for (int row = 1; row < 8; ++row) fillRow(row, {0, 1, 2, 3, 4, 5, 6, 7});
  }

  // One entry for each circle in the tray's order, which lets a test compare all slots at once,
  // empty ones included.
  std::vector<bool> circlesShown() const {
    std::vector<bool> shown;
    for (const eng::Sprite* circle : tray->getCircles()) shown.push_back(circle->isVisible());
    return shown;
  }

  // rfind with start 0 matches only at the beginning of the name, so this is a prefix test. The
  // order of play is kept and other sounds are left out.
  std::vector<std::string> starSounds() const {
    std::vector<std::string> played;
    for (const std::string& sound : sounds()) {
      if (sound.rfind("audio/star_", 0) == 0) played.push_back(sound);
    }
    return played;
  }
};

TEST_F(RotationTest, StarsFillTheGaugeAndEverySixthBuysAUse) {
  buildSurvival({0, 0, 0}, 0);
  ASSERT_NE(tray->getPowerGauge(), nullptr);
  ASSERT_NE(tray->getRotateBtn(), nullptr);
  // The sixth star has its own sound in place of a numbered one, and the seventh begins the count
  // again at star_1.
  for (int i = 0; i < 7; ++i) tray->updateStar();
  EXPECT_EQ(starSounds(), (std::vector<std::string>{"audio/star_1.mp3", "audio/star_2.mp3", "audio/star_3.mp3",
                                                    "audio/star_4.mp3", "audio/star_5.mp3", "audio/star_enough.mp3",
                                                    "audio/star_1.mp3"}));

  // The gauge shows the stars beyond the last full six as whole percent: 7 stars leave 1, and 100
  // / 6 gives 16. A full multiple shows 100 and not 0, as 6, 12 and 54 do. The badge needs more
  // than six stars, so 6 has the power without a badge and 7 has both, with one use.
  struct Case {
    int stars;
    float gauge;  // once the gauge has caught up
    bool power;
    bool badge;
  } cases[] = {{0, 0, false, false},  {1, 16, false, false}, {3, 50, false, false}, {5, 83, false, false},
               {6, 100, true, false}, {7, 16, true, true},   {12, 100, true, true}, {54, 100, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stars);
    buildSurvival({0, 0, 0}, c.stars);
    step(16);  // 1 % a frame: long enough for nine uses
    EXPECT_FLOAT_EQ(tray->getGaugePercentage(), c.gauge);
    EXPECT_EQ(tray->canRotate(), c.power);
    EXPECT_EQ(tray->getRotateBtn()->isVisible(), c.power);
    EXPECT_EQ(tray->getPowerGlow()->isVisible(), c.power);
    EXPECT_EQ(tray->getCountBadge()->isVisible(), c.badge);
    // The label can be missing when its font is not available; the next test supplies a font and
    // insists on the label.
    if (c.badge && tray->getCountLabel()) {
      EXPECT_EQ(tray->getCountLabel()->getString(), std::to_string(c.stars / 6));
    }
  }
}

// With the badge's font at hand the badge tells the banked uses.
TEST_F(RotationTest, TheBadgeCountsTheBankedUses) {
  // The process id in the name keeps test runs in parallel from sharing, and deleting, each
  // other's folder.
  const std::filesystem::path fonts =
      std::filesystem::temp_directory_path() / ("blockgrid-badge-" + std::to_string(::getpid()));
  std::filesystem::create_directories(fonts / "fonts");
  {
    // The streams live in this inner block, so the font description is flushed and closed before
    // the loader can read it. Only the ten digits are described, which is all a count needs.
    std::ofstream fnt(fonts / "fonts/fnt_rotate_count.fnt");
    fnt << "info face=\"count\" size=30\ncommon lineHeight=30 base=24 scaleW=256 scaleH=256 pages=1\n"
        << "page id=0 file=\"count.png\"\n";
    for (char digit = '0'; digit <= '9'; ++digit) {
      fnt << "char id=" << int(digit) << " x=" << (digit - '0') * 20 << " y=0 width=18 height=26 xoffset=0"
          << " yoffset=0 xadvance=20 page=0 chnl=15\n";
    }
    std::ofstream(fonts / "fonts/count.png") << "page";
  }
  // The search paths and the font cache are shared by the whole process. The paths are saved to be
  // put back at the end, and the cache is cleared both before, so an earlier lookup is not reused,
  // and after, so no later test gets this font.
  const std::vector<std::string> searchPaths = eng::FileLoader::shared().searchPaths();
  eng::BitmapFont::clearCache();
  eng::FileLoader::shared().addSearchPath(fonts.string(), true);
  for (int stars : {7, 13, 54}) {
    SCOPED_TRACE(stars);
    buildSurvival({0, 0, 0}, stars);
    ASSERT_NE(tray->getCountLabel(), nullptr);
    EXPECT_TRUE(tray->getCountBadge()->isVisible());
    // Whole division gives the banked uses: 7 stars are 1, 13 are 2 and 54 are 9.
    EXPECT_EQ(tray->getCountLabel()->getString(), std::to_string(stars / 6));
  }
  eng::FileLoader::shared().setSearchPaths(searchPaths);
  eng::BitmapFont::clearCache();
  std::filesystem::remove_all(fonts);
}

TEST_F(RotationTest, TheGaugeClimbsOnePercentAFrame) {
  buildSurvival({0, 0, 0}, 3);
  // buildSurvival has already run one frame, so nine more make ten frames and 10 percent.
  step(9 * kFrame);
  EXPECT_FLOAT_EQ(tray->getGaugePercentage(), 10);
  // Another 60 frames would lead to 70, but three stars are worth 50 and the gauge holds there.
  step(60 * kFrame);
  EXPECT_FLOAT_EQ(tray->getGaugePercentage(), 50) << "and stops at the stars held";
}

TEST_F(RotationTest, TheButtonAppearsWithTheSixthStarAndPulses) {
  buildSurvival({0, 0, 0}, 5);
  MySprite* button = tray->getRotateBtn();
  EXPECT_FALSE(button->isVisible());
  pressRotate();
  EXPECT_FALSE(tray->getIsRotating()) << "a hidden button cannot be pressed";
  EXPECT_EQ(countPlayed("audio/useRotate.mp3"), 0);

  tray->updateStar();
  EXPECT_EQ(sounds().back(), "audio/star_enough.mp3");
  step(kFrame);
  EXPECT_TRUE(button->isVisible());
  // The two readings lie on either side of the pulse's peak: after 0.5 the button is partly faded
  // in, and a further 1.0 later it is below 160 again. A button that simply faded in and stayed
  // would fail the second.
  step(0.5);
  EXPECT_GT(button->getOpacity(), 90);
  EXPECT_LT(button->getOpacity(), 160);
  step(1.0);
  EXPECT_LT(button->getOpacity(), 160) << "fading out again";
}

TEST_F(RotationTest, PressingTheButtonStartsTurningWithCirclesUnderThePieces) {
  // Kind -1 leaves the middle slot empty, which is why no circle appears there.
  buildSurvival({13, -1, 9}, 6);
  // Shown by hand, so that the press has something to hide.
  tray->showVideoBtn(home(2));
  pressRotate();
  EXPECT_TRUE(tray->getIsRotating());
  EXPECT_EQ(countPlayed("audio/useRotate.mp3"), 1);
  EXPECT_EQ(circlesShown(), (std::vector<bool>{true, false, true}));
  EXPECT_FALSE(tray->isVideoBtnVisible());
  EXPECT_EQ(tray->getStarCount(), 6) << "paid only once a piece is placed";

  pressRotate();
  EXPECT_EQ(countPlayed("audio/useRotate.mp3"), 1) << "already turning";
}

TEST_F(RotationTest, TheButtonIsRefusedWhileTheGameCannotUseIt) {
  enum class Why { GameOver, VideoPieceWaiting, VideoPieceTutorial, PauseMenu };
  for (Why why : {Why::GameOver, Why::VideoPieceWaiting, Why::VideoPieceTutorial, Why::PauseMenu}) {
    SCOPED_TRACE(int(why));
    // Six stars in every round mean that the power itself is there; a refusal can only come from
    // the state set up below.
    buildSurvival({13, 0, 0}, 6);
    switch (why) {
      case Why::GameOver: layer->gameOver(); break;
      case Why::PauseMenu: {
        ItemLayer* display = ItemLayer::create();
        layer->addChild(display);
        // The display must be tied to the layer as well as added to it, so that the tray can learn
        // through the layer that the menu is open.
        layer->setItemLayer(display);
        display->pause_callBack();
        break;
      }
      case Why::VideoPieceWaiting: layer->setIsContinueWithBomb(true); break;
      case Why::VideoPieceTutorial:
        GameData::getInstance()->setNeedShowVideoCellGuide(true);
        layer->setInVideoCellGuide(true);
        break;
    }
    // The handler is called directly so that the refusal is its own and not the effect of a hidden
    // or covered button.
    tray->rotate_callBack(nullptr);
    EXPECT_FALSE(tray->getIsRotating());
    // The tutorial switch belongs to GameData, not to the screen, and would otherwise carry over
    // into the next round.
    GameData::getInstance()->setNeedShowVideoCellGuide(false);
  }
  EXPECT_EQ(countPlayed("audio/useRotate.mp3"), 0);
}

TEST_F(RotationTest, TheSurvivalTutorialHandsThePowerOutOnlyAtItsRotationStep) {
  GameData* data = GameData::getInstance();
  data->setNeedShowSurvivalGuide(true);
  buildSurvival({0, 3, 0}, 6);
  tray->rotate_callBack(nullptr);
  EXPECT_FALSE(tray->getIsRotating()) << "not while the tutorial waits for something else";

  // The stored step and the tray's own flag are set together. The accepted press uses up the flag,
  // as the check after it shows.
  data->setSurvivalGuideStep(3);
  tray->setIsInRotateGuide(true);
  tray->rotate_callBack(nullptr);
  EXPECT_TRUE(tray->getIsRotating());
  EXPECT_FALSE(tray->getIsInRotateGuide());

  // Only the middle piece can be chosen; it stays grey until it has become the corner that fits.
  tapTray(home(0));
  EXPECT_EQ(tray->getSelectCell(), nullptr);
  // Greyed by hand at the start. Kind 3 then turns through 4 and 5, which stay grey, to 6, which
  // clears it.
  slotPiece(1)->setGridsGray(true);
  const std::vector<std::pair<int, bool>> turns = {{4, true}, {5, true}, {6, false}};
  for (const auto& [kind, grey] : turns) {
    tapTray(home(1));
    step(0.15);
    EXPECT_EQ(slotPiece(1)->getType(), kind);
    EXPECT_EQ(slotPiece(1)->isGray(), grey) << "kind " << kind;
  }
}

TEST_F(RotationTest, TurningChecksTheNewShapeAndThePowerIsPaidOnceAtThePlacement) {
  buildSurvival({13, 0, 0}, 8);
  prepareBoard(Room::TwoRows);  // the flat bar of five fits, the upright one does not
  pressRotate();
  Cell* bar = slotPiece(0);
  // The bar has just two forms, so 13 becomes 12, then 13, then 12 again. It is grey in each
  // upright form because only two rows are free, and it ends upright.
  const std::vector<std::pair<int, bool>> turns = {{12, true}, {13, false}, {12, true}};
  for (const auto& [kind, grey] : turns) {
    tapTray(home(0));
    EXPECT_EQ(circlesShown(), (std::vector<bool>{true, true, true})) << "back once the finger lifts";
    step(0.15);
    EXPECT_EQ(bar->getType(), kind);
    EXPECT_EQ(bar->isGray(), grey) << "kind " << kind;
    // A turn ends as a different kind with the node's own angle back at 0, so placement works from
    // the kind alone.
    EXPECT_EQ(bar->getRotation(), 0);
  }
  EXPECT_EQ(rotationSuccessor(13), 12);

  // A tap on the controls strip turns nothing.
  tapTray(eng::Vec2(80, 20));
  step(0.15);
  EXPECT_EQ(bar->getType(), 12);

  // A touch that travels becomes a drag: the piece jumps above the finger and follows it.
  Cell* single = slotPiece(1);
  const eng::Vec2 finger = fingerOver(single, 0, 0);
  down(world(home(1)));
  EXPECT_EQ(circlesShown(), (std::vector<bool>{false, false, false}));
  // 16 units are enough to turn the touch from a tap into a drag; without this move, lifting the
  // finger would count as another turn.
  moveTo(world(home(1)) + eng::Vec2(16, 0));
  moveTo(finger);
  up(finger);
  EXPECT_NE(board->getGirdAt(0, 0), nullptr);
  EXPECT_EQ(slotPiece(1), nullptr);
  EXPECT_FALSE(tray->getIsRotating());
  // Eight stars less one price of six leave two, although the bar was turned three times and it
  // was another piece that was placed.
  EXPECT_EQ(tray->getStarCount(), 2) << "three turns, one price";
  EXPECT_EQ(circlesShown(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(bar->getType(), 12);
}

TEST_F(RotationTest, ARefusedDropWhileTurningKeepsThePowerAndTheCircles) {
  buildSurvival({9, 9, 9}, 6);
  // With no room at all the drop has to be refused, whatever the piece.
  prepareBoard(Room::Nothing);
  pressRotate();
  down(world(home(2)));
  moveTo(world(home(2)) + eng::Vec2(0, 16));
  up(world(home(2)) + eng::Vec2(0, 16));
  // Gives the refused piece time to fly back to its slot before its position is compared.
  step(0.15);
  EXPECT_TRUE(tray->getIsRotating());
  EXPECT_EQ(tray->getStarCount(), 6);
  EXPECT_EQ(slotPiece(2)->getPosition(), home(2));
  EXPECT_EQ(circlesShown(), (std::vector<bool>{true, true, true}));
}

TEST_F(RotationTest, TheVideoButtonFollowsTheUnplaceableSquareAndBobs) {
  buildSurvival({18, 0, 0}, 0);
  fillAllButBottomRow();
  setRewardedAdLoaded(true);
  // Returns true because the single squares still fit in the bottom row. The same call greys the 3
  // x 3 piece and puts the video button over it.
  EXPECT_TRUE(board->testHasLoactionToPlayCells());
  ASSERT_NE(tray->getVideoBtn(), nullptr);
  MySprite* button = tray->getVideoBtn();
  EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(button->getPosition(), home(0));
  EXPECT_TRUE(slotPiece(0)->isGray());
  // The button is 20 units above the slot after 0.5 and level with it again after 2.0 in all.
  step(0.5);
  EXPECT_NEAR(button->getPositionY(), home(0).y + 20, 1e-3);
  step(1.5);
  EXPECT_NEAR(button->getPositionY(), home(0).y, 1e-3);

  // A later 3 x 3 piece in another slot gets the button over itself.
  tray->hideVideoBtn();
  EXPECT_FALSE(button->isVisible());
  // The first 3 x 3 piece must leave, so that the one put into slot 2 is the only candidate.
  tray->removeCellFromSlot(0);
  putInSlot(2, 18);
  board->testHasLoactionToPlayCells();
  EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(button->getPosition(), home(2));
  EXPECT_EQ(tray->getVideoBtn(), button) << "made once, then kept";
}

TEST_F(RotationTest, TheVideoButtonStartsTheVideoAndTheWatchedVideoGrantsTheVideoPiece) {
  buildSurvival({18, 0, 9}, 0);
  fillAllButBottomRow();
  setRewardedAdLoaded(true);
  bool videoShown = false;
  HostRegistry::shared().add<void()>(hostclass::kRewardedAdsLibrary, "showReardedAd",
                                     std::function<void()>([&videoShown] { videoShown = true; }));
  board->testHasLoactionToPlayCells();
  tapTray(tray->getVideoBtn()->getPosition());
  eng::Node* dialog = layer->getChildByName("video_ads_dialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getLocalZOrder(), 400);
  EXPECT_TRUE(layer->getRewardVideoUsed());
  EXPECT_TRUE(videoShown);
  tapTray(tray->getVideoBtn()->getPosition());
  int dialogs = 0;
  // A matching name adds 1 and any other adds 0, so a second dialog would show as 2.
  for (const eng::Node* child : layer->getChildren()) dialogs += child->getName() == "video_ads_dialog";
  EXPECT_EQ(dialogs, 1) << "one video at a time";

  // Plays the host's part and reports the video as watched. The piece is granted after this, and
  // the wait below lets the dialog close.
  CAdsDelegate::getInstance()->onRewardedAdViewed();
  step(1.1);
  EXPECT_EQ(layer->getChildByName("video_ads_dialog"), nullptr);
  EXPECT_TRUE(layer->getIsContinueWithBomb());
  EXPECT_TRUE(slotPiece(0)->getIsVideoCell());
  EXPECT_FALSE(tray->isVideoBtnVisible());
}

TEST_F(RotationTest, AVideoPieceIsTheOnlyPieceToPlayAndBlastsWhereItIsDropped) {
  buildSurvival({18, 9, 0}, 0);
  fillAllButBottomRow();
  // Grants the piece directly, without a video. The single square in slot 2 would still fit in the
  // bottom row, so its grey comes from the waiting video piece and not from lack of room.
  layer->continueWithBomb();
  Cell* video = slotPiece(0);
  EXPECT_TRUE(video->getIsVideoCell());
  EXPECT_FALSE(video->isGray());
  EXPECT_TRUE(slotPiece(1)->isGray());
  EXPECT_TRUE(slotPiece(2)->isGray());
  EXPECT_TRUE(layer->getIsContinueWithBomb());

  for (int slot : {1, 2}) {
    down(world(home(slot)));
    EXPECT_EQ(tray->getSelectCell(), nullptr) << "slot " << slot;
    up(world(home(slot)));
  }
  dragToSquare(0, 5, 3);
  EXPECT_EQ(slotPiece(0), nullptr);
  step(1);
  EXPECT_EQ(countPlayed("audio/bomb.mp3"), 1);
  // Dropped with row 5 and column 3 as its target, the piece covers rows 3 to 5 and columns 3 to
  // 5. All nine squares were filled beforehand, so empty ones prove that the blast cleared them.
  for (int row = 3; row <= 5; ++row) {
    for (int col = 3; col <= 5; ++col) EXPECT_EQ(board->getGirdAt(row, col), nullptr) << row << "," << col;
  }
  EXPECT_FALSE(layer->getIsContinueWithBomb());
}

TEST_F(RotationTest, WithoutASquarePieceTheTrayIsNotGreyedForAVideo) {
  buildSurvival({9, 0, 0}, 0);
  // Without a 3 x 3 piece there is nothing to grant; false tells the caller so, and the other
  // pieces stay playable.
  EXPECT_FALSE(tray->continueWithBomb());
  for (int slot = 0; slot < 3; ++slot) EXPECT_FALSE(slotPiece(slot)->isGray());
}

TEST_F(RotationTest, TheVideoPieceTutorialGrantsThePieceWithoutAVideo) {
  // Set before the screen is built, so that the tutorial is already due when the button is
  // pressed.
  GameData::getInstance()->setNeedShowVideoCellGuide(true);
  buildSurvival({0, 18, 0}, 0);
  fillAllButBottomRow();
  setRewardedAdLoaded(true);
  board->testHasLoactionToPlayCells();
  ASSERT_TRUE(tray->isVideoBtnVisible());
  tapTray(tray->getVideoBtn()->getPosition());
  EXPECT_EQ(layer->getChildByName("video_ads_dialog"), nullptr);
  EXPECT_TRUE(layer->getRewardVideoUsed());
  EXPECT_TRUE(layer->getIsContinueWithBomb());
  EXPECT_TRUE(layer->getInVideoCellGuide());
  EXPECT_TRUE(slotPiece(1)->getIsVideoCell());
  EXPECT_GE(board->getMostRow(), 1) << "the tutorial's target square is chosen";

  slotPiece(0)->setGridsGray(false);  // even a piece that fits waits for the video piece
  down(world(home(0)));
  EXPECT_EQ(tray->getSelectCell(), nullptr);
  up(world(home(0)));
  down(world(home(1)));
  EXPECT_EQ(tray->getSelectCell(), slotPiece(1));
  up(world(home(1)));
}

TEST_F(RotationTest, TheContinueRefillsWithSingleSquaresWhileTheTrayIsHeldBack) {
  // Two pieces left over and one empty slot: the refill has to replace the first two and fill the
  // third, ending with three pieces and not five.
  buildWithTray(GAMEMODE_CLASSIC, {9, 13, -1});
  fill(2, 2, 5);
  board->playGrayAni();
  step(1);
  tray->createNextCellsAfterVideo();
  EXPECT_NE(tray->getChildByName("videoLayer"), nullptr);
  EXPECT_EQ(countPlayed("audio/revive.mp3"), 1);
  EXPECT_EQ(cellChildren(), 3);
  for (int slot = 0; slot < 3; ++slot) {
    ASSERT_NE(slotPiece(slot), nullptr);
    EXPECT_EQ(slotPiece(slot)->getType(), 0);
    EXPECT_EQ(slotPiece(slot)->getTag(), slot);
    EXPECT_FLOAT_EQ(slotPiece(slot)->getScale(), 0);
    // Each square starts at scale 0, 420 units above its slot, and falls in turn. The child named
    // videoLayer marks the time during which the tray refuses touches.
    EXPECT_EQ(slotPiece(slot)->getPosition(), home(slot) + eng::Vec2(0, 420));
  }

  step(1.0);  // slot 0 has landed, slot 2 is still falling
  EXPECT_EQ(slotPiece(0)->getPosition(), home(0));
  EXPECT_NE(slotPiece(2)->getPosition(), home(2));
  down(world(home(0)));
  EXPECT_EQ(tray->getSelectCell(), nullptr) << "held back until the last square lands";
  up(world(home(0)));

  step(0.15);
  EXPECT_EQ(tray->getChildByName("videoLayer"), nullptr);
  // One landing sound for each square, so three in all once the last is down.
  EXPECT_EQ(countPlayed("audio/put2.mp3"), 3);
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(slotPiece(slot)->getPosition(), home(slot));
    EXPECT_FLOAT_EQ(slotPiece(slot)->getScale(), 0.6f);
  }
  EXPECT_EQ(board->getGirdAt(2, 2)->getSpriteFrameName(), "game_block_5.png") << "the board is in colour again";
  down(world(home(0)));
  EXPECT_EQ(tray->getSelectCell(), slotPiece(0));
  up(world(home(0)));
}
