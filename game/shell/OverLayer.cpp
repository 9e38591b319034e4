// The game-over panel: its layout, the new-best pop-up, the slide-in, the score count-up and the buttons.
#include "game/shell/OverLayer.h"

#include <algorithm>
#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "game/platform/CPlatformDelegate.h"
#include "game/platform/GameCenterPlatform.h"
#include "game/play/GameLayer.h"
#include "game/shell/Audio.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/LanguageSetting.h"
#include "game/shell/MySprite.h"
#include "game/shell/NewRateDialog.h"
#include "game/shell/NumberFormat.h"
#include "game/shell/SceneManager.h"
#include "game/state/GameData.h"

namespace {

constexpr float kLabelScale = 0.55f;
// How wide the score and the best may grow, as a fraction of the panel's width: their plates beside the cup.
constexpr float kNumberFitWidth = 0.26f;
constexpr float kIconY = 0.6f;
constexpr float kHaloTurnSeconds = 8;
// The strip's x at both ends of a sweep, measured from the clip's middle. The mask reaches about
// 206 to either side and the tilted strip about 75, so at 320 it is fully out of sight.
constexpr float kShineStartX = -320, kShineEndX = 320;
constexpr int kRecordNodeZ = 1;
constexpr const char* kNewBestHaloFrame = "newgameover_glow.png";

// One star's way out from the middle of the pop-up: its size, its wait in seconds, its turn in
// degrees (the sign gives the direction) and the place where it lands.
struct StarFlight {
  float scale;
  float delay;
  float turn;
  eng::Vec2 to;  // fraction of the pop-up
};

// The second row mirrors the first: x 0.1 faces 0.9, 0.15 faces 0.85 and 0.3 faces 0.7, with the
// same scale and delay and the opposite turn.
constexpr StarFlight kStarFlights[OverLayer::kStarCount] = {
    {0.9f, 0, -480, {0.1f, 0.75f}},   {0.7f, 0.2f, 480, {0.15f, 0.85f}}, {0.8f, 0.1f, 480, {0.3f, 0.95f}},
    {0.9f, 0, 480, {0.9f, 0.75f}},    {0.7f, 0.2f, -480, {0.85f, 0.85f}}, {0.8f, 0.1f, -480, {0.7f, 0.95f}},
};
constexpr float kStarFlightSeconds = 0.7f;
// Fading in and then out takes 2 x 0.35 = 0.7 seconds, the length of the flight, so a star is gone
// as it lands.
constexpr float kStarFadeSeconds = 0.35f;
constexpr float kSwingStartAngle = 120;
constexpr float kSwingSeconds = 0.25f;

}  // namespace

// Builds the layer and shows the result at once; createReady() is for building it ahead of time.
OverLayer* OverLayer::create(int bestBefore, int score) {
  OverLayer* over = createReady();
  if (over) over->present(bestBefore, score);
  return over;
}

// The layer comes back hidden and without a result, until present() is called on it.
OverLayer* OverLayer::createReady() { return eng::createAutoreleased<OverLayer>(); }

bool OverLayer::init() {
  if (!BasicLayer::init()) return false;
  setModalName("over");
  // Noted at build time: once switchCount() differs from it, the word pictures on this panel are
  // from before a language switch.
  languageSwitches = LanguageSetting::switchCount();
  bgLayer = BackgroundLayer::create();
  if (bgLayer) {
    bgLayer->setClaimsTouches(false);  // a hidden result must not take the board's touches
    addChild(bgLayer);
  }
  buildPanel();
  buildRecordNode();
  prepareActions();
  // Always scheduled: update() waits for the count to be armed, so appearing schedules nothing.
  scheduleUpdate();
  setVisible(false);
  return true;
}

// Fills in the result and starts the show once per layer. A later call only makes the layer
// visible again, so the numbers and animations of the first call stand.
void OverLayer::present(int bestBefore, int score) {
  setVisible(true);
  if (presented) return;
  presented = true;
  if (bgLayer) bgLayer->setClaimsTouches(true);
  // Only a higher score is a new best: 500 against a best of 500 is not.
  isNewBest = score > bestBefore;
  targetScore = score;
  // Zero keeps update() idle until the last step of the panel's slide sets 1.
  countNum = 0;
  if (bestLabel) {
    // The plate shows the best from before this game, even when the score has just beaten it.
    bestLabel->setString(NumberFormat::integerInScoreFont(bestBefore));
    fitLabelWidth(bestLabel, kLabelScale, kNumberFitWidth * panel->getContentSize().width);
  }
  if (isNewBest) {
    // The frame kept by buildPanel() is used when it was found then; otherwise it is looked up by
    // name now.
    if (newBestHaloFrame) {
      halo->setSpriteFrame(newBestHaloFrame.get());
    } else {
      halo->setSpriteFrame(kNewBestHaloFrame);
    }
    halo->runAction(haloTurn.get());
    newBestBadge->setVisible(true);
  }
  startShine();
  // For a new best the pop-up plays first and its last step starts the panel; otherwise the panel
  // slides in at once.
  if (isNewBest) {
    playNewBestAnimation();
  } else {
    playPanelAnimation();
  }
}

