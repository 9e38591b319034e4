// The rating dialog: its frame, the stars that follow the finger, the texts for each choice, and where the
// rate and close buttons lead.
#include "game/shell/NewRateDialog.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/render/Scale9Sprite.h"
#include "game/platform/CPlatformDelegate.h"
#include "game/play/GameLayer.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/FeedbackDialog.h"
#include "game/shell/GameConfig.h"
#include "game/shell/HomeLayer.h"
#include "game/shell/MySprite.h"
#include "game/state/GameData.h"

namespace {

// Builds the rating dialog on a frame shared by the dialogs of the rating flow, and decides where
// the flow goes next. A touch or slide becomes a star index, which selectUpTo paints and
// updateTexts puts into words. The choice is stored nowhere but in the visibility of the stars'
// fills, and the rate button counts it from there. closeFlow and passOn both look up the running
// screen by name, act on it and then remove the dialog.
constexpr uint8_t kVeilOpacity = 130;
constexpr eng::Color4B kYellow{255, 244, 101, 255};
constexpr eng::Color4B kRed{255, 0, 0, 255};
constexpr eng::Color4B kGreen{0, 255, 0, 255};
constexpr eng::Color4B kPurple{171, 96, 188, 255};

// The cast gives null when no child has that name as well as when the child is of another class,
// so callers can branch on the result alone.
template <class T>
T* runningScreen(const char* name) {
  eng::Scene* scene = eng::Director::shared().getRunningScene();
  return scene ? dynamic_cast<T*>(scene->getChildByName(name)) : nullptr;
}

std::string localText(const char* key) { return GameConfig::getInstance()->getLocalString(key); }

}  // namespace

// --- the frame every dialog of the flow shares ------------------------------------------------------------

RateFlowDialog::~RateFlowDialog() {
  // The listener made by listenToTouches may hold callbacks with a bare pointer to the dialog, so
  // it must not outlive it. The container is null when initFrame never reached its creation.
  eng::Director::shared().getEventDispatcher().removeEventListenersForTarget(this);
  if (container) container->stopAllActions();
}

bool RateFlowDialog::initFrame(bool autoFlow, bool backgroundLayerVeil) {
  isAuto = autoFlow;
  if (backgroundLayerVeil) {
    // A veil that cannot be made is skipped; only a missing container fails the frame, because the
    // content hangs from it.
    if (BackgroundLayer* veil = BackgroundLayer::create()) addChild(veil);
  } else {
    if (auto* veil = eng::Scale9Sprite::createWithSpriteFrameName("result_record_mask.png", eng::Rect(2, 2, 2, 2))) {
      veil->setPreferredSize(winSize);
      veil->setPosition(centerPoint);
      veil->setOpacity(kVeilOpacity);
      addChild(veil);
    }
  }
  container = eng::Node::create();
  if (!container) return false;
  // Placed at the window's centre, the container turns its children's positions into offsets from
  // there: (0, -180) is 180 below the middle.
  container->setPosition(centerPoint);
  container->setScale(kOpeningScale);
  addChild(container);
  return true;
}

void RateFlowDialog::onEnter() {
  BasicLayer::onEnter();
  // Grows from the 0.9 set in initFrame; the easing runs slightly past 1 before it settles there.
  container->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(kGrowSeconds, 1)));
}

