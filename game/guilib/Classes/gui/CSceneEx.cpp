// Scene hooks: listeners registered on enter and dropped on exit, and the background colour layer.
#include "game/guilib/Classes/gui/CSceneEx.h"

#include <climits>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace {

// Turns engine key and touch events into virtual hooks that a derived scene overrides. Entering
// the scene registers a listener for keys and, if their flags are set, one for touches on the
// scene and one for touches on a bottom node; leaving removes them again. The listeners capture
// the scene by raw pointer, so none may stay registered after it is gone. The background colour is
// separate: a child layer made on demand and recoloured in place.
constexpr int kBackgroundZOrder = -2;
constexpr eng::Color4B kWhite{255, 255, 255, 255};

eng::EventDispatcher& dispatcher() { return eng::Director::shared().getEventDispatcher(); }

}  // namespace

CSceneEx* CSceneEx::create() { return eng::createAutoreleased<CSceneEx>(); }

bool CSceneEx::init() {
  if (!eng::Scene::init()) return false;
  // The switch is static and looked at once, as a scene is built, so a later change leaves
  // existing scenes as they are.
  if (m_isEnableBgColor) setSceneBgColor(kWhite);
  return true;
}

// The bottom node goes with the children; only the listeners need dropping here.
CSceneEx::~CSceneEx() {
  for (eng::EventListener* listener : listeners) dispatcher().removeEventListener(listener);
}

void CSceneEx::onKeyPressed(eng::KeyCode, eng::Event*) {}

// An override that doesn't call this version loses onkeyBack() and onKeyMenu().
void CSceneEx::onKeyReleased(eng::KeyCode key, eng::Event*) {
  if (key == eng::KeyCode::BACK) {
    onkeyBack();
  } else if (key == eng::KeyCode::MENU) {
    onKeyMenu();
  }
}

// False leaves the touch unclaimed, so turning touch on without overriding this blocks nothing
// below.
bool CSceneEx::TouchBegin(eng::Touch*, eng::Event*) { return false; }
void CSceneEx::TouchMoved(eng::Touch*, eng::Event*) {}
void CSceneEx::TouchEnded(eng::Touch*, eng::Event*) {}
bool CSceneEx::top_touchBegin(eng::Touch*, eng::Event*) { return false; }
void CSceneEx::top_touchMoved(eng::Touch*, eng::Event*) {}
void CSceneEx::top_touchEnded(eng::Touch*, eng::Event*) {}
void CSceneEx::initUI() {}
void CSceneEx::end() { eng::Director::shared().end(); }
void CSceneEx::onkeyBack() {}
void CSceneEx::onKeyMenu() {}

void CSceneEx::setSceneBgColor(const eng::Color4B& color) {
  if (bgColorLayer) {
    bgColorLayer->setColor(eng::Color3B{color.r, color.g, color.b});
    bgColorLayer->setOpacity(color.a);
    return;
  }
  bgColorLayer = eng::LayerColor::create(color);
  if (bgColorLayer) addChild(bgColorLayer, kBackgroundZOrder);
}

void CSceneEx::removeBgColor() {
  if (!bgColorLayer) return;
  bgColorLayer->removeFromParentAndCleanup(true);
  // Cleared so that the next setSceneBgColor() makes a new layer instead of recolouring the
  // removed one.
  bgColorLayer = nullptr;
}

void CSceneEx::onEnter() {
  eng::Scene::onEnter();
  active = true;
  listen();
}

void CSceneEx::onExit() {
  stopListening();
  active = false;
  eng::Scene::onExit();
}

void CSceneEx::listen() {
  // Starts from an empty list, so a second call can't register the hooks twice.
  stopListening();
  auto* keys = eng::EventListenerKeyboard::create();
  keys->onKeyPressed = [this](eng::KeyCode key, eng::Event* event) { onKeyPressed(key, event); };
  keys->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) { onKeyReleased(key, event); };
  dispatcher().addEventListenerWithSceneGraphPriority(keys, this);
  listeners.push_back(keys);
  if (touchEnabled) {
    auto* touches = eng::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return TouchBegin(t, e); };
    touches->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { TouchMoved(t, e); };
    touches->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { TouchEnded(t, e); };
    dispatcher().addEventListenerWithSceneGraphPriority(touches, this);
    listeners.push_back(touches);
  }
  if (topTouchEnabled) {
    topTouchNode = eng::Node::create();
    // INT_MIN sorts the node under its siblings, even the background layer at -2, so its listener
    // ranks below theirs.
    addChild(topTouchNode, INT_MIN);
    auto* top = eng::EventListenerTouchOneByOne::create();
    top->setSwallowTouches(true);
    top->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return top_touchBegin(t, e); };
    top->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { top_touchMoved(t, e); };
    top->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { top_touchEnded(t, e); };
    dispatcher().addEventListenerWithSceneGraphPriority(top, topTouchNode);
    listeners.push_back(top);
  }
}

void CSceneEx::stopListening() {
  for (eng::EventListener* listener : listeners) dispatcher().removeEventListener(listener);
  // The destructor walks the same list; emptying it here leaves nothing to remove twice after a
  // normal exit.
  listeners.clear();
  if (topTouchNode) {
    eng::Node* node = topTouchNode;
    topTouchNode = nullptr;
    node->removeFromParentAndCleanup(true);
  }
}
