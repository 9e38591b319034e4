// The head-up display's score panels, the score count-up and the new-best check.
#include "game/play/ItemLayer.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/play/GameLayer.h"
#include "game/practice/PlayVariant.h"
#include "game/shell/Audio.h"
#include "game/shell/GameConfig.h"
#include "game/shell/MySprite.h"
#include "game/shell/NumberFormat.h"
#include "game/state/GameData.h"

namespace {

constexpr int kPanelZ = 3;
constexpr float kLabelScale = 0.55f;
// How wide each number may grow, as a fraction of its panel's width: the score's window, and the best's
// room between the trophy and the rim.
constexpr float kScoreFitWidth = 0.8f;
constexpr float kBestFitWidth = 0.64f;
// One key for both scheduling and unscheduling, so a new count-up can replace the one still
// running.
constexpr const char* kCountUpKey = "scoreCountUp";
// The negative height puts the name below the strip: 0.12 of the strip's height under its lower
// edge.
constexpr float kDailyNameSize = 30, kDailyNameY = -0.12f;
constexpr eng::Color4B kDailyNameColour{255, 255, 255, 255};

// A point given as fractions of a node's content size, in that node's space.
eng::Vec2 fractionOf(const eng::Node* node, float px, float py) {
  return eng::Vec2(node->getContentSize().width * px, node->getContentSize().height * py);
}

// The label becomes a child of the panel, so its place is in the panel's space and it moves with
// it. Null means nothing was added.
eng::Label* scoreLabel(eng::Node* panel, int score, float px, float py) {
  eng::Label* label = eng::Label::createWithBMFont("fonts/fnt_add_score.fnt", NumberFormat::integerInScoreFont(score));
  if (!label) return nullptr;  // logged by the engine; the score is still kept and counted
  label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  label->setScale(kLabelScale);
  label->setPosition(fractionOf(panel, px, py));
  panel->addChild(label);
  return label;
}

}  // namespace

ItemLayer* ItemLayer::create() { return eng::createAutoreleased<ItemLayer>(); }

bool ItemLayer::init() {
  if (!BasicLayer::init()) return false;
  // Read before the panels are built, because the best score's label is filled from it.
  bestScoreNum = PlayVariant::shared().bestScore();
  oldScoreNum = curScoreNum = 0;
  buildScorePanels();
  if (PlayVariant::shared().hasDailySeed()) addDailyName();
  buildMenu();
  // The pause button starts disabled while a tutorial is pending.
  setPauseEnable(!anyGuidePending());
  return true;
}

// The count-up callback captures this object, so it must not outlive it.
ItemLayer::~ItemLayer() {
  unscheduleAllCallbacks();
  for (eng::Node* child : getChildren()) child->stopAllActions();
}

// Null until the display has been added to a game screen, so callers check it.
GameLayer* ItemLayer::gameScreen() const { return dynamic_cast<GameLayer*>(getParent()); }

bool ItemLayer::anyGuidePending() { return GameData::getInstance()->anyModeTutorialPending(); }

// Places on the strip are fractions of its size from its lower-left corner.
eng::Vec2 ItemLayer::onBar(float px, float py) const {
  if (!topBg) return perVec2(px, py);
  const eng::Size& bar = topBg->getContentSize();
  // The strip's position is taken as its centre, so half its size leads back to the lower-left
  // corner. Fractions outside 0 to 1 are allowed and land beyond the strip.
  const eng::Vec2 barOrigin = topBg->getPosition() - eng::Vec2(bar.width / 2, bar.height / 2);
  return barOrigin + eng::Vec2(bar.width * px, bar.height * py);
}

void ItemLayer::buildScorePanels() {
  // The strip comes first: onBar() measures from it when the panels below are placed.
  topBg = eng::Sprite::createWithSpriteFrameName("game_top_bg.png");
  topBg->setPosition(perVec2(0.5f, 0.89f));
  addChild(topBg, 1);

  bestScoreBg = eng::Sprite::createWithSpriteFrameName("game_best_score_bg.png");
  bestScoreBg->setPosition(onBar(0.23f, 0.5f));
  addChild(bestScoreBg, kPanelZ);
  bestScoreLabel = scoreLabel(bestScoreBg, bestScoreNum, 0.62f, 0.65f);
  fitLabelWidth(bestScoreLabel, kLabelScale, kBestFitWidth * bestScoreBg->getContentSize().width);
  eng::Sprite* bestCaption = eng::Sprite::createWithSpriteFrameName("game_score_best_text_spr.png");
  bestCaption->setPosition(fractionOf(bestScoreBg, 0.6f, -0.1f));
  bestScoreBg->addChild(bestCaption, 0, kCaptionName);

  scoreBg = eng::Sprite::createWithSpriteFrameName("game_score_bg.png");
  scoreBg->setPosition(onBar(0.595f, 0.49f));
  addChild(scoreBg, kPanelZ);
  curScoreLabel = scoreLabel(scoreBg, 0, 0.5f, 0.69f);
  eng::Sprite* caption = eng::Sprite::createWithSpriteFrameName("game_score_text_spr.png");
  caption->setPosition(fractionOf(scoreBg, 0.5f, -0.1f));
  scoreBg->addChild(caption, 0, kCaptionName);

  crown = eng::Sprite::createWithSpriteFrameName("newbest_crown.png");
  // Just above the panel's top edge. The crown stays hidden, but its place already serves as the
  // target of the game screen's flying crown.
  crown->setPosition(fractionOf(scoreBg, 0.5f, 1.1f));
  crown->setScale(0.8f);
  crown->setVisible(false);
  scoreBg->addChild(crown);
}

