// Exit dialog layout and its two buttons.
#include "game/shell/ExitDialog.h"

#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "game/shell/Audio.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/MySprite.h"
#include "game/shell/SceneManager.h"

namespace {

// Shows a veil, a panel with a caption and two buttons, and sends each button to a member
// function. init builds everything and leaves the panel slightly shrunk; onEnter then grows it to
// full size, so the animation starts only once the dialog is on stage.
constexpr float kOpeningScale = 0.9f;
constexpr float kGrowSeconds = 0.2f;

}  // namespace

ExitDialog* ExitDialog::create() { return eng::createAutoreleased<ExitDialog>(); }

bool ExitDialog::init() {
  if (!BasicLayer::init()) return false;
  setModalName("exit");
  if (BackgroundLayer* veil = BackgroundLayer::create()) addChild(veil);
  panel = eng::Sprite::createWithSpriteFrameName("common_exit_bg.png");
  panel->setPosition(centerPoint);
  addChild(panel);
  // An image file, not a frame: each language folder on the search path brings its own caption.
  if (auto* caption = eng::Sprite::create("exit_text.png")) {
    caption->setPosition(perVec2(0.5f, 0.67f, panel));
    panel->addChild(caption);
  }
  // 0.29 and 0.71 lie equally far, 0.21, from the panel's middle.
  stayBtn = addButton("common_btn_purple.png", "common_btn_cancel.png", 0.29f, &ExitDialog::stay_callBack);
  quitBtn = addButton("common_btn_red.png", "common_btn_confirm.png", 0.71f, &ExitDialog::quit_callBack);
  if (stayBtn) stayBtn->setControlId("exit.no");
  if (quitBtn) quitBtn->setControlId("exit.yes");
  Audio::getInstance()->playEffect("audio/btn.mp3");
  panel->setScale(kOpeningScale);
  return true;
}

// The panel is still null when the base init failed.
ExitDialog::~ExitDialog() {
  if (panel) panel->stopAllActions();
}

MySprite* ExitDialog::addButton(const char* frame, const char* icon, float x, void (ExitDialog::*action)()) {
  MySprite* button = MySprite::createWithSpriteFrameName(frame, [this, action](eng::Node*) { (this->*action)(); }, Grow);
  if (!button) return nullptr;
  button->setIcon(icon, 0.5f, 0.58f);
  button->setPosition(perVec2(x, 0.26f, panel));
  panel->addChild(button);
  return button;
}

void ExitDialog::onEnter() {
  BasicLayer::onEnter();
  // The back-out easing overshoots full size briefly before settling at 1.
  panel->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(kGrowSeconds, 1)));
}

// Removal may release the last reference to the dialog, so no member may be touched after it.
void ExitDialog::stay_callBack() { removeFromParent(); }

void ExitDialog::quit_callBack() { SceneManager::getInstance()->exitSystem(); }
