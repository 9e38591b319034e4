// The tutorials played end to end with a finger on the tray: each mode's steps on their prepared boards,
// the spotlights and the hand of every step, the rotation step, the video-piece tutorial, refused drops,
// and the stored flags that let the next game of the mode start normally.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "engine/core/SettingsStore.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "game/shell/GameConfig.h"
#include "game/shell/MySprite.h"
#include "game/shell/SceneManager.h"

namespace {

void expectNear(const eng::Vec2& actual, const eng::Vec2& expected, const std::string& what, float within = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, within) << what;
  EXPECT_NEAR(actual.y, expected.y, within) << what;
}

// Frames of 1/60 s end an action within a fraction of a unit of its target.
constexpr float kHandSlack = 0.5f;

}  // namespace

class GuideTest : public ScreenFixture {
 protected:
  // Where the screen puts its panels with the stand-in art: the bottom panel (700 x 240) and the centre one.
  const eng::Vec2 P{360, 194.56f};
  const eng::Vec2 Q{360, 683.52f};
  static constexpr float pw = 700, ph = 240, qw = 720, qh = 720;

  void SetUp() override {
    ScreenFixture::SetUp();
    registerPlaceholderFrames({"game_power_1.png", "game_power_bord_circle.png", "game_power_arrow_common.png",
                               "game_power_arrow_light.png", "game_power_effect.png", "game_power_numbg.png",
                               "game_power_circle.png", "game_power_video.png", "game_power_bord.png",
                               "game_dcr_top.png", "game_dcr_top1.png", "game_dcr_bottom_left.png",
                               "game_dcr_bottom_right.png", "game_guide_area1.png", "game_guide_finger.png"},
                              eng::Size(80, 80));
  }

  // Starts the mode as the home screen does and takes the screen the scene manager built.
  void startMode(GAMEMODE mode) {
    setMode(mode);
    GameData::getInstance()->setIsStartNewGame(true);
    SceneManager::getInstance()->replaceScene("GameLayer");
    takeRunningScreen();
  }

  void takeRunningScreen() {
    step(kFrame);
    eng::Scene* running = director().getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    layer = dynamic_cast<GameLayer*>(running->getChildren().front());
    ASSERT_NE(layer, nullptr) << "the running screen is not the game screen";
    board = layer->getGameBoard();
    tray = layer->getTouchBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(tray, nullptr);
  }

  Cell* slotPiece(int slot) const { return tray->getNextCellsVec()[static_cast<size_t>(slot)]; }
  eng::Vec2 home(int slot) const { return tray->getNextCellsVecPos()[static_cast<size_t>(slot)]; }
  eng::Vec2 world(const eng::Vec2& trayPoint) const { return tray->convertToWorldSpace(trayPoint); }

  // The finger that holds a lifted piece with its head square just off the centre of (row, col).
  eng::Vec2 fingerOver(const Cell* piece, int row, int col) const {
    const eng::Vec2 origin = board->getPositionByRowCol(row, col) + eng::Vec2(13, -17) - piece->getHeadPosition();
    const eng::Vec2 inTray = tray->convertToNodeSpace(board->convertToWorldSpace(origin));
    const float lift = TouchBoard::kLiftAboveFinger * GameConfig::getInstance()->getHScale();
    return tray->convertToWorldSpace(inTray - tray->getDragOffset() - eng::Vec2(0, lift));
  }

  static eng::EventDispatcher& input() { return eng::Director::shared().getEventDispatcher(); }

  // Picks the slot's piece up, drags its head over (row, col) and lets go. While the power is on the first
  // travel only turns the touch into a drag, so the piece ends 16 units right of a still finger's drop.
  void dragToSquare(int slot, int row, int col, bool rotating = false) {
    Cell* piece = slotPiece(slot);
    ASSERT_NE(piece, nullptr) << "slot " << slot << " is empty";
    input().touchBegan(0, world(home(slot)));
    step(0.15);
    if (rotating) input().touchMoved(0, world(home(slot)) + eng::Vec2(16, 0));
    const eng::Vec2 finger = fingerOver(piece, row, col);
    input().touchMoved(0, finger);
    step(kFrame);
    input().touchEnded(0, finger);
  }

  void tapTray(const eng::Vec2& trayPoint) {
    input().touchBegan(0, world(trayPoint));
    input().touchEnded(0, world(trayPoint));
  }

  eng::Node* guide() const { return layer->getGuideLayer(); }
  eng::Node* hand() const { return layer->getGuideHand(); }
  eng::Node* guideChild(const char* name) const { return guide() ? guide()->getChildByName(name) : nullptr; }

