// Button touch handling, press looks, icon, caption and the grey filter.
#include "game/shell/MySprite.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/core/SpriteFrame.h"
#include "engine/render/GLProgram.h"
#include "engine/text/Label.h"
#include "game/shell/GameConfig.h"
#include "game/state/GameData.h"

namespace {

constexpr eng::Color3B kPressedTint{166, 166, 166};
constexpr eng::Color4B kGrayText{166, 166, 166, 255};
constexpr eng::Color4B kWhiteText{255, 255, 255, 255};
constexpr float kTitleFontSize = 38;

// Builds a button with the image source that `init` picks. One whose init fails has not been
// autoreleased yet, so it is deleted here and the caller gets null.
template <class Init>
MySprite* createButton(Init init) {
  auto* button = new (std::nothrow) MySprite();
  if (!button || !init(*button)) {
    delete button;
    return nullptr;
  }
  button->autorelease();
  button->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  return button;
}

}  // namespace

MySprite* MySprite::create(const std::string& file, const Callback& callback, EClickEffect effect) {
  MySprite* button = createButton([&file](MySprite& b) { return b.init(file.c_str()); });
  if (button) button->setUp(callback, effect);
  return button;
}

MySprite* MySprite::createWithSpriteFrameName(const std::string& frameName, const Callback& callback,
                                              EClickEffect effect) {
  MySprite* button = createButton([&frameName](MySprite& b) { return b.initWithFrameName(frameName); });
  if (button) button->setUp(callback, effect);
  return button;
}

MySprite::~MySprite() {
  // The listener's callbacks capture `this`, so it leaves the dispatcher before the reference
  // retained in attachTouchListener() is given up.
  if (touchListener) {
    eng::Director::shared().getEventDispatcher().removeEventListener(touchListener);
    touchListener->release();
  }
}

// Headless runs have no texture loader, so an existing file makes an empty (but working) button.
bool MySprite::init(const char* file) {
  audioShowForcily = audioHideForcily = false;
  if (!file || !*file || !eng::FileLoader::shared().exists(file)) {
    eng::log("MySprite: no image file '%s'", file ? file : "");
    return false;
  }
  return initWithFile(file);
}

bool MySprite::initWithFrameName(const std::string& frameName) {
  audioShowForcily = audioHideForcily = false;
  // Asking the cache first turns a missing frame into a log line and a null button from the create
  // call.
  if (!eng::SpriteFrameCache::shared().hasSpriteFrame(frameName)) {
    eng::log("MySprite: no sprite frame '%s'", frameName.c_str());
    return false;
  }
  return initWithSpriteFrameName(frameName);
}

void MySprite::setUp(const Callback& newCallback, EClickEffect effect) {
  callback = newCallback;
  isSelectedFlag = false;
  enabled = true;
  setClickEffect(effect);
  attachTouchListener();
}

// Makes the listener once and registers it only when it is not registered, so setUp() and each
// onEnter() can both call this. The retained reference keeps the listener alive while onExit() has
// it off the dispatcher.
void MySprite::attachTouchListener() {
  if (!touchListener) {
    touchListener = eng::EventListenerTouchOneByOne::create();
    if (!touchListener) return;
    touchListener->retain();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
      // Returning false leaves the touch to whatever lies behind; returning true claims it, and
      // its later events come here.
      if (!enabled || !shownInTree() || !containsTouch(touch)) return false;
      movedOut = false;
      showPressed();
      if (calledBegin) activate();  // may remove the button: nothing of it is used after this
      return true;
    };
    touchListener->onTouchMoved = [this](eng::Touch* touch, eng::Event*) {
      if (movedOut || containsTouch(touch)) return;
      movedOut = true;  // coming back inside does not re-arm the button
      showNormal();
    };
    touchListener->onTouchEnded = [this](eng::Touch* touch, eng::Event*) {
      // A finger that slid off got the normal look back in onTouchMoved, and lifting it does not
      // click, wherever it is by then.
      if (movedOut) return;
      // The look is restored before the click, because activate() may remove the button. With
      // calledBegin the click already ran when the finger went down.
      showNormal();
      if (containsTouch(touch) && !calledBegin) activate();
    };
    touchListener->onTouchCancelled = [this](eng::Touch*, eng::Event*) { showNormal(); };
  }
  if (!touchListener->isRegistered())
    eng::Director::shared().getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener, this);
}