OverLayer::~OverLayer() {
  unscheduleUpdate();
  // The slide and the pop-up carry lambdas that use this layer, so the actions below it are
  // stopped before its members go.
  stopSubtreeActions(this);
}

// --- layout -----------------------------------------------------------------------------------------------

eng::Sprite* OverLayer::addToPanel(const char* frame, float px, float py) {
  eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
  sprite->setPosition(perVec2(px, py, panel));
  panel->addChild(sprite);
  return sprite;
}

eng::Label* OverLayer::addLabel(const char* font, const char* text, float px, float py) {
  eng::Label* label = eng::Label::createWithBMFont(font, text);
  if (!label) return nullptr;  // logged by the engine; the panel works without its numbers
  label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  fitLabelWidth(label, kLabelScale, kNumberFitWidth * panel->getContentSize().width);
  label->setPosition(perVec2(px, py, panel));
  panel->addChild(label);
  return label;
}

// The handler comes as a pointer to member and is called on this layer. A null `icon` makes a
// button without one, as for play and close; the result is null when the button's frame is
// missing.
MySprite* OverLayer::addButton(const char* frame, const char* icon, float px, float py, void (OverLayer::*action)()) {
  MySprite* button =
      MySprite::createWithSpriteFrameName(frame, [this, action](eng::Node*) { (this->*action)(); }, Grow);
  if (!button) return nullptr;
  if (icon) button->setIcon(icon, 0.5f, kIconY);
  button->setPosition(perVec2(px, py, panel));
  panel->addChild(button);
  return button;
}

// Starts above the window; the panel animation brings it down. Built as for a game without a new best;
// present() turns the halo and shows the badge for one.
void OverLayer::buildPanel() {
  panel = eng::Sprite::createWithSpriteFrameName("newgameover_bg.png");
  panel->setPosition(perVec2(0.5f, 1.5f));
  addChild(panel);

  addToPanel("newgameover_gameOver.png", 0.5f, 0.87f);
  halo = addToPanel("newgameover_common_glow.png", 0.5f, 0.65f);
  newBestHaloFrame = eng::SpriteFrameCache::shared().getSpriteFrameByName(kNewBestHaloFrame);
  addToPanel("newgameover_cup.png", 0.5f, 0.65f);
  newBestBadge = addToPanel("newgameover_newbest.png", 0.506f, 0.77f);
  newBestBadge->setVisible(false);
  addToPanel("newgameover_best.png", 0.73f, 0.69f);
  bestLabel = addLabel("fonts/fnt_best_score.fnt", "0", 0.73f, 0.63f);
  scoreTitle = addToPanel("newgameover_score.png", 0.27f, 0.69f);
  scoreLabel = addLabel("fonts/fnt_add_score.fnt", "0", 0.27f, 0.63f);
  addButtons();
}

void OverLayer::addButtons() {
  playBtn = addButton("newgameover_playbtn.png", nullptr, 0.5f, 0.2f, &OverLayer::play_callBack);
  rankBtn = addButton("newgameover_btn.png", "main_btn_rank.png", 0.27f, 0.36f, &OverLayer::rank_callBack);
  closeBtn = addButton("newgameover_closebtn.png", nullptr, 0.92f, 0.93f, &OverLayer::close_callBack);
  rateBtn = addButton("newgameover_btn.png", "main_btn_rate.png", 0.73f, 0.36f, &OverLayer::rate_callBack);
  for (auto [button, id] : {std::pair{playBtn, "over.restart"}, {rankBtn, "over.rank"}, {closeBtn, "over.home"},
                            {rateBtn, "over.rate"}}) {
    // A button whose frame is missing is null and is left out of the panel without stopping the
    // others.
    if (button) button->setControlId(id);
  }
  if (playBtn) addPlayShine();
}

// A strip of light clipped to the play button's face.
void OverLayer::addPlayShine() {
  auto* mask = eng::Scale9Sprite::createWithSpriteFrameName("result_record_mask.png", eng::Rect(2, 2, 2, 2));
  auto* clip = eng::ClippingNode::create(mask);
  glow = eng::Scale9Sprite::createWithSpriteFrameName("common_glow.png", eng::Rect(40, 39, 2, 2));
  if (!mask || !clip || !glow) {
    // startShine() takes a null glow as the sign that there is no shine to run.
    glow = nullptr;
    return;
  }
  mask->setPreferredSize(eng::Size(412, 80));
  mask->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  mask->setPosition(-1, 4);
  clip->setInverted(false);
  clip->setAlphaThreshold(0);
  clip->setStencilIsRectangle(true);  // the veil frame is a plain opaque fill
  // The clip sits at the button's middle, so the positions of the mask and the strip are offsets
  // from that point.
  clip->setPosition(perVec2(0.5f, 0.5f, playBtn));
  glow->setPreferredSize(eng::Size(106, 144));
  glow->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  glow->setRotation(20);
  glow->setPosition(kShineStartX, 0);
  clip->addChild(glow);
  playBtn->addChild(clip);
}

