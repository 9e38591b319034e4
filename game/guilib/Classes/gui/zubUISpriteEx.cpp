// Touchable sprite: creation forms, listener lifetime and the begin / move / end rules of a tap.
#include "game/guilib/Classes/gui/zubUISpriteEx.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/SpriteFrame.h"
#include "engine/render/GLProgram.h"
#include "engine/text/Label.h"
#include "game/guilib/Classes/gui/zubCallback.h"
#include "game/guilib/Classes/gui/zubHelper.h"

namespace {

// Makes a sprite respond to taps with an optional zoom, pressed picture, sound and call-backs. The
// create forms differ in their init step and in whether they zoom, and all go through make. A
// touch listener is registered while the sprite is running with touch enabled, and both listener
// modes feed the same touchBegan, touchMoved and touchEnded. Those three share the flags inside,
// moved and pressedLook, which decide at the end whether the touch was a tap.
constexpr int kZoomActionTag = 0x7a55;
constexpr float kZoomSeconds = 0.1f;

template <class Init>
zubUISpriteEx* make(Init init, bool zoom) {
  auto* sprite = new (std::nothrow) zubUISpriteEx();
  // The sprite is not autoreleased until init has passed, so deleting it here is the sole release.
  if (!sprite || !init(*sprite)) {
    delete sprite;
    return nullptr;
  }
  sprite->setZoomOnTouch(zoom);
  sprite->autorelease();
  return sprite;
}

eng::EventDispatcher& dispatcher() { return eng::Director::shared().getEventDispatcher(); }

}  // namespace

zubUISpriteEx* zubUISpriteEx::create() {
  return make([](zubUISpriteEx& s) { return s.init(); }, false);
}

zubUISpriteEx* zubUISpriteEx::create(const std::string& normalFrame, const std::string& pressedFrame) {
  return make(
      [&](zubUISpriteEx& s) {
        if (!s.initWithImage(normalFrame)) return false;
        // Just the name is stored by the time of a press, when touchBegan looks the frame up; an
        // empty name means no pressed picture.
        s.setDownSpriteFrame(pressedFrame);
        return true;
      },
      false);
}

zubUISpriteEx* zubUISpriteEx::createWithSpriteFrameName(const std::string& frameName) {
  return make([&](zubUISpriteEx& s) { return s.initWithImage(frameName); }, false);
}

zubUISpriteEx* zubUISpriteEx::createWithSpriteFrame(eng::SpriteFrame* frame) {
  // A null frame is replaced by the empty one, so the caller still gets a sprite.
  return make([&](zubUISpriteEx& s) { return s.initWithSpriteFrame(frame ? frame : zub_EmptySpriteFrame()); }, false);
}

zubUISpriteEx* zubUISpriteEx::create(const std::string& image) {
  return make([&](zubUISpriteEx& s) { return s.initWithImage(image); }, true);
}

zubUISpriteEx* zubUISpriteEx::create(const std::string& image, eng::Node* node) {
  return make(
      [&](zubUISpriteEx& s) {
        if (!s.initWithImage(image)) return false;
        if (node) s.centreChild(node);
        return true;
      },
      true);
}

zubUISpriteEx* zubUISpriteEx::createWitNode(eng::Node* node) {
  return make([&](zubUISpriteEx& s) { return s.initAroundNode(node); }, true);
}

zubUISpriteEx* zubUISpriteEx::createWithString(const std::string& text) {
  return make(
      [&](zubUISpriteEx& s) {
        if (!s.init()) return false;
        s.setString(text);
        if (s.textLabel) {
          // setString centred the label while the sprite had no size of its own, so it is centred
          // again once the size is known.
          s.setContentSize(s.textLabel->getContentSize());
          s.centreChild(s.textLabel);
        }
        return true;
      },
      true);
}

// Call-backs receive the sprite itself as their node until another target is set.
zubUISpriteEx::zubUISpriteEx() : callbackTarget(this) {}

// The listener's handlers capture a raw pointer to this sprite, so it must be unregistered before
// the memory goes.
zubUISpriteEx::~zubUISpriteEx() { stopListening(); }

// A missing picture still gives a (zero-sized) sprite that remembers the name, as every toolkit lookup does.
bool zubUISpriteEx::initWithImage(const std::string& image) {
  if (!initWithSpriteFrame(zub_GetSpriteFrame(image))) return false;
  normalFrameName = image;
  return true;
}

bool zubUISpriteEx::initAroundNode(eng::Node* node) {
  if (!init()) return false;
  if (!node) return true;
  setContentSize(node->getContentSize());
  centreChild(node);
  return true;
}