  // The hole of the upper spotlight, inside the stencil of the second clipping node.
  eng::Node* upperHole() const {
    for (eng::Node* child : guide()->getChildren()) {
      auto* clip = dynamic_cast<eng::ClippingNode*>(child);
      if (clip && clip->getName() != "clip" && clip->getStencil()) return clip->getStencil()->getChildByName("mask1");
    }
    return nullptr;
  }

  // The lower spotlight's hole: the only child of the stencil of "clip".
  eng::Node* lowerHole() const {
    auto* clip = dynamic_cast<eng::ClippingNode*>(guideChild("clip"));
    if (!clip || !clip->getStencil() || clip->getStencil()->getChildren().empty()) return nullptr;
    return clip->getStencil()->getChildren().front();
  }

  struct Spots {
    eng::Vec2 lower;
    eng::Vec2 upper;
    float upperFrame;
  };
  void expectSpotlights(const Spots& spots) {
    ASSERT_NE(guide(), nullptr);
    EXPECT_TRUE(guide()->isVisible());
    EXPECT_EQ(guide()->getLocalZOrder(), GameLayer::kGuideLayerZ);
    ASSERT_NE(guideChild("border"), nullptr);
    ASSERT_NE(guideChild("border1"), nullptr);
    ASSERT_NE(lowerHole(), nullptr);
    ASSERT_NE(upperHole(), nullptr);
    expectNear(guideChild("border")->getPosition(), spots.lower, "lower frame");
    expectNear(lowerHole()->getPosition(), spots.lower, "lower hole");
    expectNear(guideChild("border1")->getPosition(), spots.upper, "upper frame");
    expectNear(upperHole()->getPosition(), spots.upper, "upper hole");
    EXPECT_EQ(guideChild("border")->getContentSize(), eng::Size(205, 205));
    EXPECT_EQ(lowerHole()->getContentSize(), eng::Size(170, 170));
    EXPECT_EQ(guideChild("border1")->getContentSize(), eng::Size(spots.upperFrame, spots.upperFrame));
  }

  // The hand is up; its loop is restarted (as a release does) so its timing can be followed from the start.
  void restartHand() {
    ASSERT_NE(hand(), nullptr);
    EXPECT_TRUE(hand()->isVisible());
    EXPECT_EQ(hand()->getLocalZOrder(), GameLayer::kGuideHandZ);
    EXPECT_EQ(hand()->getAnchorPoint(), eng::Vec2(0, 1)) << "the fingertip is the top-left corner";
    layer->hideHand();
    layer->showHand();
  }

  // The hand drags: it rests off the start, presses on it after 0.5 s and reaches the target 1 s later.
  void expectHandDrags(const eng::Vec2& from, const eng::Vec2& to) {
    restartHand();
    expectNear(hand()->getPosition(), from + eng::Vec2(50, 50), "hand at rest");
    step(0.5);
    expectNear(hand()->getPosition(), from, "hand pressing", kHandSlack);
    EXPECT_NEAR(hand()->getScale(), 0.8f, 0.01);
    step(1.0);
    expectNear(hand()->getPosition(), to, "hand at the target", kHandSlack);
    step(0.7);
    expectNear(hand()->getPosition(), from + eng::Vec2(50, 50), "hand back for another round", kHandSlack);
  }

  void expectHandTaps(const eng::Vec2& at) {
    restartHand();
    expectNear(hand()->getPosition(), at + eng::Vec2(30, 30), "hand lifted");
    step(0.5);
    expectNear(hand()->getPosition(), at, "hand tapping", kHandSlack);
    step(0.5);
    expectNear(hand()->getPosition(), at + eng::Vec2(30, 30), "hand lifted again", kHandSlack);
  }

  // The step's piece dropped where it belongs: the spotlights and hand go, and the next screen follows.
  void placeAndAdvance(int row, int col, float stepDelay, bool rotating = false) {
    dragToSquare(1, row, col, rotating);
    EXPECT_EQ(slotPiece(1), nullptr) << "the tutorial piece was taken";
    step(0.15);
    EXPECT_FALSE(guide()->isVisible());
    EXPECT_FALSE(hand()->isVisible());
    GameLayer* before = layer;
    step(stepDelay - 0.1);
    EXPECT_EQ(director().getRunningScene()->getChildren().front(), before) << "the step waits its delay";
    step(0.1);
    takeRunningScreen();
  }

  static void restartProcess() {
    GameData::resetInstance();
    eng::SettingsStore::reopenShared();
  }