// A button under a hidden parent (a bar hidden while a menu covers it) is not there for the player.
bool MySprite::shownInTree() const {
  // Walks up from the button to the root of its tree; one hidden node on the way is enough to
  // refuse the touch.
  for (const eng::Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

bool MySprite::containsTouch(const eng::Touch* touch) const {
  const eng::Size& size = getContentSize();
  // The touch is turned into the button's own space, so the scale counts: a Grow button 200 wide
  // holds the finger over a width of 220 while it is pressed.
  return eng::Rect(0, 0, size.width, size.height).containsPoint(convertTouchToNodeSpace(touch));
}

void MySprite::showPressed() {
  switch (clickEffect) {
    case Tint: setColor(kPressedTint); break;
    case Shrink: setScale(0.9f); break;
    case Grow: setScale(1.1f); break;
    case NoEffect: break;
  }
}

void MySprite::showNormal() {
  // Goes back to fixed values, not to remembered ones: after a press a tinted button is white and
  // a scaled one has scale 1, whatever was set before.
  switch (clickEffect) {
    case Tint: setColor(eng::Color3B::white()); break;
    case Shrink:
    case Grow: setScale(1.0f); break;
    case NoEffect: break;
  }
}

void MySprite::setIcon(const std::string& frameName, float px, float py) {
  if (icon) {
    // An unknown frame name leaves the icon as it was, and px and py no longer count once the icon
    // exists.
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::shared().getSpriteFrameByName(frameName))
      icon->setSpriteFrame(frame);
    return;
  }
  icon = eng::Sprite::createWithSpriteFrameName(frameName);
  if (!icon) return;
  icon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  const eng::Size& size = getContentSize();
  icon->setPosition(size.width * px, size.height * py);
  // An icon made while the button is grey takes the button's shader here, because setGray(true)
  // returns early when the flag is already set.
  if (gray) icon->setShaderProgram(getShaderProgram());
  addChild(icon);
}

void MySprite::setTitle(const std::string& text, float px, float py) {
  if (title) {
    title->setString(text);
    return;
  }
  title = eng::Label::createWithTTF(text, GameConfig::getFontName(), kTitleFontSize, eng::Size(),
                                    eng::TextHAlignment::LEFT, eng::TextVAlignment::TOP);
  if (!title) return;
  const eng::Size& size = getContentSize();
  title->setPosition(size.width * px, size.height * py);
  if (gray) title->setTextColor(kGrayText);
  addChild(title);
}

void MySprite::fitTitle(float roomOfWidth) {
  if (!title) return;
  const float room = roomOfWidth * getContentSize().width, width = title->getContentSize().width;
  // On a button 200 wide, a roomOfWidth of 0.8 leaves 160, so a caption 240 wide gets the scale
  // 160 / 240, about 0.67.
  if (width > room) title->setScale(room / width);
}

void MySprite::setGray(bool flag) {
  if (flag == gray) return;
  gray = flag;
  if (gray) {
    eng::GLProgram* program = eng::GLProgramCache::shared().getProgram("shaders/sprite.vs", "shaders/grayFilter.fs");
    if (!program) return;  // the cache logged why; the button keeps its colours
    setShaderProgram(program);
    if (icon) icon->setShaderProgram(program);
    if (title) title->setTextColor(kGrayText);
  } else {
    // The null program brings back the sprite's standard look.
    setShaderProgram(nullptr);
    if (icon) icon->setShaderProgram(nullptr);
    if (title) title->setTextColor(kWhiteText);
  }
}

void MySprite::setVisible(bool visible) {
  eng::Sprite::setVisible(visible);
  // Showing a button also enables it, so one that should be visible but dead needs
  // setEnabled(false) after this call.
  enabled = visible;
}

eng::Rect MySprite::rect() const {
  const eng::Size& size = getContentSize();
  const eng::Vec2& anchor = getAnchorPoint();
  // The position is where the anchor point lies, so the anchor's share of the size is taken off: a
  // button of 100 by 60 with a centred anchor at (200, 300) starts at (150, 270).
  return eng::Rect(getPosition() - eng::Vec2(size.width * anchor.x, size.height * anchor.y), size);
}

void MySprite::activate(float) {
  if (!enabled || !callback) return;
  // Hiding the sound wins when both audio flags are set.
  if (!audioHideForcily) {
    if (audioShowForcily) {
      GameData::getInstance()->playBtnEffectForcily();
    } else {
      GameData::getInstance()->playBtnEffect();
    }
  }
  // The callback may replace itself or remove this button, so it runs from a copy and last.
  Callback click = callback;
  click(this);
}

// A button that leaves the scene stops listening; one that comes back (re-parented) listens again.
void MySprite::onEnter() {
  eng::Sprite::onEnter();
  attachTouchListener();
}

void MySprite::onExit() {
  // Only the registration is dropped here; the listener with its callbacks is kept for the next
  // onEnter().
  if (touchListener) eng::Director::shared().getEventDispatcher().removeEventListener(touchListener);
  eng::Sprite::onExit();
}

MySprite* zub_CreateMySprite(const std::string& name, const MySprite::Callback& callback) {
  MySprite* button = nullptr;
  // The frame cache is asked first, so a frame wins over an image file of the same name.
  if (eng::SpriteFrameCache::shared().hasSpriteFrame(name)) {
    button = MySprite::createWithSpriteFrameName(name, callback, Grow);
  } else if (!name.empty()) {
    button = MySprite::create(name, callback, Grow);
  }
  if (button) button->setName(name);
  return button;
}