void RateFlowDialog::listenToTouches(std::function<void(eng::Touch*)> began, std::function<void(eng::Touch*)> moved,
                                     std::function<void(eng::Touch*)> ended) {
  auto* listener = eng::EventListenerTouchOneByOne::create();
  if (!listener) return;
  listener->setSwallowTouches(true);
  // An empty std::function throws when called, so each handler is tested and a dialog may leave
  // some out. Returning true claims the touch even without a began handler, which is what brings
  // the later move and end events here.
  listener->onTouchBegan = [began](eng::Touch* touch, eng::Event*) {
    if (began) began(touch);
    return true;
  };
  listener->onTouchMoved = [moved](eng::Touch* touch, eng::Event*) {
    if (moved) moved(touch);
  };
  listener->onTouchEnded = [ended](eng::Touch* touch, eng::Event*) {
    if (ended) ended(touch);
  };
  eng::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

MySprite* RateFlowDialog::addButton(const char* frame, const eng::Vec2& position, std::function<void()> action) {
  MySprite* button = MySprite::createWithSpriteFrameName(frame, [action](eng::Node*) { action(); }, Grow);
  if (!button) return nullptr;
  button->setPosition(position);
  container->addChild(button);
  return button;
}

eng::Label* RateFlowDialog::addLabel(const char* key, float size, const eng::Size& box, eng::TextHAlignment h,
                                     const eng::Vec2& position) {
  eng::Label* label = eng::Label::createWithTTF(localText(key), GameConfig::getFontName(), size, box, h,
                                                eng::TextVAlignment::CENTER);
  if (!label) return nullptr;
  label->setPosition(position);
  container->addChild(label);
  return label;
}

eng::Scale9Sprite* RateFlowDialog::addPanel(const char* frame, const eng::Rect& insets, const eng::Size& size,
                                            const eng::Vec2& position) {
  eng::Scale9Sprite* panel = eng::Scale9Sprite::createWithSpriteFrameName(frame, insets);
  if (!panel) return nullptr;
  panel->setPreferredSize(size);
  panel->setPosition(position);
  container->addChild(panel);
  return panel;
}

GameLayer* RateFlowDialog::runningGameLayer() { return runningScreen<GameLayer>("GameLayer"); }
HomeLayer* RateFlowDialog::runningHomeLayer() { return runningScreen<HomeLayer>("HomeLayer"); }

void RateFlowDialog::closeFlow() {
  // removeFromParent can drop the last reference to the dialog; this one holds it until the
  // function returns.
  eng::RefPtr<RateFlowDialog> keepAlive(this);
  if (GameLayer* screen = runningGameLayer()) {
    if (isAuto) {
      screen->createOverLayer(0);
    } else {
      screen->showOverLayer();
    }
  }
  removeFromParent();
}

// On the home screen the next dialog takes this one's name, so the back key closes whichever is open.
void RateFlowDialog::passOn(const std::function<void(GameLayer*)>& onGameScreen,
                            const std::function<RateFlowDialog*()>& make) {
  eng::RefPtr<RateFlowDialog> keepAlive(this);
  if (GameLayer* screen = runningGameLayer()) {
    onGameScreen(screen);
  } else if (HomeLayer* home = runningHomeLayer()) {
    // When the next dialog cannot be built, the current one still closes and the flow ends on the
    // home screen.
    if (RateFlowDialog* next = make()) {
      next->setName("rate_dialog");
      home->addChild(next, kDialogZ);
    }
  }
  removeFromParent();
}

// --- stars ------------------------------------------------------------------------------------------------

RateStar* RateStar::createWithSpriteFrameName(int index, const std::string& emptyFrame, const std::string& fullFrame) {
  return eng::createAutoreleased<RateStar>(index, emptyFrame, fullFrame);
}

bool RateStar::init(int starIndex, const std::string& emptyFrame, const std::string& fullFrame) {
  // The empty frame gives the star its size. Both frames are required, so after a successful init
  // setSelect and isSelected can rely on fill.
  if (!initWithSpriteFrameName(emptyFrame)) return false;
  index = starIndex;
  fill = eng::Sprite::createWithSpriteFrameName(fullFrame);
  if (!fill) return false;
  const eng::Size& size = getContentSize();
  fill->setPosition(size.width / 2, size.height / 2);
  fill->setVisible(false);
  addChild(fill);
  return true;
}

void RateStar::setSelect(bool selected) { fill->setVisible(selected); }
// The fill's visibility is the selection itself; there is no separate flag to keep in step.
bool RateStar::isSelected() const { return fill->isVisible(); }

// --- the rating dialog ------------------------------------------------------------------------------------

NewRateDialog* NewRateDialog::create(bool isAuto) { return eng::createAutoreleased<NewRateDialog>(isAuto); }

bool NewRateDialog::init(bool autoFlow) {
  // Only the base layer and the frame can fail the dialog. Labels and buttons may come back null,
  // hence the tests before they are used.
  if (!BasicLayer::init() || !initFrame(autoFlow, false)) return false;
  bgBottom = addPanel("rate_bg_bottom.png", eng::Rect(29, 29, 4, 4), eng::Size(640, 540), eng::Vec2(0, 0));
  bgTop = addPanel("rate_bg_top.png", eng::Rect(26, 15, 4, 4), eng::Size(640, 200), eng::Vec2(0, 170));
  titleLabel = addLabel("rate_title", 40, eng::Size(), eng::TextHAlignment::CENTER, eng::Vec2(0, 216));
  if (titleLabel) titleLabel->setTextColor(kYellow);
  addStars();
  tipLabel = addLabel("rate_tip", 38, eng::Size(600, 210), eng::TextHAlignment::CENTER, eng::Vec2(0, -30));
  if (tipLabel) tipLabel->setTextColor(kPurple);
  closeBtn = addButton("rate_btn_close.png", eng::Vec2(300, 250), [this] { close_callBack(); });
  rateBtn = addButton("rate_btn_short.png", eng::Vec2(0, -180), [this] { rate_callBack(); });
  setModalName("rate");
  if (closeBtn) closeBtn->setControlId("rate.close");
  if (rateBtn) rateBtn->setControlId("rate.submit");
  if (rateBtn) rateBtn->setTitle(localText("rate"), 0.5f, 0.55f);
  listenToTouches([this](eng::Touch* touch) { onTouchBegan(touch); },
                  [this](eng::Touch* touch) { onTouchMoved(touch); },
                  [this](eng::Touch*) { touchingStars = false; });
  return true;
}

void NewRateDialog::addStars() {
  for (int i = 0; i < kStarCount; ++i) {
    RateStar* star = RateStar::createWithSpriteFrameName(i, "rate_star_bg.png", "rate_star.png");
    // A star that cannot be made leaves a gap; the others keep their number, because the index is
    // stored in the star and not taken from its place in the vector.
    if (!star) continue;
    // Centres run from -200 to 200 in steps of 100, so the third star (i = 2) stands at x 0, the
    // middle of the dialog.
    star->setPosition(float(100 * i - 200), 136);
    star->setControlId("rate.star" + std::to_string(i + 1));
    container->addChild(star);
    stars.push_back(star);
  }
}

void NewRateDialog::onTouchBegan(eng::Touch* touch) {
  const eng::Vec2 point = convertTouchToNodeSpace(touch);
  int chosen = -1;
  for (RateStar* star : stars) {
    // The touch point is in the dialog's space while the stars are placed in the container's, so
    // the container's position is added.
    const eng::Vec2 centre = container->getPosition() + star->getPosition();
    const eng::Size& size = star->getContentSize();
    const eng::Rect area(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    if (area.containsPoint(point)) chosen = star->getIndex();
  }
  touchingStars = chosen >= 0;
  // A touch that starts outside the stars keeps the earlier choice and also turns sliding off for
  // that touch.
  if (!touchingStars) return;
  selectUpTo(chosen);
  updateTexts(chosen);
}

// Sliding picks the last star whose left edge the finger has passed, so the choice follows the finger
// even between and beyond the stars.
void NewRateDialog::onTouchMoved(eng::Touch* touch) {
  if (!touchingStars) return;
  const float x = convertTouchToNodeSpace(touch).x;
  int chosen = -1;
  for (RateStar* star : stars) {
    const float left = container->getPositionX() + star->getPositionX() - star->getContentSize().width / 2;
    // With stars 90 wide, the left edges lie at -245, -145, -45, 55 and 155 from the container: a
    // finger at 60 gives index 3, four stars, and one at -250 gives -1, none. The last match wins,
    // which needs the left-to-right order in which addStars fills the vector.
    if (left <= x) chosen = star->getIndex();
  }
  selectUpTo(chosen);
  updateTexts(chosen);
}

void NewRateDialog::selectUpTo(int index) {
  // An index of -1 clears the whole row, since the stars are numbered from 0.
  for (RateStar* star : stars) star->setSelect(star->getIndex() <= index);
}

void NewRateDialog::updateTexts(int index) {
  if (index < 0) {
    if (titleLabel) titleLabel->setString("");
    if (tipLabel) tipLabel->setString(localText("rate_tip"));
    return;
  }
  static const char* const kTitles[kStarCount] = {"rate_text_1", "rate_text_2", "rate_text_3", "rate_text_4",
                                                  "rate_text_5"};
  const int choice = index < kStarCount ? index : kStarCount - 1;
  if (titleLabel) {
    titleLabel->setString(localText(kTitles[choice]));
    // Three stars (index 2) give a red title, four yellow, five green. Red covers the same choices
    // that rate_callBack sends to the feedback form.
    titleLabel->setTextColor(choice <= 2 ? kRed : choice == 3 ? kYellow : kGreen);
  }
  if (tipLabel) tipLabel->setString(localText(choice == 4 ? "thanks" : "rate_tip"));
}

int NewRateDialog::selectedCount() const {
  int count = 0;
  for (const RateStar* star : stars) count += star->isSelected() ? 1 : 0;
  return count;
}

void NewRateDialog::rate_callBack() {
  const int chosen = selectedCount();
  // Without a star the button does nothing and the dialog stays open.
  if (chosen == 0) return;
  if (chosen <= 3) {
    const bool autoFlow = isAuto;
    passOn([autoFlow](GameLayer* screen) { screen->showFeedback(autoFlow); },
           [autoFlow] { return FeedbackDialog::create(autoFlow); });
    return;
  }
  // Set before the store page is requested, so the mark records the press of the button, not a
  // finished rating.
  GameData::getInstance()->setRateGame(true);
  CPlatformDelegate::getInstance()->doRate();
  closeFlow();
}
