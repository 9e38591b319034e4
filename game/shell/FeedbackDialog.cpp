// The feedback form: its tick-box lines, the touch that ticks them, and the submit and close buttons.
#include "game/shell/FeedbackDialog.h"

#include <string>

#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/play/GameLayer.h"
#include "game/shell/FeedbackFinishDialog.h"
#include "game/shell/GameConfig.h"
#include "game/shell/MySprite.h"
#include "game/state/GameData.h"

namespace {

// Builds a form of tick-box lines and lets the player go on once at least one is ticked. A line's
// tick has no field of its own: it is the visibility of its check mark, which select() flips and
// isSelected() reads back. The lines take no touches themselves; the dialog's touch handler
// compares the touch point with each line's rectangle. Submitting records the rating in GameData
// and passes the flow on to the finish dialog.
constexpr eng::Color4B kUntickedText{171, 96, 188, 255};
constexpr eng::Color4B kTickedText{94, 168, 212, 255};
const eng::Size kLineSize(600, 80);

}  // namespace

// --- one line ---------------------------------------------------------------------------------------------

FeedbackText* FeedbackText::create(int type) { return eng::createAutoreleased<FeedbackText>(type); }

bool FeedbackText::init(int type) {
  if (type < 0 || type >= kTypeCount || !eng::Node::init()) return false;
  setContentSize(kLineSize);
  checkBox = eng::Sprite::createWithSpriteFrameName("rate_check_box.png");
  checkedMark = eng::Sprite::createWithSpriteFrameName("rate_checked.png");
  // select() and isSelected() use both sprites without a null test, so a line that lacks either
  // must not be created.
  if (!checkBox || !checkedMark) return false;
  checkBox->setPosition(-280, 0);
  checkedMark->setPosition(-280, 0);
  checkedMark->setVisible(false);
  addChild(checkBox);
  addChild(checkedMark);
  // Types count from 0 and the string keys from 1: type 0 reads feedback_text_1 and type 4 reads
  // feedback_text_5.
  const std::string key = "feedback_text_" + std::to_string(type + 1);
  textLabel = eng::Label::createWithTTF(GameConfig::getInstance()->getLocalString(key), GameConfig::getFontName(), 32,
                                        eng::Size(550, 80), eng::TextHAlignment::LEFT, eng::TextVAlignment::CENTER);
  if (textLabel) {
    textLabel->setTextColor(kUntickedText);
    textLabel->setPosition(30, 0);
    addChild(textLabel);
  }
  return true;
}

void FeedbackText::select() {
  // Read before the visibility changes below, because the check mark itself holds the state.
  const bool tick = !isSelected();
  checkBox->setVisible(!tick);
  checkedMark->setVisible(tick);
  if (textLabel) textLabel->setTextColor(tick ? kTickedText : kUntickedText);
}

bool FeedbackText::isSelected() const { return checkedMark->isVisible(); }

// --- the form ---------------------------------------------------------------------------------------------

FeedbackDialog* FeedbackDialog::create(bool isAuto) { return eng::createAutoreleased<FeedbackDialog>(isAuto); }

bool FeedbackDialog::init(bool autoFlow) {
  if (!BasicLayer::init() || !initFrame(autoFlow, false)) return false;
  addPanel("rate_bg_bottom.png", eng::Rect(29, 29, 4, 4), eng::Size(640, 780), eng::Vec2(0, 0));
  addPanel("rate_bg_top.png", eng::Rect(26, 15, 4, 4), eng::Size(640, 150), eng::Vec2(0, 315));
  addLabel("improve", 40, eng::Size(600, 150), eng::TextHAlignment::CENTER, eng::Vec2(0, 310));
  for (int i = 0; i < FeedbackText::kTypeCount; ++i) {
    FeedbackText* line = FeedbackText::create(i);
    // The rows sit at y 180, 90, 0, -90 and -180. A line that can't be created leaves its row
    // empty and stays out of texts.
    if (!line) continue;
    line->setPosition(0, float(180 - 90 * i));
    line->setControlId("feedback.line" + std::to_string(i + 1));
    container->addChild(line);
    texts.push_back(line);
  }
  closeBtn = addButton("rate_btn_close.png", eng::Vec2(300, 375), [this] { close_callBack(); });
  submitBtn = addButton("rate_btn_short.png", eng::Vec2(0, -300), [this] { submit_callBack(); });
  setModalName("feedback");
  if (closeBtn) closeBtn->setControlId("feedback.close");
  if (submitBtn) submitBtn->setControlId("feedback.submit");
  if (submitBtn) submitBtn->setTitle(GameConfig::getInstance()->getLocalString("rate"), 0.5f, 0.55f);
  listenToTouches(nullptr, nullptr, [this](eng::Touch* touch) { toggleLinesAt(touch); });
  return true;
}

void FeedbackDialog::toggleLinesAt(eng::Touch* touch) {
  const eng::Vec2 point = convertTouchToNodeSpace(touch);
  for (FeedbackText* line : texts) {
    // The line's position is relative to the container, while the touch point is in the dialog's
    // space, so the container's position is added.
    const eng::Vec2 centre = container->getPosition() + line->getPosition();
    // Lines are 80 high and 90 apart, so a 10 unit gap separates them and one touch toggles at
    // most one line.
    const eng::Rect area(centre.x - kLineSize.width / 2, centre.y - kLineSize.height / 2, kLineSize.width,
                         kLineSize.height);
    if (area.containsPoint(point)) line->select();
  }
}

int FeedbackDialog::tickedCount() const {
  int count = 0;
  for (const FeedbackText* line : texts) count += line->isSelected() ? 1 : 0;
  return count;
}

void FeedbackDialog::submit_callBack() {
  // With nothing ticked the button does nothing and the form stays open.
  if (tickedCount() == 0) return;
  GameData::getInstance()->setRateGame(true);
  // Copied to a local so that the lambdas hold the value and not this dialog.
  const bool autoFlow = isAuto;
  passOn([autoFlow](GameLayer* screen) { screen->showFeedbackFinish(autoFlow); },
         [autoFlow] { return FeedbackFinishDialog::create(autoFlow); });
}
