// Survival's rotation power (star gauge, rotate button, counter badge, turning pieces), the video button that
// turns an unplaceable 3 x 3 piece into a video piece, and the refill of single squares after a continue.
#include <algorithm>
#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "game/model/Intent.h"
#include "engine/core/Random.h"
#include "game/model/Dealer.h"
#include "engine/core/Sprite.h"
#include "engine/render/ProgressTimer.h"
#include "engine/text/Label.h"
#include "game/play/GameLayer.h"
#include "game/play/SurvivalGuide.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"
#include "game/shell/Audio.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/MySprite.h"
#include "game/state/GameData.h"

namespace {

constexpr float kGaugeXOfWidth = 0.076f;
constexpr float kGaugeYOfHeight = 0.504f;
constexpr float kRotateBtnYOfHeight = 0.514f;
constexpr float kBadgeXOfWidth = 0.15f;
constexpr float kBadgeYOfHeight = 0.34f;
constexpr float kBadgeLabelY = -19;
constexpr float kGlowSpriteX = 50;
constexpr int kBadgeFromStars = 7;  // one use is told by the button alone
constexpr float kPulseSeconds = 1.0f;
constexpr float kGlowTurnSeconds = 1.0f;
constexpr float kCircleTurnSeconds = 1.5f;
constexpr int kCircleZ = 1;
constexpr int kVideoBtnZ = 2;
constexpr float kVideoBtnBob = 20;
constexpr float kVideoBtnBobSeconds = 0.5f;
constexpr float kVideoBtnRestSeconds = 2.0f;
constexpr const char* kVideoDialogName = "video_ads_dialog";

// The refill after a continue: each square grows above the tray, waits its turn and drops into its slot.
constexpr const char* kVideoLayerName = "videoLayer";
constexpr int kRefillZ = 1;
constexpr float kRefillStartOfHeight = 1.5f;
constexpr float kRefillGrowSeconds = 0.2f;
constexpr float kRefillWaitSeconds = 0.4f;
constexpr float kRefillWaitPerSlot = 0.1f;
constexpr float kRefillDropSeconds = 0.3f;
constexpr float kRefillScale = 0.6f;

eng::Sprite* addSprite(eng::Node* parent, const std::string& frame, const eng::Vec2& at) {
  eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
  if (!sprite) return nullptr;
  sprite->setPosition(at);
  parent->addChild(sprite);
  return sprite;
}

}  // namespace

// --- survival controls ------------------------------------------------------------------------------

void TouchBoard::initPowerView() {
  initGaugeAndButton();
  initGlowAndBadge();
}

void TouchBoard::initGaugeAndButton() {
  const eng::Size& size = getContentSize();
  const eng::Vec2 gaugeAt = getRotatePos();

  powerGauge = eng::ProgressTimer::create(eng::Sprite::createWithSpriteFrameName("game_power_1.png"));
  if (powerGauge) {
    powerGauge->setType(eng::ProgressTimer::Type::BAR);
    powerGauge->setMidpoint(eng::Vec2(0.5f, 0));
    powerGauge->setBarChangeRate(eng::Vec2(0, 1));
    powerGauge->setPercentage(0);
    powerGauge->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    powerGauge->setPosition(gaugeAt);
    addChild(powerGauge);
  }
  addSprite(this, "game_power_bord_circle.png", gaugeAt);
  addSprite(this, "game_power_arrow_common.png", gaugeAt);

  rotateBtn = MySprite::createWithSpriteFrameName(
      "game_power_arrow_light.png", [this](eng::Node* sender) { rotate_callBack(sender); }, NoEffect);
  if (rotateBtn) {
    rotateBtn->setAudioHideForcily(true);
    rotateBtn->setControlId("tray.rotate");
    rotateBtn->setPosition(kGaugeXOfWidth * size.width, kRotateBtnYOfHeight * size.height);
    rotateBtn->setVisible(false);
    addChild(rotateBtn);
  } else {
    eng::log("TouchBoard: no rotate button art; the rotation power cannot be used");
  }
}

