// Dialog show and hide animations and its modal touch listener.
#include "game/guilib/Classes/gui/zubUIDialog.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/render/Scale9Sprite.h"
#include "game/guilib/Classes/gui/zubHelper.h"

namespace {

// Shows a tinted layer with a background image, animates that background in and out, and takes
// touches while the dialog is up. The show method starts the pop and adds the dialog to a parent;
// hide shrinks the background and removes the dialog as the last step, or at once when animation
// is off. Both animations run on the background, not the dialog, and start from or return to
// backgroundScale. The touch listener lives from onEnter to onExit.
constexpr float kPopSeconds = 0.15f, kSettleSeconds = 0.1f, kShrinkSeconds = 0.2f;
// Both are taken off backgroundScale: with a resting scale of 1 the pop starts at 0.95 and the
// default shrink ends at 0.9.
constexpr float kShowStartShrink = 0.05f, kHideShrink = 0.1f;

eng::EventDispatcher& dispatcher() { return eng::Director::shared().getEventDispatcher(); }

}  // namespace

zubUIDialog* zubUIDialog::create(const std::string& backgroundImage, const eng::Color4B& tint) {
  auto* dialog = new (std::nothrow) zubUIDialog();
  if (dialog && dialog->initWithBackground(backgroundImage, tint)) {
    dialog->autorelease();
    return dialog;
  }
  // A dialog that failed to initialise was not autoreleased, so it is deleted here; deleting null
  // does nothing.
  delete dialog;
  return nullptr;
}

zubUIDialog::~zubUIDialog() { stopListening(); }

bool zubUIDialog::initWithBackground(const std::string& image, const eng::Color4B& tint) {
  if (!eng::LayerColor::init(tint)) return false;
  tintColor = tint;
  background = image.empty() ? eng::Scale9Sprite::create() : zub_CreateScale9Sprite(image, eng::Size());
  if (!background) return false;
  zub_ToNodeCenter(background, nullptr);
  addChild(background);
  return true;
}

void zubUIDialog::setBackgroundSize(float width, float height) {
  if (background) background->setPreferredSize(eng::Size(width, height));
}

eng::Size zubUIDialog::getBackgroundSize() const { return background ? background->getContentSize() : eng::Size(); }

void zubUIDialog::setPosition(float x, float y) {
  if (background) {
    // Moves the background alone, so the tinted layer stays where it is. getPosition reads the
    // same node, which keeps the pair consistent.
    background->setPosition(x, y);
  } else {
    eng::LayerColor::setPosition(eng::Vec2(x, y));
  }
}

const eng::Vec2& zubUIDialog::getPosition() const {
  return background ? background->getPosition() : eng::LayerColor::getPosition();
}

void zubUIDialog::applyTint() {
  // Set again at each show, so a colour or opacity changed in the meantime goes back to tintColor.
  setColor(eng::Color3B{tintColor.r, tintColor.g, tintColor.b});
  setOpacity(tintColor.a);
}

void zubUIDialog::show(eng::Node* parent) {
  eng::RefPtr<zubUIDialog> keep(this);  // leaving the old parent may drop the last other reference
  applyTint();
  if (getParent()) removeFromParentAndCleanup(false);
  eng::FiniteTimeAction* animation = nullptr;
  if (showAct) {
    // A clone runs so that showAct itself stays unused and can serve the next show.
    animation = showAct->clone();
  } else if (animated && background) {
    // With a backgroundScale of 1 and a popAmount of 0.1, the background grows from 0.95 to 1.1
    // and settles at 1, in 0.25 seconds altogether.
    animation = eng::Sequence::create(eng::ScaleTo::create(kPopSeconds, backgroundScale + popAmount),
                                      eng::ScaleTo::create(kSettleSeconds, backgroundScale));
  }
  if (!parent) parent = eng::Director::shared().getRunningScene();
  if (!parent) {
    eng::log("zubUIDialog: no parent and no running scene to show on");
    return;
  }
  // A shrink still running from an earlier hide would remove the dialog again as it ends.
  if (background) background->stopAllActions();
  if (animation && background) {
    background->setScale(backgroundScale - kShowStartShrink);
    background->runAction(animation);
  }
  shownParent = parent;
  parent->addChild(this, zOrder);
}

void zubUIDialog::hide() {
  if (!animated || !background) {
    removeFromParentAndCleanup(cleanupOnRemove);
    return;
  }
  eng::FiniteTimeAction* shrink = hideAct ? hideAct->clone() : nullptr;
  // The default shrink also steps in when cloning hideAct gives null.
  if (!shrink) shrink = eng::ScaleTo::create(kShrinkSeconds, backgroundScale - kHideShrink);
  eng::Action* animation = eng::Sequence::create(shrink, eng::CallFunc::create([this] { onHideActionEnd(); }));
  // Ends a pop still running, which would compete for the scale, and an earlier hide, so that a
  // second call starts the shrink afresh with one removal at its end.
  background->stopAllActions();
  if (animation) {
    background->runAction(animation);
  } else {
    // With no sequence to run the removal step, the dialog has to be removed directly or it would
    // stay up.
    onHideActionEnd();
  }
}

void zubUIDialog::onHideActionEnd() { removeFromParentAndCleanup(cleanupOnRemove); }

// --- modal touch handling -------------------------------------------------------------------------------

void zubUIDialog::onEnter() {
  eng::LayerColor::onEnter();
  // Keeps to one listener at a time; stopListening clears the pointer, so entering again makes a
  // new one.
  if (listener) return;
  listener = eng::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
  listener->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
  listener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) {
    // Without animation, hide removes the dialog at once and may drop its last reference; keep
    // lets the handler finish first.
    eng::RefPtr<zubUIDialog> keep(this);
    onTouchEnded(t, e);
  };
  dispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void zubUIDialog::onExit() {
  stopListening();
  eng::LayerColor::onExit();
}

void zubUIDialog::stopListening() {
  // Makes a repeated call do nothing, as when the destructor follows onExit. The handlers capture
  // this, so the listener must not outlive the dialog.
  if (!listener) return;
  dispatcher().removeEventListener(listener);
  listener = nullptr;
}

// A dialog under a hidden parent is not on screen, so it must not block the game either.
bool zubUIDialog::onTouchBegan(eng::Touch*, eng::Event*) { return isVisibleInScene(this); }

void zubUIDialog::onTouchMoved(eng::Touch*, eng::Event*) {}

void zubUIDialog::onTouchEnded(eng::Touch*, eng::Event*) {
  // The touch position is not tested, so a touch that ends on the background hides the dialog as
  // well.
  if (hideOnTouch) hide();
}