// The pop-up's parts are laid out around its middle; everything but the caption is hidden once it is over.
void OverLayer::buildRecordNode() {
  recordNode = eng::Node::create();
  eng::Sprite* background = eng::Sprite::createWithSpriteFrameName("result_record_bg.png");
  recordNode->setContentSize(background->getContentSize());
  recordNode->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  recordNode->setPosition(perVec2(0.5f, 0.6f));
  const eng::Vec2 middle = perVec2(0.5f, 0.5f, recordNode);
  background->setPosition(middle);
  background->setTag(kRecordPartTag);
  recordNode->addChild(background);

  for (int i = 0; i < kStarCount; ++i) {
    stars[i] = eng::Sprite::createWithSpriteFrameName("rate_star.png");
    stars[i]->setScale(kStarFlights[i].scale);
    // The stars wait transparent in the middle; flyStars() fades them in on their way out.
    stars[i]->setOpacity(0);
    stars[i]->setPosition(middle);
    stars[i]->setTag(kRecordPartTag);
    recordNode->addChild(stars[i]);
  }
  newRecordText = eng::Sprite::createWithSpriteFrameName("game_new_record.png");
  newRecordText->setPosition(middle);
  // Its own tag keeps the caption out of the loop that hides the parts at the end of
  // playNewBestAnimation().
  newRecordText->setTag(kRecordCaptionTag);
  recordNode->addChild(newRecordText);

  swingLeft = eng::Sprite::createWithSpriteFrameName("result_record_swing.png");
  // Both sides use one picture. The left one is mirrored and turns about its right edge, the right
  // one about its left edge, so the two swing open from the middle outwards.
  swingLeft->setFlippedX(true);
  swingLeft->setAnchorPoint(eng::Vec2(1, 0.5f));
  swingLeft->setPosition(perVec2(0.3f, 0.5f, recordNode));
  swingRight = eng::Sprite::createWithSpriteFrameName("result_record_swing.png");
  swingRight->setAnchorPoint(eng::Vec2(0, 0.5f));
  swingRight->setPosition(perVec2(0.7f, 0.5f, recordNode));
  for (eng::Sprite* swing : {swingLeft, swingRight}) {
    swing->setTag(kRecordPartTag);
    recordNode->addChild(swing);
  }
  // At scale 0 the pop-up cannot be seen; without a new best it stays that way.
  recordNode->setScale(0);
  addChild(recordNode, kRecordNodeZ);
}

// --- animations -------------------------------------------------------------------------------------------

void OverLayer::playNewBestAnimation() {
  Audio::getInstance()->playEffect("audio/newRecord.mp3");
  flyStars();
  swingLeft->setRotation(-kSwingStartAngle);
  swingRight->setRotation(kSwingStartAngle);
  for (eng::Sprite* swing : {swingLeft, swingRight}) swing->runAction(eng::RotateTo::create(kSwingSeconds, 0));
  // Growing takes 0.3 seconds, resting 1 and shrinking 0.3, so the panel starts to slide about 1.6
  // seconds after the pop-up began.
  recordNode->runAction(eng::Sequence::create(
      eng::EaseBackOut::create(eng::ScaleTo::create(0.3f, 1)), eng::DelayTime::create(1),
      eng::EaseBackIn::create(eng::ScaleTo::create(0.3f, 0)), eng::CallFunc::create([this] {
        // The parts are hidden, not removed: the list of children does not change while it is
        // walked, and the star and swing pointers stay usable for stopCelebration().
        for (eng::Node* part : recordNode->getChildren()) {
          if (part->getTag() == kRecordPartTag) part->setVisible(false);
        }
        playPanelAnimation();
      })));
}

void OverLayer::flyStars() {
  const eng::Size& area = recordNode->getContentSize();
  for (int i = 0; i < kStarCount; ++i) {
    const StarFlight& flight = kStarFlights[i];
    const eng::Vec2 to(area.width * flight.to.x, area.height * flight.to.y);
    // After its delay a star turns, moves and fades at the same time. The latest ones land at 0.2
    // + 0.7 = 0.9 seconds, before the pop-up starts to shrink at 1.3.
    stars[i]->runAction(eng::Sequence::create(
        eng::DelayTime::create(flight.delay),
        eng::Spawn::create(eng::RotateBy::create(kStarFlightSeconds, flight.turn),
                           eng::MoveTo::create(kStarFlightSeconds, to),
                           eng::Sequence::create(eng::FadeIn::create(kStarFadeSeconds),
                                                 eng::FadeOut::create(kStarFadeSeconds)))));
  }
}