  // A game without any tutorial: no guide nodes, a drawn tray.
  void expectOrdinaryGame() {
    EXPECT_EQ(guide(), nullptr);
    EXPECT_EQ(hand(), nullptr);
    EXPECT_FALSE(board->getHintSprites().empty()) << "hint sprites exist only outside tutorials";
  }
};

TEST_F(GuideTest, ClassicRunsThreeStepsThenANormalGameAndStaysDone) {
  GameData::getInstance()->setNeedShowGuide(true);
  startMode(GAMEMODE_CLASSIC);
  const struct {
    int kind;
    int row, col;
  } steps[] = {{9, 4, 3}, {5, 4, 3}, {9, 4, 3}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("classic step " + std::to_string(i + 1));
    EXPECT_EQ(GameData::getInstance()->getGuideStep(), i + 1);
    ASSERT_NE(slotPiece(1), nullptr);
    EXPECT_EQ(slotPiece(1)->getType(), steps[i].kind);
    EXPECT_FALSE(slotPiece(1)->getHasStar());
    expectSpotlights({P, Q + eng::Vec2(0.0014f * qw, 0), 215});
    EXPECT_EQ(upperHole()->getContentSize(), eng::Size(180, 180));
    expectHandDrags(P, Q);
    placeAndAdvance(steps[i].row, steps[i].col, 1.0f);
  }
  EXPECT_FALSE(GameData::getInstance()->getNeedShowGuide());
  expectOrdinaryGame();

  restartProcess();
  setMode(GAMEMODE_CLASSIC);
  EXPECT_FALSE(GameData::getInstance()->getNeedShowGuide()) << "stored";
}

TEST_F(GuideTest, OnlyTheMiddlePieceMovesAndOnlyToTheAllowedSquares) {
  GameData::getInstance()->setNeedShowGuide(true);
  startMode(GAMEMODE_CLASSIC);
  for (int slot : {0, 2}) {
    Cell* piece = slotPiece(slot);
    dragToSquare(slot, 1, 1);
    step(0.2);
    EXPECT_EQ(slotPiece(slot), piece) << "slot " << slot;
    EXPECT_EQ(piece->getPosition(), home(slot));
    EXPECT_EQ(board->getGirdAt(1, 1), nullptr);
  }
  // Rows 0 and 1 are empty, but the tutorial wants the piece in the middle.
  dragToSquare(1, 1, 1);
  step(0.2);
  ASSERT_NE(slotPiece(1), nullptr) << "refused: it flies home";
  expectNear(slotPiece(1)->getPosition(), home(1), "home again");
  EXPECT_EQ(board->getGirdAt(1, 1), nullptr);
  EXPECT_TRUE(hand()->isVisible()) << "the hand comes back after the release";
  EXPECT_TRUE(guide()->isVisible());
  EXPECT_EQ(GameData::getInstance()->getGuideStep(), 1);
}

TEST_F(GuideTest, QuittingMidTutorialStartsItAgainAtStepOne) {
  GameData::getInstance()->setNeedShowGuide(true);
  startMode(GAMEMODE_CLASSIC);
  placeAndAdvance(4, 3, 1.0f);
  EXPECT_EQ(GameData::getInstance()->getGuideStep(), 2);
  restartScene();
  restartProcess();
  startMode(GAMEMODE_CLASSIC);
  EXPECT_EQ(GameData::getInstance()->getGuideStep(), 1);
  EXPECT_EQ(slotPiece(1)->getType(), 9);
  EXPECT_NE(board->getGirdAt(3, 0), nullptr) << "the first board again";
}

