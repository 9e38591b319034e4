// Toasts and message boxes.
#include "host/toolkit/Notices.h"

#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/text/Label.h"
#include "host/toolkit/HostOverlay.h"
#include "host/toolkit/HostTexts.h"
#include "host/toolkit/OverlayKit.h"

namespace host::toolkit {

namespace {

constexpr float kToastSeconds = 2.5f;
constexpr float kToastFade = 0.4f;
constexpr float kToastLine = 72;    // height of a one-line toast
constexpr float kToastMargin = 18;
constexpr float kToastTop = 150;  // from the window's top edge, below the home screen's corner button

HostOverlay* createOverlay(const eng::Color4B& colour, const eng::Rect& rect, const std::string& name) {
  auto* overlay = new (std::nothrow) HostOverlay();
  if (!overlay || !overlay->init(colour)) {
    delete overlay;
    return nullptr;
  }
  overlay->autorelease();
  overlay->setName(name);
  overlay->setContentSize(rect.size);
  overlay->setPosition(rect.origin);
  return overlay;
}

}  // namespace

HostOverlay* showToast(const std::string& text) {
  const eng::Size win = eng::Director::shared().getWinSize();
  const float width = win.width - 80;
  // Near the top, over the screens' titles: the buttons of the home and result screens sit lower down.
  HostOverlay* toast = createOverlay(eng::Color4B{20, 20, 28, 220}, eng::Rect(40, 0, width, kToastLine), "toast");
  if (!toast) return nullptr;
  // A long text wraps, and the strip grows to hold its lines.
  if (eng::Label* label = addText(toast, text, 28, eng::Vec2(width / 2, kToastLine / 2), "text")) {
    label->setDimensions(eng::Size(width - 2 * kToastMargin, 0));
    label->setAlignment(eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    const float height = std::max(kToastLine, label->getContentSize().height + 2 * kToastMargin);
    toast->setContentSize(eng::Size(width, height));
    label->setPosition(width / 2, height / 2);
  }
  toast->setPositionY(win.height - kToastTop - toast->getContentSize().height);
  toast->setCascadeOpacityEnabled(true);
  toast->runAction(eng::Sequence::create(eng::DelayTime::create(kToastSeconds), eng::FadeOut::create(kToastFade),
                                         eng::RemoveSelf::create()));
  overlayRoot().addChild(toast, kToastZ);
  return toast;
}

HostOverlay* showMessageBox(const std::string& text, const std::string& title) {
  const eng::Rect window(eng::Vec2(), eng::Director::shared().getWinSize());
  HostOverlay* curtain = createOverlay(eng::Color4B{0, 0, 0, 150}, window, "messageBox");
  if (!curtain) return nullptr;
  const eng::Size win = curtain->getContentSize();
  const eng::Rect boxRect(60, win.height / 2 - 160, win.width - 120, 320);
  eng::LayerColor* box = addPanel(curtain, boxRect, eng::Color4B{240, 240, 246, 255}, "box");
  if (box) {
    eng::Label* heading = addText(box, title, 34, eng::Vec2(boxRect.size.width / 2, 270), "title");
    eng::Label* body = addText(box, text, 28, eng::Vec2(boxRect.size.width / 2, 190), "text");
    for (eng::Label* label : {heading, body}) {
      if (label) label->setTextColor(eng::Color4B{30, 30, 40, 255});
    }
    addButton(box, hostText("ok"), eng::Rect(boxRect.size.width / 2 - 90, 30, 180, 80), "okButton");
  }
  // Called from the box's own handlers, so it goes at the start of the next frame.
  auto close = [curtain] {
    eng::Director::shared().performOnMainThread(
        [keep = eng::RefPtr<HostOverlay>(curtain)] { keep->removeFromParent(); });
  };
  captureTouches(curtain, [curtain, close](const eng::Vec2& point) {
    eng::Node* button = curtain->getChildByName("box") ? curtain->getChildByName("box")->getChildByName("okButton")
                                                       : nullptr;
    if (button && hits(button, point)) close();
  }, true);
  captureKeys(curtain, close);
  overlayRoot().addChild(curtain, kMessageBoxZ);
  return curtain;
}

}  // namespace host::toolkit