bool OverLayer::hasArrived() const {
  // Both tests are needed. The easing runs past the centre and comes back, so the position can
  // match in mid-slide, and a panel that has not started yet has no running action either. Without
  // a panel there is nothing to wait for.
  return !panel || (panel->getNumberOfRunningActions() == 0 && panel->getPosition() == centerPoint);
}

// The shine sweeps across the play button every five and a half seconds for as long as the panel is up.
void OverLayer::prepareActions() {
  // The three actions are built here and kept by the layer, so present() only has to start them;
  // its `presented` flag sees to it that each is started at most once.
  haloTurn = eng::RepeatForever::create(eng::RotateBy::create(kHaloTurnSeconds, 360));
  // The call after the move sets countNum to 1, which tells update() to begin counting, so the
  // score stands still until the panel has arrived.
  panelSlide = eng::Sequence::create(eng::EaseBackOut::create(eng::MoveTo::create(kPanelSeconds, centerPoint)),
                                     eng::CallFunc::create([this] { countNum = 1; }));
  // Each round first puts the strip back on the left, because the move leaves it on the right. The
  // step works on the node it is given and so needs no pointer to the glow.
  shineSweep = eng::RepeatForever::create(eng::Sequence::create(
      eng::CallFuncN::create([](eng::Node* node) { node->setPosition(kShineStartX, 0); }), eng::DelayTime::create(1),
      eng::MoveTo::create(0.5f, eng::Vec2(kShineEndX, 0)), eng::DelayTime::create(4)));
}

void OverLayer::playPanelAnimation() { panel->runAction(panelSlide.get()); }

void OverLayer::startShine() {
  if (glow) glow->runAction(shineSweep.get());
}

// Large scores take about kCountFrames frames; small ones count one point a frame.
void OverLayer::update(float) {
  if (countNum <= 0) return;
  // The count is 1 in its first frame only, as the next line adds at least 1, so the sound starts
  // once.
  if (countNum == 1) Audio::getInstance()->playEffect("audio/result_add_score.mp3");
  countNum += std::max((targetScore - 1) / kCountFrames, 1);
  // The last step may go past the score and is cut back to it. A score of 0 ends in the first
  // frame: 1 becomes 2 and is set to 0.
  if (countNum >= targetScore) {
    countNum = targetScore;
    Audio::getInstance()->stopAllEffects();
    unscheduleUpdate();
  }
  // Tested only after the count has moved on, so that without a label the sound and the updates
  // still come to an end.
  if (!scoreLabel) return;
  scoreLabel->setString(NumberFormat::integerInScoreFont(countNum));
  // Fitted again at each step, because the number gets wider as it gains digits.
  fitLabelWidth(scoreLabel, kLabelScale, kNumberFitWidth * panel->getContentSize().width);
}

// --- buttons ----------------------------------------------------------------------------------------------

void OverLayer::stopCelebration() {
  for (eng::Sprite* star : stars) star->stopAllActions();
  swingLeft->stopAllActions();
  swingRight->stopAllActions();
  newRecordText->stopAllActions();
  // This also drops the sequence's last step, which would otherwise start the panel's slide and
  // with it the count.
  recordNode->stopAllActions();
  unscheduleUpdate();
  Audio::getInstance()->stopAllEffects();
}

void OverLayer::play_callBack() {
  // Comes first, so that no pop-up step, count or result sound runs on into the new game.
  stopCelebration();
  SceneManager::getInstance()->replaceScene("GameLayer");
  CPlatformDelegate::getInstance()->doEventByName(modeEvent(GameData::getInstance()->getGameMode()));
}

void OverLayer::close_callBack() { SceneManager::getInstance()->replaceScene("HomeLayer"); }

void OverLayer::rank_callBack() { GameCenterPlatform::getInstance()->showLeaderboard(""); }

void OverLayer::rate_callBack() {
  eng::Node* parent = getParent();
  if (!parent) return;
  // False marks a flow that the player began, so closing it on the game screen shows this layer
  // again and does not build another.
  NewRateDialog* dialog = NewRateDialog::create(false);
  if (!dialog) {
    eng::log("OverLayer: the rating dialog could not be built");
    return;
  }
  // The dialog is added beside this layer and not inside it, because this layer is hidden next and
  // would hide its children too.
  parent->addChild(dialog, GameLayer::kRateDialogZ, GameLayer::kRateDialogName);
  if (auto* screen = dynamic_cast<GameLayer*>(parent)) screen->hideOverLayer();
}