void zubUISpriteEx::centreChild(eng::Node* child) {
  child->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  // The centre comes from this sprite's content size, so callers that change the size do so first.
  zub_ToNodeCenter(child, this);
  if (!child->getParent()) addChild(child);
}

void zubUISpriteEx::setNormalSpriteFrame(const std::string& name) {
  setSpriteFrame(zub_GetSpriteFrame(name));
  normalFrameName = name;
}

void zubUISpriteEx::setString(const std::string& text) {
  // An existing label changes its text in place; its middle anchor keeps it centred without a new
  // layout.
  if (textLabel) {
    textLabel->setString(text);
    return;
  }
  textLabel = zub_CreateLabel(text);
  if (textLabel) centreChild(textLabel);
}

void zubUISpriteEx::setEnableGray(bool enable, bool withChildren) {
  gray = enable;
  eng::ShaderProgram* program = enable ? eng::GLProgramCache::shared().getGrayProgram() : nullptr;
  if (enable && !program) return;  // the cache has logged; the sprite keeps its colours
  setShaderProgram(program);
  if (!withChildren) return;
  // Reaches direct children that are sprites; deeper descendants and other node types keep their
  // look.
  for (eng::Node* child : getChildren())
    if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) sprite->setShaderProgram(program);
}

void zubUISpriteEx::setScale(float scale) {
  // Kept apart from the current scale, which a zoom changes, so that a release knows where to
  // return.
  baseScale = scale;
  eng::Sprite::setScale(scale);
}

eng::Rect zubUISpriteEx::touchArea() const {
  const eng::Size& size = getContentSize();
  const eng::Rect& m = touchMargin;
  // The margin's origin extends the left and bottom, its size the right and top. A 100 × 40 sprite
  // with margin (10, 5, 20, 15) gives a rectangle from (-10, -5) of 130 × 60.
  return eng::Rect(-m.origin.x, -m.origin.y, size.width + m.origin.x + m.size.width,
                   size.height + m.origin.y + m.size.height);
}

bool zubUISpriteEx::containsWorldPoint(const eng::Vec2& location) const {
  // Testing in node space lets the area follow the sprite's position, rotation and scale,
  // including a zoom in progress.
  return touchArea().containsPoint(convertToNodeSpace(location));
}

// --- listener -----------------------------------------------------------------------------------------

void zubUISpriteEx::setSwallowTouches(bool swallow) {
  swallowTouches = swallow;
  // Swallowing exists for the one-by-one listener alone; in the other mode the flag waits for the
  // next listen.
  if (auto* one = dynamic_cast<eng::EventListenerTouchOneByOne*>(listener)) one->setSwallowTouches(swallow);
}

void zubUISpriteEx::setListenerMode(int mode) {
  if (mode == listenerMode) return;
  // Values other than the all-at-once one count as one-by-one.
  listenerMode = mode == LISTENER_ALL_AT_ONCE ? LISTENER_ALL_AT_ONCE : LISTENER_ONE_BY_ONE;
  if (!listener) return;
  // The mode decides the listener's type, so a registered one has to be replaced, not adjusted.
  stopListening();
  listen();
}

void zubUISpriteEx::setTouchEnable(bool enabled) {
  stopListening();
  touchEnabled = enabled;
  // Outside a running scene just the flag is set, and onEnter registers later.
  if (enabled && isRunning()) listen();
}

void zubUISpriteEx::setListenerEnabled(bool enabled) {
  // Mutes the listener without unregistering it; the flag is stored so that a listener made later
  // starts the same way.
  listenerEnabled = enabled;
  if (listener) listener->setEnabled(enabled);
}

void zubUISpriteEx::onEnter() {
  eng::Sprite::onEnter();
  if (touchEnabled) listen();
}

void zubUISpriteEx::onExit() {
  stopListening();
  eng::Sprite::onExit();
}

