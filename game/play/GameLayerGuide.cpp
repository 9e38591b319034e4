// The tutorials on the game screen: the dimmed layer with its two spotlights (the tray piece or the rotate
// button below, the target on the board above), the animated hand, the rotation step's moved spotlight and
// the video-piece tutorial's spotlights. Every operation does nothing on a screen without the nodes it needs.
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "game/play/GameLayer.h"
#include "game/play/SurvivalGuide.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/shell/GameConfig.h"
#include "game/state/GameData.h"

namespace {

constexpr const char* kMaskFrame = "result_record_mask.png";
constexpr const char* kSpotFrame = "game_guide_area1.png";
constexpr const char* kHandFrame = "game_guide_finger.png";
const eng::Rect kMaskInsets(2, 2, 2, 2);
const eng::Rect kSpotInsets(28, 28, 3, 3);
constexpr uint8_t kDimOpacity = 130;
constexpr float kLowerHole = 170;
constexpr float kLowerFrame = 205;
constexpr float kUpperFrame = 215;
constexpr float kBombUpperFrame = 285;
constexpr float kFrameMargin = 35;  // the frame is drawn this much wider than its hole
constexpr float kVideoUpperHole = 250;
constexpr float kVideoUpperFrame = 285;
constexpr int kBorderZ = 1;
constexpr int kGuideSlot = 1;
// The hand's loops: a tap rests this far off its point, a drag this far off its start.
constexpr float kTapRest = 30;
constexpr float kDragRest = 50;
constexpr float kPressedScale = 0.8f;
constexpr float kCaptionSize = 34;
constexpr float kCaptionPadding = 36;
const eng::Color4B kCaptionBand{10, 14, 40, 225};
constexpr float kCaptionY = 0.875f;  // of the window: the top band, where the score panels are


// A nine-slice of the veil frame; none when the frame is missing, so nothing dims or cuts with a blank.
eng::Scale9Sprite* maskSprite(const eng::Size& size, const eng::Vec2& at) {
  if (!eng::SpriteFrameCache::shared().hasSpriteFrame(kMaskFrame)) return nullptr;
  eng::Scale9Sprite* mask = eng::Scale9Sprite::createWithSpriteFrameName(kMaskFrame, kMaskInsets);
  if (!mask) return nullptr;
  mask->setPreferredSize(size);
  mask->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  mask->setPosition(at);
  return mask;
}

eng::Scale9Sprite* spotFrame(float side, const eng::Vec2& at) {
  eng::Scale9Sprite* frame = eng::Scale9Sprite::createWithSpriteFrameName(kSpotFrame, kSpotInsets);
  if (!frame) return nullptr;
  frame->setPreferredSize(eng::Size(side, side));
  frame->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  frame->setPosition(at);
  return frame;
}

}  // namespace

// One half of the dimmed screen: a band of the window (height and centre as fractions of it) with a square
// hole of `hole` units at `holeAt`.
struct GameLayer::Spotlight {
  float dimHeight;
  float dimCentreY;
  float hole;
  eng::Vec2 holeAt;
};

// --- reference points -------------------------------------------------------------------------------------

// The bottom panel's position plus fractions of its size; the panel's home when it is missing.
eng::Vec2 GameLayer::bottomPanelPoint(float dx, float dy) const {
  if (!bottomBg) return perVec2(0.5f, 0.152f);
  const eng::Size& size = bottomBg->getContentSize();
  return bottomBg->getPosition() + eng::Vec2(dx * size.width, dy * size.height);
}

eng::Vec2 GameLayer::centerPanelPoint(float dx, float dy) const {
  if (!centerBg) return perVec2(0.5f, 0.534f);
  const eng::Size& size = centerBg->getContentSize();
  return centerBg->getPosition() + eng::Vec2(dx * size.width, dy * size.height);
}

// In survival the rotation controls push the slots right, so slot 1 sits right of the panel's centre.
eng::Vec2 GameLayer::lowerSpotlightPoint() const {
  if (inRotateGuideStep()) return bottomPanelPoint(-0.42f, 0.03f);
  if (GameData::getInstance()->getNeedShowSurvivalGuide()) return bottomPanelPoint(0.07f, 0);
  return bottomPanelPoint(0, 0);
}

eng::Vec2 GameLayer::guideDragStart() const {
  if (inBomb()) return bottomPanelPoint(0, 0) + eng::Vec2(kBombGrip, -kBombGrip);
  return bottomPanelPoint(inSurvival() ? 0.07f : 0, 0);
}