float ItemLayer::getLowestEdge() const {
  float lowest = std::numeric_limits<float>::max();
  const eng::Node* edges[] = {topBg, getChildByName("dailyName")};
  for (const eng::Node* node : edges) {
    if (!node) continue;
    // The bounding box is in this layer's space, so it goes through world space before the result
    // is turned into the parent's.
    lowest = std::min(lowest, convertToWorldSpace(node->getBoundingBox().origin).y);
  }
  return getParent() ? getParent()->convertToNodeSpace(eng::Vec2(0, lowest)).y : lowest;
}

// The day's puzzle says so on its screen, just under the strip.
void ItemLayer::addDailyName() {
  eng::Label* name = eng::Label::createWithTTF(GameConfig::getInstance()->getLocalString("daily_title"),
                                               GameConfig::getFontName(), kDailyNameSize);
  if (!name) return;
  name->setName("dailyName");
  name->setTextColor(kDailyNameColour);
  name->setPosition(onBar(0.5f, kDailyNameY));
  addChild(name, kPanelZ);
}

void ItemLayer::updateScore(int delta) {
  // The count-up divides by the number of points gained, so a zero must not get past here.
  if (delta <= 0) {
    eng::log("ItemLayer: ignored a score change of %d", delta);
    return;
  }
  unschedule(kCountUpKey);
  // A count-up cut short is not finished; its remainder is skipped. With the label at 44 on the
  // way to 50, a gain of 5 restarts from 50, and the next step shows 51.
  oldScoreNum = curScoreNum;
  curScoreNum += delta;

  // A first game (best 0), the tutorials and games that keep no records (practice, the daily puzzle) never
  // celebrate; a game celebrates once.
  if (!isNewRecord && curScoreNum > bestScoreNum && bestScoreNum >= 1 && !anyGuidePending() &&
      PlayVariant::shared().keepsRecords()) {
    // Only the flag is set here; the display's own crown appears later, when the game screen calls
    // showRecord() after its animation.
    isNewRecord = true;
    Audio::getInstance()->playEffect("audio/newRecord.mp3");
    if (GameLayer* screen = gameScreen()) screen->showRecordAni();
  }

  const int steps = curScoreNum - oldScoreNum;
  // The whole count takes the same time whatever the gain: 10 points step every 0.05 s, 50 points
  // every 0.01 s.
  scoreUpInterval = kCountUpSeconds / static_cast<float>(steps);
  schedule([this](float) { countUpStep(); }, scoreUpInterval, static_cast<unsigned>(steps), 0, kCountUpKey);
  // The full total is stored at once; only the label lags behind.
  GameData::getInstance()->setCurScoreNum(curScoreNum);
}

void ItemLayer::countUpStep() {
  // The count ends itself on reaching the total, so a surplus call cannot overshoot it.
  if (oldScoreNum >= curScoreNum) {
    unschedule(kCountUpKey);
    return;
  }
  ++oldScoreNum;
  showScore(oldScoreNum);
}

// The old count-up position does no harm to the next gain, since updateScore() starts again from
// the current score.
void ItemLayer::resetInfoLabel(int score) {
  curScoreNum = score;
  showScore(score);
  GameData::getInstance()->setCurScoreNum(score);
  if (score > bestScoreNum) {
    showRecord();
    // A restored score already above the best shows the crown without the animation, and the flag
    // keeps updateScore() from celebrating it again.
    isNewRecord = true;
  }
}

void ItemLayer::showScore(int score) {
  if (!curScoreLabel) return;
  curScoreLabel->setString(NumberFormat::integerInScoreFont(score));
  // Fitted after every change of text, as a longer number is wider.
  if (scoreBg) fitLabelWidth(curScoreLabel, kLabelScale, kScoreFitWidth * scoreBg->getContentSize().width);
}

void ItemLayer::showRecord() {
  if (crown && !crown->isVisible()) crown->setVisible(true);
}

// Hides the picture only; the new-record flag stays set, so the celebration does not repeat.
void ItemLayer::hideRecord() {
  if (crown) crown->setVisible(false);
}

eng::Vec2 ItemLayer::getCrownWorldPos() const {
  if (!crown || !crown->getParent()) return {};
  // The crown's position is in its panel's space, so the panel converts it. This works while the
  // crown is hidden too.
  return crown->getParent()->convertToWorldSpace(crown->getPosition());
}