void TouchBoard::initGlowAndBadge() {
  const eng::Size& size = getContentSize();
  powerGlow = eng::Node::create();
  powerGlow->setPosition(getRotatePos());
  addSprite(powerGlow, "game_power_effect.png", eng::Vec2(-kGlowSpriteX, 0));
  if (eng::Sprite* mirrored = addSprite(powerGlow, "game_power_effect.png", eng::Vec2(kGlowSpriteX, 0))) {
    mirrored->setFlippedX(true);
    mirrored->setFlippedY(true);
  }
  powerGlow->setVisible(false);
  addChild(powerGlow);

  countBadge = eng::Node::create();
  countBadge->setPosition(kBadgeXOfWidth * size.width, kBadgeYOfHeight * size.height);
  addSprite(countBadge, "game_power_numbg.png", eng::Vec2());
  countLabel = eng::Label::createWithBMFont("fonts/fnt_rotate_count.fnt", "0");
  if (countLabel) {
    countLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    countLabel->setPosition(0, kBadgeLabelY);
    countBadge->addChild(countLabel);
  }
  countBadge->setVisible(false);
  addChild(countBadge);
}

void TouchBoard::createCircle() {
  for (eng::Sprite* circle : circles) circle->removeFromParent();
  circles.clear();
  for (const eng::Vec2& home : getNextCellsVecPos()) {
    eng::Sprite* circle = eng::Sprite::createWithSpriteFrameName("game_power_circle.png");
    circle->setPosition(home);
    circle->runAction(eng::RepeatForever::create(eng::RotateBy::create(kCircleTurnSeconds, 360)));
    circle->setVisible(false);
    addChild(circle, kCircleZ);
    circles.push_back(circle);
  }
}

// --- stars and the gauge ----------------------------------------------------------------------------

void TouchBoard::updateStar() {
  model::GameState& game = model();
  // A star the rules did not send (a caller's own) is earned as it arrives.
  if (game.starsInFlight == 0) model::earnStars(game, 1);
  model::landStars(game, 1);
  const int starCount = getStarCount();
  static const char* const kSounds[kStarsPerRotation] = {"audio/star_enough.mp3", "audio/star_1.mp3",
                                                         "audio/star_2.mp3",      "audio/star_3.mp3",
                                                         "audio/star_4.mp3",      "audio/star_5.mp3"};
  Audio::getInstance()->playEffect(kSounds[starCount % kStarsPerRotation]);
}

void TouchBoard::setRotateUses(int uses) { setStarCount(uses * kStarsPerRotation); }

eng::Vec2 TouchBoard::getRotatePos() const {
  const eng::Size& size = getContentSize();
  return eng::Vec2(kGaugeXOfWidth * size.width, kGaugeYOfHeight * size.height);
}

float TouchBoard::getGaugePercentage() const { return powerGauge ? powerGauge->getPercentage() : 0; }

void TouchBoard::update(float) {
  updateGauge();
  updateRotateBadge();
  setCanRotate();
}

// The gauge climbs 1 % a frame towards the stars held and shows the progress towards the next use; a
// full gauge is a banked use. It never counts down here: paying for a turn takes 100 off at once.
void TouchBoard::updateGauge() {
  int shown = 0;
  const int starCount = getStarCount();
  if (starCount >= 1) {
    // Whole percents per star, so that six stars fill the gauge exactly.
    const int target = starCount * 100 / kStarsPerRotation;
    if (displayedPercent < target) ++displayedPercent;
    // After a use was paid mid-climb the animation may still be below zero: nothing to show yet.
    if (displayedPercent > 0) shown = displayedPercent % 100 == 0 ? 100 : displayedPercent % 100;
  }
  if (powerGauge) powerGauge->setPercentage(static_cast<float>(shown));
}

void TouchBoard::updateRotateBadge() {
  if (!countBadge) return;
  const int starCount = getStarCount();
  const bool show = starCount >= kBadgeFromStars;
  countBadge->setVisible(show);
  if (!show || !countLabel) return;
  const std::string text = std::to_string(starCount / kStarsPerRotation);
  if (countLabel->getString() != text) countLabel->setString(text);
}