eng::Vec2 GameLayer::guideDragEnd() const {
  return inBomb() ? centerPanelPoint(-0.07f, 0.08f) + eng::Vec2(kBombGrip, -kBombGrip) : centerPanelPoint(0, 0);
}

// --- the spotlight layer ----------------------------------------------------------------------------------

void GameLayer::showGuideLayer() {
  if (guideLayer) {
    guideLayer->setVisible(true);
    return;
  }
  const float upperFrame = inBomb() ? kBombUpperFrame : kUpperFrame;
  const eng::Vec2 upperAt = inBomb() ? centerPanelPoint(-0.0564f, 0.057f) : centerPanelPoint(0.0014f, 0);
  buildGuideLayer({0.3f, 0.15f, kLowerHole, lowerSpotlightPoint()},
                  {0.7f, 0.65f, upperFrame - kFrameMargin, upperAt}, upperFrame);
}

void GameLayer::buildGuideLayer(const Spotlight& lower, const Spotlight& upper, float upperFrame) {
  eng::Node* layer = eng::Node::create();
  if (!layer) {
    eng::log("GameLayer: could not build the tutorial's spotlight layer");
    return;
  }
  if (eng::Node* clip = createDimmedArea(lower, nullptr)) layer->addChild(clip, 0, "clip");
  if (eng::Node* border = spotFrame(kLowerFrame, lower.holeAt)) layer->addChild(border, kBorderZ, "border");
  if (eng::Node* clip = createDimmedArea(upper, "mask1")) layer->addChild(clip);
  if (eng::Node* border = spotFrame(upperFrame, upper.holeAt)) layer->addChild(border, 0, "border1");
  addGuideCaption(layer);
  addChild(layer, kGuideLayerZ);
  guideLayer.reset(layer);
}