TEST_F(GuideTest, SurvivalRunsItsStepsWithStarsAndTheRotationStep) {
  GameData::getInstance()->setNeedShowSurvivalGuide(true);
  startMode(GAMEMODE_SURVIVAL);
  const eng::Vec2 slotSpot = P + eng::Vec2(0.07f * pw, 0);
  const struct {
    int kind, stars;
  } steps[] = {{9, 0}, {5, 3}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("survival step " + std::to_string(i + 1));
    ASSERT_NE(slotPiece(1), nullptr);
    EXPECT_EQ(slotPiece(1)->getType(), steps[i].kind);
    EXPECT_TRUE(slotPiece(1)->getHasStar());
    EXPECT_EQ(tray->getStarCount(), steps[i].stars);
    expectSpotlights({slotSpot, Q + eng::Vec2(0.0014f * qw, 0), 215});
    expectHandDrags(slotSpot, Q);
    tray->rotate_callBack(nullptr);
    EXPECT_FALSE(tray->getIsRotating()) << "the power is not handed out yet";
    placeAndAdvance(4, 3, 2.5f);
  }

  // Step 3: the hand taps the rotate button, then the piece, which fits once it has become kind 6.
  EXPECT_EQ(GameData::getInstance()->getSurvivalGuideStep(), 3);
  EXPECT_EQ(slotPiece(1)->getType(), 3);
  EXPECT_TRUE(slotPiece(1)->isGray());
  EXPECT_EQ(tray->getStarCount(), 6);
  EXPECT_TRUE(tray->getIsInRotateGuide());
  expectSpotlights({P + eng::Vec2(-0.42f * pw, 0.03f * ph), Q + eng::Vec2(0.0014f * qw, 0), 215});
  expectHandTaps(P + eng::Vec2(-0.44f * pw, 0.07f * ph));
  dragToSquare(1, 4, 4);
  step(0.2);
  EXPECT_NE(slotPiece(1), nullptr) << "greyed: it cannot even be picked up";

  ASSERT_TRUE(tray->getRotateBtn()->isVisible());
  tapTray(tray->getRotateBtn()->getPosition());
  EXPECT_TRUE(tray->getIsRotating());
  expectNear(guideChild("border")->getPosition(), slotSpot, "the spotlight moves to the piece");
  expectNear(lowerHole()->getPosition(), slotSpot, "and its hole");
  expectHandTaps(slotSpot);
  for (int kind : {4, 5, 6}) {
    tapTray(home(1));
    step(0.15);
    EXPECT_EQ(slotPiece(1)->getType(), kind);
    EXPECT_EQ(slotPiece(1)->isGray(), kind != 6);
  }
  expectHandDrags(slotSpot, Q);
  placeAndAdvance(4, 4, 1.0f, true);
  EXPECT_FALSE(GameData::getInstance()->getNeedShowSurvivalGuide());
  expectOrdinaryGame();
}

TEST_F(GuideTest, BombHasOneStepOnItsOwnSquare) {
  GameData::getInstance()->setNeedShowBombGuide(true);
  startMode(GAMEMODE_BOMB);
  ASSERT_NE(slotPiece(1), nullptr);
  EXPECT_EQ(slotPiece(1)->getType(), 0);
  EXPECT_TRUE(slotPiece(1)->getIsBomb());
  EXPECT_FALSE(slotPiece(0)->getIsBomb());
  const eng::Vec2 target = Q + eng::Vec2(-0.0564f * qw, 0.057f * qh);
  expectSpotlights({P, target, 285});
  EXPECT_EQ(upperHole()->getContentSize(), eng::Size(250, 250));
  expectNear(target, board->convertToWorldSpace(board->getPositionByRowCol(4, 3)), "the hole is on (4, 3)", 1);
  // The fingertip grips the bomb square by its lower right corner, so the hand lies beside the bomb.
  const eng::Vec2 grip(GameLayer::kBombGrip, -GameLayer::kBombGrip);
  expectHandDrags(P + grip, Q + eng::Vec2(-0.07f * qw, 0.08f * qh) + grip);
  restartHand();
  const eng::Rect piece = slotPiece(1)->getBoundingBox();
  const eng::Vec2 bomb = slotPiece(1)->getParent()->convertToWorldSpace(eng::Vec2(piece.getMidX(), piece.getMidY()));
  EXPECT_FALSE(hand()->getBoundingBox().containsPoint(bomb)) << "the hand does not hide the bomb";
  EXPECT_GT(GameLayer::kBombGrip, 0.5f * piece.size.width * slotPiece(1)->getParent()->getScale());

  dragToSquare(1, 0, 0);
  step(0.2);
  EXPECT_NE(slotPiece(1), nullptr) << "only (4, 3) takes it";
  EXPECT_EQ(board->getGirdAt(0, 0), nullptr);
  placeAndAdvance(4, 3, 1.5f);
  EXPECT_FALSE(GameData::getInstance()->getNeedShowBombGuide());
  expectOrdinaryGame();
}

