// The thank-you dialog's content.
#include "game/shell/FeedbackFinishDialog.h"

#include "engine/text/Label.h"
#include "game/shell/GameConfig.h"
#include "game/shell/MySprite.h"

// Builds the last step of the rating flow on the frame shared through RateFlowDialog: a panel, a
// thank-you text and one button whose click ends the flow.
FeedbackFinishDialog* FeedbackFinishDialog::create(bool isAuto) {
  return eng::createAutoreleased<FeedbackFinishDialog>(isAuto);
}

bool FeedbackFinishDialog::init(bool autoFlow) {
  if (!BasicLayer::init() || !initFrame(autoFlow, true)) return false;
  addPanel("rate_bg_bottom.png", eng::Rect(29, 29, 4, 4), eng::Size(640, 540), eng::Vec2(0, 0));
  // A missing label or button doesn't fail init(); each is tested before use and the dialog opens
  // without it.
  if (eng::Label* thanks = addLabel("thanks_for_feedback", 40, eng::Size(580, 400), eng::TextHAlignment::CENTER,
                                    eng::Vec2(0, 62))) {
    thanks->setTextColor(eng::Color4B{171, 96, 188, 255});
  }
  closeBtn = addButton("rate_btn_short.png", eng::Vec2(0, -180), [this] { close_callBack(); });
  setModalName("thanks");
  if (closeBtn) closeBtn->setControlId("thanks.close");
  if (closeBtn) closeBtn->setTitle(GameConfig::getInstance()->getLocalString("close"), 0.5f, 0.55f);
  return true;
}