// The step's words go in the dimmed band at the top, over the score panels a tutorial does not use: the hand
// moves between the tray and the board, and the spotlights are on those two.
void GameLayer::addGuideCaption(eng::Node* layer) {
  const std::string key = guideCaptionKey();
  if (key.empty()) return;
  eng::Label* caption = eng::Label::createWithSystemFont(
      GameConfig::getInstance()->getLocalString(key), GameConfig::getFontName(), kCaptionSize,
      eng::Size(winWidth * 0.9f, 0), eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
  if (!caption) return;
  caption->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  caption->setPosition(perVec2(0.5f, kCaptionY));
  // A band of its own behind the words, so the score panels under them do not show through.
  const float bandHeight = caption->getContentSize().height + kCaptionPadding;
  if (eng::LayerColor* band = eng::LayerColor::create(kCaptionBand)) {
    band->setContentSize(eng::Size(winWidth, bandHeight));
    band->setPosition(0, caption->getPositionY() - bandHeight / 2);
    layer->addChild(band, kBorderZ + 1);
  }
  layer->addChild(caption, kBorderZ + 2, kGuideCaptionName);
}

std::string GameLayer::guideCaptionKey() const {
  const GameData* data = GameData::getInstance();
  if (inVideoCellGuide && data->getNeedShowVideoCellGuide()) return "tutorial_video";
  if (data->getNeedShowGuide()) return "tutorial_classic_" + std::to_string(data->getGuideStep());
  if (data->getNeedShowSurvivalGuide()) return "tutorial_survival_" + std::to_string(data->getSurvivalGuideStep());
  if (data->getNeedShowBombGuide()) return "tutorial_bomb_" + std::to_string(data->getBombGuideStep());
  return "";
}

// Inverted clipping: the band shows everywhere but where the stencil's hole is.
eng::Node* GameLayer::createDimmedArea(const Spotlight& spot, const char* holeName) const {
  eng::Node* stencil = eng::Node::create();
  if (!stencil) return nullptr;
  if (eng::Scale9Sprite* hole = maskSprite(eng::Size(spot.hole, spot.hole), spot.holeAt)) {
    if (holeName) hole->setName(holeName);
    stencil->addChild(hole);
  }
  eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
  if (!clip) {
    eng::log("GameLayer: could not build a clipping node for the tutorial's spotlight");
    return nullptr;
  }
  clip->setInverted(true);
  clip->setAlphaThreshold(0);
  if (eng::Scale9Sprite* dim = maskSprite(eng::Size(winWidth, spot.dimHeight * winHeight), perVec2(0.5f, spot.dimCentreY))) {
    dim->setOpacity(kDimOpacity);
    clip->addChild(dim);
  }
  return clip;
}

void GameLayer::hideGuideLayer() {
  if (!guideLayer) return;
  if (eng::Node* border = guideLayer->getChildByName("border1")) border->stopAllActions();
  guideLayer->setVisible(false);
}

// The player has switched the power on: the lower spotlight leaves the rotate button for the piece to turn.
void GameLayer::completeRotateGuide() {
  if (!guideLayer) return;
  const eng::Vec2 piece = bottomPanelPoint(inSurvival() ? 0.07f : 0, 0);
  if (eng::Node* old = guideLayer->getChildByName("clip")) old->removeFromParent();
  if (eng::Node* clip = createDimmedArea({0.3f, 0.15f, kLowerHole, piece}, nullptr)) guideLayer->addChild(clip, 0, "clip");
  if (eng::Node* border = guideLayer->getChildByName("border")) border->setPosition(piece);
  hideHand();
  showHand();
}

void GameLayer::showVideoCellGuide(const eng::Vec2& from, const eng::Vec2& to) {
  inVideoCellGuide = true;
  setGuidePoints(from, to);
  if (!guideLayer) {
    eng::Vec2 lowerAt = convertToNodeSpace(from);
    if (inRotateGuideStep()) lowerAt += bottomPanelPoint(-0.42f, 0.03f) - bottomPanelPoint(0, 0);
    buildGuideLayer({0.25f, 0.15f, kLowerHole, lowerAt}, {0.75f, 0.65f, kVideoUpperHole, convertToNodeSpace(to)},
                    kVideoUpperFrame);
  }
  if (guideLayer) guideLayer->setVisible(true);
}

// --- the hand ---------------------------------------------------------------------------------------------

bool GameLayer::handTapsRotatedPiece() const {
  if (!inRotateGuideStep()) return false;
  TouchBoard* tray = getTouchBoard();
  if (!tray || tray->getNextCellsNum() < 3) return false;
  const Cell* piece = tray->getNextCellsVec()[kGuideSlot];
  return piece && piece->isGray();
}

void GameLayer::showHand() {
  const GameData* data = GameData::getInstance();
  const bool videoGuide = data->getNeedShowVideoCellGuide() && inVideoCellGuide;
  // Only a tutorial has something to point at.
  if (!anyGuidePending() && !videoGuide) return;
  if (!guideHand) {
    eng::Sprite* hand = eng::Sprite::createWithSpriteFrameName(kHandFrame);
    if (!hand) {
      eng::log("GameLayer: could not build the tutorial's hand");
      return;
    }
    hand->setAnchorPoint(eng::Vec2(0, 1));
    addChild(hand, kGuideHandZ);
    guideHand.reset(hand);
  }
  guideHand->setVisible(true);
  guideHand->stopAllActions();
  const TouchBoard* tray = getTouchBoard();
  if (inRotateGuideStep() && tray && tray->getIsInRotateGuide()) {
    runHandTap(bottomPanelPoint(-0.44f, 0.07f));
  } else if (videoGuide) {
    runHandDrag(convertToNodeSpace(guidePoint1), convertToNodeSpace(guidePoint2));
  } else if (handTapsRotatedPiece()) {
    runHandTap(bottomPanelPoint(0.07f, 0));
  } else {
    runHandDrag(guideDragStart(), guideDragEnd());
  }
}

void GameLayer::hideHand() {
  if (!guideHand) return;
  guideHand->stopAllActions();
  guideHand->setVisible(false);
}

// The fingertip presses on the point and lifts off again.
void GameLayer::runHandTap(const eng::Vec2& at) {
  const eng::Vec2 rest = at + eng::Vec2(kTapRest, kTapRest);
  guideHand->setPosition(rest);
  guideHand->setScale(1);
  guideHand->runAction(eng::RepeatForever::create(eng::Sequence::create(
      eng::Spawn::create(eng::MoveTo::create(0.5f, at), eng::ScaleTo::create(0.5f, kPressedScale)),
      eng::DelayTime::create(0),
      eng::Spawn::create(eng::MoveTo::create(0.5f, rest), eng::ScaleTo::create(0.5f, 1)))));
}

// The fingertip presses on the piece, carries it to the target, waits, and goes back for the next round.
void GameLayer::runHandDrag(const eng::Vec2& from, const eng::Vec2& to) {
  const eng::Vec2 rest = from + eng::Vec2(kDragRest, kDragRest);
  guideHand->setPosition(rest);
  guideHand->setScale(1);
  guideHand->runAction(eng::RepeatForever::create(eng::Sequence::create(
      eng::Spawn::create(eng::MoveTo::create(0.5f, from), eng::ScaleTo::create(0.5f, kPressedScale)),
      eng::MoveTo::create(1.0f, to), eng::DelayTime::create(0.5f),
      eng::Spawn::create(eng::MoveTo::create(0.2f, rest), eng::ScaleTo::create(0.2f, 1)))));
}