void TouchBoard::setCanRotate() {
  const bool can = canRotate();
  if (can == powerShown) return;
  powerShown = can;
  if (rotateBtn) {
    rotateBtn->stopAllActions();
    rotateBtn->setVisible(can);
    if (can) {
      rotateBtn->setOpacity(0);
      rotateBtn->runAction(eng::RepeatForever::create(
          eng::Sequence::create(eng::FadeIn::create(kPulseSeconds), eng::FadeOut::create(kPulseSeconds))));
    }
  }
  if (powerGlow) {
    powerGlow->stopAllActions();
    powerGlow->setVisible(can);
    if (can) powerGlow->runAction(eng::RepeatForever::create(eng::RotateBy::create(kGlowTurnSeconds, 360)));
  }
}

// --- turning pieces ---------------------------------------------------------------------------------

bool TouchBoard::rotateRefused() const {
  if (model().rotationActive || isPlayPausedByMenu()) return true;
  const GameData* data = GameData::getInstance();
  const GameLayer* layer = getGameLayer();
  if (layer && (layer->getIsGameOver() || layer->getIsContinueWithBomb())) return true;
  if (data->getNeedShowVideoCellGuide() && layer && layer->getInVideoCellGuide()) return true;
  // The tutorial hands the power out only at the step that teaches it.
  return data->getNeedShowSurvivalGuide() && !isInRotateGuide;
}

void TouchBoard::rotate_callBack(eng::Node*) {
  if (rotateRefused()) return;
  Audio::getInstance()->playEffect("audio/useRotate.mp3");
  if (canRotate()) beginRotate();
}

void TouchBoard::beginRotate() {
  model().rotationActive = true;
  powerOnShown = true;
  setCircleVisible(true);
  hideVideoBtn();
  if (!inRotateGuideStep()) return;
  isInRotateGuide = false;
  if (GameLayer* layer = getGameLayer()) layer->completeRotateGuide();
}

// The drop that used the power has paid for it in the rules; called without one, this pays it here.
void TouchBoard::endRotate() {
  model::GameState& game = model();
  if (!powerOnShown && !game.rotationActive) return;
  if (game.rotationActive) {
    game.stars = std::max(0, game.stars - kStarsPerRotation);
    game.rotationActive = false;
  }
  displayedPercent -= 100;
  powerOnShown = false;
  rotatePending = false;
  setCircleVisible(false);
}

void TouchBoard::cancelRotate() {
  model().rotationActive = false;
  powerOnShown = false;
  rotatePending = false;
  turningCells.clear();
  setCircleVisible(false);
  displayedPercent = getStarCount() * 100 / kStarsPerRotation;
}

void TouchBoard::setCircleVisible(bool visible) {
  for (size_t slot = 0; slot < circles.size(); ++slot) {
    const bool occupied = slot < nextCellsVec.size() && nextCellsVec[slot];
    circles[slot]->setVisible(visible && occupied);
  }
}

// A touch that begins on a piece while the power is active picks it for turning; moving it far enough
// turns the touch into an ordinary drag instead.
bool TouchBoard::beginRotateSelection(const eng::Vec2& point) {
  const int slot = slotAt(point);
  if (slot < 0) return false;
  Cell* piece = nextCellsVec[static_cast<size_t>(slot)];
  if (!piece || !tutorialGateAllows(piece)) return false;
  selectCell = piece;
  setCircleVisible(false);
  if (GameLayer* layer = getGameLayer()) layer->hideHand();
  rotatePending = true;
  return true;
}

void TouchBoard::turnSelectedCell() {
  rotatePending = false;
  if (!selectCell) return;
  if (std::find(turningCells.begin(), turningCells.end(), selectCell) == turningCells.end()) {
    turningCells.push_back(selectCell);
  }
  if (!selectCell->getInRotating()) turnInModel(slotOf(selectCell));
  selectCell->rotateGird(false);
  setCircleVisible(true);
}

// The tutorial's piece fits only once it has become the corner its board was prepared for.
bool TouchBoard::greyedInRotateGuide(const Cell* piece) const {
  return piece->getType() >= 3 && piece->getType() <= 5;
}

void TouchBoard::turnInModel(int slot) {
  if (!model::turnPiece(model(), slot)) return;
  model::Intent intent = model::Turn{slot};
  eng::NotificationCenter::shared().postNotification("journalIntent", &intent);
}