// Each step says in one line what to do and why, in a band at the top, clear of the hand, the spotlights
// and the tray.
TEST_F(GuideTest, EveryStepHasItsCaptionClearOfTheHandAndThePieces) {
  struct Case {
    GAMEMODE mode;
    int step;
    const char* key;
  } cases[] = {{GAMEMODE_CLASSIC, 1, "tutorial_classic_1"}, {GAMEMODE_CLASSIC, 3, "tutorial_classic_3"},
               {GAMEMODE_SURVIVAL, 2, "tutorial_survival_2"}, {GAMEMODE_BOMB, 1, "tutorial_bomb_1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    GameData* data = GameData::getInstance();
    data->setNeedShowGuide(true);
    data->setNeedShowSurvivalGuide(true);
    data->setNeedShowBombGuide(true);
    data->setGuideStep(c.step);
    data->setSurvivalGuideStep(c.step);
    data->setBombGuideStep(c.step);
    startMode(c.mode);
    ASSERT_NE(layer->getGuideLayer(), nullptr);
    auto* caption = dynamic_cast<eng::Label*>(layer->getGuideLayer()->getChildByName(GameLayer::kGuideCaptionName));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), GameConfig::getInstance()->getLocalString(c.key));
    const eng::Rect text = caption->getBoundingBox();
    EXPECT_FALSE(text.intersectsRect(hand()->getBoundingBox()));
    EXPECT_GT(text.getMinY(), layer->getGuideLayer()->getChildByName("border1")->getBoundingBox().getMaxY());
    EXPECT_LE(text.getMaxY(), director().getWinSize().height);
  }
}

TEST_F(GuideTest, TheVideoPieceTutorialPointsFromThePieceToTheDensestAreaOnce) {
  GameData::getInstance()->setNeedShowVideoCellGuide(true);
  startMode(GAMEMODE_SURVIVAL);
  expectOrdinaryGame();
  // Only the bottom row is free: the 3 x 3 piece fits nowhere.
  for (int row = 1; row < 8; ++row) fillRow(row, {0, 1, 2, 3, 4, 5, 6, 7});
  // Single squares beside it, so the tray still has something to play.
  Cell* square = nullptr;
  for (int slot = 0; slot < 3; ++slot) {
    tray->removeCellFromSlot(slot);
    Cell* piece = Cell::create(slot == 1 ? 18 : 0, 4, false, false);
    piece->setPosition(home(slot));
    piece->setScale(tray->getCellScale());
    piece->setTag(slot);
    tray->addChild(piece);
    tray->setSlotPiece(static_cast<int>(slot), piece);
    if (slot == 1) square = piece;
  }
  setRewardedVideoReady(true);
  step(0.5);
  board->testHasLoactionToPlayCells();
  ASSERT_TRUE(tray->isVideoBtnVisible());

  tapTray(tray->getVideoBtn()->getPosition());
  EXPECT_EQ(layer->getChildByName(GameLayer::kVideoDialogName), nullptr) << "no advertisement";
  EXPECT_TRUE(layer->getInVideoCellGuide());
  const eng::Vec2 from = tray->convertToWorldSpace(square->getPosition());
  const eng::Vec2 to = board->convertToWorldSpace(board->getPositionByRowCol(board->getMostRow(), board->getMostCol()));
  expectNear(layer->getGuidePoint1(), from, "from");
  expectNear(layer->getGuidePoint2(), to, "to");
  ASSERT_NE(guide(), nullptr);
  expectNear(guideChild("border")->getPosition(), from, "lower frame on the piece");
  expectNear(guideChild("border1")->getPosition(), to, "upper frame on the target");
  EXPECT_EQ(guideChild("border1")->getContentSize(), eng::Size(285, 285));
  EXPECT_EQ(upperHole()->getContentSize(), eng::Size(250, 250));
  expectHandDrags(from, to);

  // The piece's head is its top-left square: it covers the 3 x 3 area around the target.
  dragToSquare(1, board->getMostRow() + 1, board->getMostCol() - 1);
  step(0.2);
  EXPECT_EQ(slotPiece(1), nullptr);
  EXPECT_FALSE(GameData::getInstance()->getNeedShowVideoCellGuide());
  EXPECT_FALSE(layer->getInVideoCellGuide());
  EXPECT_FALSE(guide()->isVisible());
  EXPECT_FALSE(hand()->isVisible());
  restartProcess();
  setMode(GAMEMODE_SURVIVAL);
  EXPECT_FALSE(GameData::getInstance()->getNeedShowVideoCellGuide()) << "stored";
}

TEST_F(GuideTest, GuideOperationsWithoutTheirNodesDoNothing) {
  layer = GameLayer::createBare();
  scene()->addChild(layer);
  layer->hideGuideLayer();
  layer->hideHand();
  layer->completeRotateGuide();
  EXPECT_EQ(layer->getGuideLayer(), nullptr);
  layer->showHand();
  EXPECT_EQ(layer->getGuideHand(), nullptr) << "no tutorial, no hand";
}
