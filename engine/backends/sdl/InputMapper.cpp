// Mouse, finger and key events to the dispatcher's input entries.
#include "engine/backends/sdl/InputMapper.h"

#include <algorithm>

#include "engine/core/EventDispatcher.h"
#include "engine/render/Viewport.h"

namespace eng {

// Turns SDL events into touches and key presses on the dispatcher. handle() picks the route by
// event type, and whatever is not mouse, finger or key goes to the controller input. Pointer
// positions pass through toDesign(), so the three sizes stored here must be set before the first
// pointer event and again when the window changes, or touches land in the wrong place. The mouse
// button state and the finger table last from one event to the next, which ties moves and releases
// to the press that began them.
void InputMapper::setGeometry(const Size& windowSize, const Size& framebufferPixels, const Size& designSize) {
  windowSize_ = windowSize;
  framebufferPixels_ = framebufferPixels;
  designSize_ = designSize;
}

Vec2 InputMapper::toDesign(float windowX, float windowY) const {
  return windowToDesign(Vec2(windowX, windowY), windowSize_, framebufferPixels_, designSize_);
}

bool InputMapper::handle(const SDL_Event& event, EventDispatcher& dispatcher) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      return handleMouse(event, dispatcher);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return handleFinger(event, dispatcher);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return handleKey(event, dispatcher);
    default:
      return controllers_.handle(event, dispatcher);
  }
}

// Touch screens also send mouse events made up from the first finger; those are skipped, since the
// finger itself is already a touch.
bool InputMapper::handleMouse(const SDL_Event& event, EventDispatcher& dispatcher) {
  if (event.type == SDL_MOUSEMOTION) {
    // A move with the button up is only hovering, so it is not reported as a touch.
    if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
    dispatcher.touchMoved(kMouseTouchId, toDesign(float(event.motion.x), float(event.motion.y)));
    return true;
  }
  if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
  Vec2 location = toDesign(float(event.button.x), float(event.button.y));
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    mouseDown_ = true;
    dispatcher.touchBegan(kMouseTouchId, location);
  } else if (mouseDown_) {
    // Reached only if the press was seen here: a release without one sends no touchEnded, though
    // the event still counts as handled.
    mouseDown_ = false;
    dispatcher.touchEnded(kMouseTouchId, location);
  }
  return true;
}

bool InputMapper::handleFinger(const SDL_Event& event, EventDispatcher& dispatcher) {
  const SDL_TouchFingerEvent& finger = event.tfinger;
  // SDL gives finger positions as fractions of the window, so they are scaled to window units
  // first: 0.5 across a 360-wide window becomes 180.
  Vec2 location = toDesign(finger.x * windowSize_.width, finger.y * windowSize_.height);
  // Only a press may claim a new id; a move or lift of a finger not in the table gets -1 and is
  // dropped.
  int id = fingerTouchId(finger.fingerId, event.type == SDL_FINGERDOWN);
  if (id < 0) return false;
  if (event.type == SDL_FINGERDOWN) {
    dispatcher.touchBegan(id, location);
  } else if (event.type == SDL_FINGERMOTION) {
    dispatcher.touchMoved(id, location);
  } else {
    dispatcher.touchEnded(id, location);
    // Frees the id for the next finger; a stale entry would keep it taken.
    fingers_.erase(finger.fingerId);
  }
  return true;
}

// The smallest id from 1 up that no finger holds, so ids stay small and stable while a finger is down.
int InputMapper::fingerTouchId(SDL_FingerID finger, bool create) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  // Starting at 1 keeps clear of the mouse's id 0. With 1 and 3 held, the next finger gets 2.
  int id = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
  fingers_[finger] = id;
  return id;
}

namespace {

// Arrows and WASD move the held piece or the focus; holding one down repeats it.
KeyCode arrowOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LEFT: case SDLK_a: return KeyCode::LEFT;
    case SDLK_RIGHT: case SDLK_d: return KeyCode::RIGHT;
    case SDLK_UP: case SDLK_w: return KeyCode::UP;
    case SDLK_DOWN: case SDLK_s: return KeyCode::DOWN;
    default: return KeyCode::NONE;
  }
}

KeyCode playKeyOf(const SDL_Keysym& keysym) {
  switch (keysym.sym) {
    case SDLK_TAB: return (keysym.mod & KMOD_SHIFT) ? KeyCode::BACKTAB : KeyCode::TAB;
    case SDLK_1: case SDLK_KP_1: return KeyCode::DIGIT1;
    case SDLK_2: case SDLK_KP_2: return KeyCode::DIGIT2;
    case SDLK_3: case SDLK_KP_3: return KeyCode::DIGIT3;
    case SDLK_r: return KeyCode::ROTATE;
    case SDLK_p: return KeyCode::PAUSE;
    default: return KeyCode::NONE;
  }
}

KeyCode commandKeyOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_ESCAPE: case SDLK_BACKSPACE: case SDLK_AC_BACK: return KeyCode::BACK;
    case SDLK_MENU: return KeyCode::MENU;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::ENTER;
    case SDLK_SPACE: return KeyCode::SPACE;
    default: return KeyCode::NONE;
  }
}

// The desktop shortcuts; a letter alone is not one (WASD are arrows).
KeyCode shortcutKeyOf(const SDL_Keysym& keysym) {
  const bool ctrl = (keysym.mod & KMOD_CTRL) != 0, shift = (keysym.mod & KMOD_SHIFT) != 0;
  switch (keysym.sym) {
    case SDLK_F1: case SDLK_QUESTION: return KeyCode::HELP;
    // SDL names the key by its unshifted symbol, so on a US layout a question mark arrives as
    // slash with Shift held.
    case SDLK_SLASH: return shift ? KeyCode::HELP : KeyCode::NONE;
    case SDLK_n: return ctrl ? KeyCode::NEW_GAME : KeyCode::NONE;
    case SDLK_z: return ctrl ? KeyCode::UNDO : KeyCode::NONE;
    default: return KeyCode::NONE;
  }
}

}  // namespace

bool InputMapper::handleKey(const SDL_Event& event, EventDispatcher& dispatcher) {
  const KeyCode shortcut = shortcutKeyOf(event.key.keysym);
  const KeyCode arrow = shortcut == KeyCode::NONE ? arrowOf(event.key.keysym.sym) : KeyCode::NONE;
  // Auto-repeat passes for arrows alone, so holding Ctrl+Z undoes once while holding Left keeps
  // sending LEFT.
  if (event.key.repeat && arrow == KeyCode::NONE) return false;
  KeyCode key = shortcut != KeyCode::NONE ? shortcut : arrow != KeyCode::NONE ? arrow : playKeyOf(event.key.keysym);
  if (key == KeyCode::NONE) key = commandKeyOf(event.key.keysym.sym);
  // An unmapped key is reported as not handled, and the dispatcher hears nothing of it.
  if (key == KeyCode::NONE) return false;
  if (event.type == SDL_KEYDOWN) dispatcher.keyPressed(key);
  else dispatcher.keyReleased(key);
  return true;
}

}  // namespace eng