// The game's piece is the kind the screen's piece has become: the power turned it already when it asked for
// the turn; a turn made some other way is taken over here.
void TouchBoard::pieceTurned(const Cell* piece) {
  const int slot = slotOf(piece);
  if (slot >= 0 && slot < model::kTraySlots && model().tray[static_cast<size_t>(slot)].present()) {
    model().tray[static_cast<size_t>(slot)].kind = piece->getType();
  }
  checkAfterRotate();
}

void TouchBoard::checkAfterRotate() {
  // Pieces whose turn has finished; a turn started some other way re-checks the selected piece.
  std::vector<Cell*> turned;
  for (Cell* piece : turningCells) {
    if (!piece->getInRotating()) turned.push_back(piece);
  }
  std::erase_if(turningCells, [](const Cell* piece) { return !piece->getInRotating(); });
  if (turned.empty() && selectCell && !selectCell->getInRotating()) turned.push_back(selectCell);

  GameBoard* board = getGameBoard();
  if (!board) return;
  const int maxRow = board->getMaxRow_continuousBlank();
  const int maxCol = board->getMaxCol_continuousBlank();
  const bool guide = inRotateGuideStep();
  for (Cell* piece : turned) {
    piece->setGridsGray(guide ? greyedInRotateGuide(piece) : !board->testCanPlayCell(piece, maxRow, maxCol));
  }
  GameLayer* layer = getGameLayer();
  if (guide && layer) {
    layer->hideHand();
    layer->showHand();
  }
}

// --- the video button -------------------------------------------------------------------------------

// The 3 x 3 piece may sit in another slot in a later set, so the button follows it to each offer.
void TouchBoard::showVideoBtn(const eng::Vec2& position) {
  const bool alreadyThere = videoBtnVisible && videoBtnPos == position;
  videoBtnPos = position;
  videoBtnVisible = true;
  if (!videoBtn) {
    videoBtn = MySprite::createWithSpriteFrameName(
        "game_power_video.png", [this](eng::Node* sender) { video_callBack(sender); }, NoEffect);
    if (!videoBtn) {
      eng::log("TouchBoard: no video button art; the video piece cannot be offered");
      return;
    }
    videoBtn->setControlId("tray.video");
    addChild(videoBtn, kVideoBtnZ);
  } else if (alreadyThere) {
    return;
  }
  videoBtn->setPosition(position);
  runVideoBtnBob();
  videoBtn->setVisible(true);
}

void TouchBoard::runVideoBtnBob() {
  const eng::Vec2 up(0, kVideoBtnBob);
  videoBtn->stopAllActions();
  videoBtn->runAction(eng::RepeatForever::create(eng::Sequence::create(
      eng::MoveBy::create(kVideoBtnBobSeconds, up), eng::MoveBy::create(kVideoBtnBobSeconds, -up),
      eng::MoveBy::create(kVideoBtnBobSeconds, up), eng::MoveBy::create(kVideoBtnBobSeconds, -up),
      eng::DelayTime::create(kVideoBtnRestSeconds))));
}

void TouchBoard::hideVideoBtn() {
  videoBtnVisible = false;
  if (!videoBtn) return;
  videoBtn->stopAllActions();
  videoBtn->setPosition(videoBtnPos);
  videoBtn->setVisible(false);
}

void TouchBoard::video_callBack(eng::Node*) {
  GameLayer* layer = getGameLayer();
  if (!layer || !videoBtnVisible || isPlayPausedByMenu()) return;
  if (layer->getChildByName(kVideoDialogName)) return;  // one video at a time
  if (!GameData::getInstance()->getNeedShowVideoCellGuide()) {
    layer->showVideoDialog();
    return;
  }
  // The tutorial grants the video piece without a video, then shows where to drop it.
  layer->setRewardVideoUsed(true);
  layer->continueWithBomb();
  if (layer->getIsContinueWithBomb()) showVideoCellGuide();
}