// Each handler keeps the sprite alive until it returns: a call-back may remove it from the tree.
void zubUISpriteEx::listen() {
  // onEnter and setTouchEnable can both lead here, and a second registration would handle each
  // touch twice.
  if (listener) return;
  if (listenerMode == LISTENER_ALL_AT_ONCE) {
    auto* all = eng::EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [this](const std::vector<eng::Touch*>& touches, eng::Event*) {
      eng::RefPtr<zubUISpriteEx> keep(this);
      // This mode follows the first touch of each batch and ignores the others.
      if (!touches.empty()) touchBegan(touches.front()->getLocation());
    };
    all->onTouchesMoved = [this](const std::vector<eng::Touch*>& touches, eng::Event*) {
      eng::RefPtr<zubUISpriteEx> keep(this);
      if (!touches.empty()) touchMoved(touches.front()->getPreviousLocation(), touches.front()->getLocation());
    };
    all->onTouchesEnded = [this](const std::vector<eng::Touch*>& touches, eng::Event*) {
      eng::RefPtr<zubUISpriteEx> keep(this);
      if (!touches.empty()) touchEnded(touches.front()->getLocation(), false);
    };
    all->onTouchesCancelled = [this](const std::vector<eng::Touch*>& touches, eng::Event*) {
      eng::RefPtr<zubUISpriteEx> keep(this);
      if (!touches.empty()) touchEnded(touches.front()->getLocation(), true);
    };
    listener = all;
  } else {
    auto* one = eng::EventListenerTouchOneByOne::create();
    one->setSwallowTouches(swallowTouches);
    one->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
      eng::RefPtr<zubUISpriteEx> keep(this);
      return touchBegan(touch->getLocation());
    };
    one->onTouchMoved = [this](eng::Touch* touch, eng::Event*) {
      eng::RefPtr<zubUISpriteEx> keep(this);
      touchMoved(touch->getPreviousLocation(), touch->getLocation());
    };
    one->onTouchEnded = [this](eng::Touch* touch, eng::Event*) {
      eng::RefPtr<zubUISpriteEx> keep(this);
      touchEnded(touch->getLocation(), false);
    };
    one->onTouchCancelled = [this](eng::Touch* touch, eng::Event*) {
      eng::RefPtr<zubUISpriteEx> keep(this);
      touchEnded(touch->getLocation(), true);
    };
    listener = one;
  }
  listener->setEnabled(listenerEnabled);
  dispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void zubUISpriteEx::stopListening() {
  if (!listener) return;
  dispatcher().removeEventListener(listener);
  listener = nullptr;
}

// --- touch rules --------------------------------------------------------------------------------------

void zubUISpriteEx::zoomTo(float scale) {
  // A release can come before the 0.1 second press zoom has finished, and two zooms running
  // together would fight over the scale.
  stopActionByTag(kZoomActionTag);
  eng::Action* zoom = eng::ScaleTo::create(kZoomSeconds, scale);
  zoom->setTag(kZoomActionTag);
  runAction(zoom);
}

bool zubUISpriteEx::touchBegan(const eng::Vec2& location) {
  if (!touchEnabled || !isVisibleInScene(this)) return false;
  // Cleared before the hit test because the all-at-once listener ignores this function's result
  // and still delivers the later events.
  moved = false;
  pressedLook = false;
  inside = containsWorldPoint(location);
  if (!inside) return false;
  // The amount is added, not multiplied: base scale 2 with an amount of 0.1 zooms to 2.1.
  if (zoomOnTouch) zoomTo(baseScale + zoomAmount);
  if (!pressedFrameName.empty()) {
    // Sets the frame directly, since setNormalSpriteFrame would overwrite the name needed to
    // restore the picture.
    setSpriteFrame(zub_GetSpriteFrame(pressedFrameName));
    pressedLook = true;
  }
  zub_RunCallback(beginTouchCallback.get(), callbackTarget);
  return true;
}

void zubUISpriteEx::touchMoved(const eng::Vec2& previous, const eng::Vec2& location) {
  // Measures one step, not the distance from the start. With a threshold of 10, three moves of 8
  // keep the tap, while a single move of 12 spoils it until the next press.
  if (previous.distance(location) > float(moveThreshold)) moved = true;
  inside = containsWorldPoint(location);
}

void zubUISpriteEx::touchEnded(const eng::Vec2& location, bool cancelled) {
  // The zoom and picture are restored before the tap test, so cancelled and dragged touches also
  // return to the normal look.
  if (zoomOnTouch) zoomTo(baseScale);
  if (pressedLook && !normalFrameName.empty()) setSpriteFrame(zub_GetSpriteFrame(normalFrameName));
  pressedLook = false;
  // The result is taken before inside is cleared, and needs a touch that was not cancelled or
  // dragged and is within the area at its end.
  const bool tapped = !cancelled && inside && !moved && containsWorldPoint(location);
  inside = false;
  if (!tapped) return;
  if (playTouchSound) {
    // The sprite's own sound wins over the class-wide one; with both empty nothing plays.
    const std::string& sound = !ownTouchMusic.empty() ? ownTouchMusic : m_touchMusic;
    if (!sound.empty()) zub_PlayEffect(sound, false);
  }
  // Runs last, when the touch state is already reset, so the call-back may freely change or remove
  // the sprite.
  zub_RunCallback(endTouchCallback.get(), callbackTarget);
}