bool TouchBoard::continueWithBomb() {
  const bool hasVideoPiece = std::any_of(nextCellsVec.begin(), nextCellsVec.end(),
                                         [](const Cell* piece) { return piece && piece->getType() == kVideoPieceKind; });
  hideVideoBtn();
  // Greying everything else with no 3 x 3 piece to play would leave nothing to do.
  if (!hasVideoPiece) {
    eng::log("TouchBoard: no 3 x 3 piece in the tray to make a video piece of; the tray is left as it is");
    return false;
  }
  for (size_t slot = 0; slot < nextCellsVec.size(); ++slot) {
    Cell* piece = nextCellsVec[slot];
    if (!piece) continue;
    const bool videoPiece = piece->getType() == kVideoPieceKind;
    piece->setGridsGray(!videoPiece);
    if (videoPiece && !piece->getIsVideoCell()) piece->setVideoCell(true);
    if (videoPiece && slot < model::kTraySlots) model().tray[slot].video = true;
  }
  return true;
}

// --- the refill after a continue --------------------------------------------------------------------

void TouchBoard::createNextCellsAfterVideo() {
  if (getChildByName(kVideoLayerName)) removeChildByName(kVideoLayerName);
  if (BackgroundLayer* veil = BackgroundLayer::create()) {
    addChild(veil, 0, kVideoLayerName);
  } else {
    eng::log("TouchBoard: could not build the veil over the tray; touches are not held back");
  }
  removeAllCells();
  rotatePending = false;
  refillsInFlight = 0;
  model::dealSinglesAfterContinue(model(), eng::randomEngine());
  for (int slot = 0; slot < nextCellsNum; ++slot) flyInSingleSquare(slot);
  if (refillsInFlight == 0 && getChildByName(kVideoLayerName)) removeChildByName(kVideoLayerName);

  Audio::getInstance()->playEffect("audio/revive.mp3");
  if (GameBoard* board = getGameBoard()) board->playNormalAni();
}

void TouchBoard::flyInSingleSquare(int slot) {
  const int colour = slot < model::kTraySlots ? model().tray[static_cast<size_t>(slot)].colour : -1;
  Cell* piece = Cell::create(kSingleSquareKind, colour, false, false);
  if (!piece) {
    eng::log("TouchBoard: could not create the single square for slot %d", slot);
    return;
  }
  const eng::Vec2 home = posInfoMap[slot].pos;
  addChild(piece, kRefillZ);
  piece->setTag(slot);
  piece->setPosition(home + eng::Vec2(0, kRefillStartOfHeight * getContentSize().height));
  piece->setScale(0);
  piece->runAction(eng::Sequence::create(
      eng::ScaleTo::create(kRefillGrowSeconds, 1),
      eng::DelayTime::create(kRefillWaitSeconds + kRefillWaitPerSlot * static_cast<float>(slot)),
      eng::MoveTo::create(kRefillDropSeconds, home), eng::ScaleTo::create(0, kRefillScale),
      eng::CallFuncN::create([this](eng::Node* node) { flyFinish(node); })));
  nextCellsVec[static_cast<size_t>(slot)] = piece;
  ++refillsInFlight;
}

// The tray takes touches again once every square has landed.
void TouchBoard::flyFinish(eng::Node*) {
  Audio::getInstance()->playEffect("audio/put2.mp3");
  if (refillsInFlight > 0) --refillsInFlight;
  if (refillsInFlight == 0 && getChildByName(kVideoLayerName)) removeChildByName(kVideoLayerName);
}

// --- the video-piece tutorial -------------------------------------------------------------------------

// Spotlights from the video piece to the densest area, whose 3 x 3 squares are the only ones the board
// then accepts (getMostVec picks it).
void TouchBoard::showVideoCellGuide() {
  GameLayer* layer = getGameLayer();
  GameBoard* board = getGameBoard();
  if (!layer || !board) return;
  const auto videoPiece = std::find_if(nextCellsVec.begin(), nextCellsVec.end(),
                                       [](const Cell* piece) { return piece && piece->getIsVideoCell(); });
  const eng::Vec2 from = convertToWorldSpace(videoPiece != nextCellsVec.end() ? (*videoPiece)->getPosition() : videoBtnPos);
  layer->showVideoCellGuide(from, board->getMostVec());
  layer->showHand();
}
