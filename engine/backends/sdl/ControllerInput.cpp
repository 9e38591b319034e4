// Controller buttons and the left stick to the dispatcher's key entries.
#include "engine/backends/sdl/ControllerInput.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// Turns SDL game-controller events into key presses and releases on an EventDispatcher. Events
// enter through handle, which opens and closes devices as they come and go and passes buttons and
// the left stick on as keys. A button keeps its separate press and release, while a stick push
// becomes both at once. The stick's direction is one state shared by all open controllers.
constexpr Sint16 kPushed = 16000;   // beyond this the stick counts as pushed
// The gap below kPushed stops a wavering stick from repeating its key: after 17000, a dip to 12000
// and a return to 17000 send nothing new.
constexpr Sint16 kCentred = 8000;   // back inside this it is free again

KeyCode keyOfButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::RIGHT;
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::ENTER;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::BACK;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::ROTATE;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::BACKTAB;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::TAB;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::PAUSE;
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::HELP;  // Select / View: the help page
    default: return KeyCode::NONE;
  }
}

// One step of the stick on an axis: the new direction, and the key to press when it changed to a push.
void stepStick(Sint16 value, int& direction, KeyCode negative, KeyCode positive, EventDispatcher& dispatcher) {
  // Readings between the two thresholds match no branch below and so keep the old direction.
  int now = direction;
  if (value <= -kPushed) now = -1;
  else if (value >= kPushed) now = 1;
  else if (value > -kCentred && value < kCentred) now = 0;
  if (now == direction) return;
  direction = now;
  // Returning to the centre sends no key; it only lets the same direction fire again.
  if (now == 0) return;
  const KeyCode key = now < 0 ? negative : positive;
  dispatcher.keyPressed(key);
  // Released at once, so no key stays down while the stick is held over.
  dispatcher.keyReleased(key);
}

}  // namespace

ControllerInput::ControllerInput() {
  ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!ready_) log("input: no game controller support (%s)", SDL_GetError());
}

ControllerInput::~ControllerInput() {
  // Controllers must be closed before their subsystem shuts down.
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerInput::handle(const SDL_Event& event, EventDispatcher& dispatcher) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
        // SDL gives a device index when a controller is added but an instance id when it is
        // removed, so the map is keyed by the id.
        open_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
        log("input: game controller '%s' connected", SDL_GameControllerName(controller));
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = open_.find(event.cdevice.which);
      if (it != open_.end()) {
        SDL_GameControllerClose(it->second);
        open_.erase(it);
        log("input: game controller disconnected");
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const KeyCode key = keyOfButton(event.cbutton.button);
      // An unmapped button is reported as not handled.
      if (key == KeyCode::NONE) return false;
      if (event.type == SDL_CONTROLLERBUTTONDOWN) dispatcher.keyPressed(key);
      else dispatcher.keyReleased(key);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      handleAxis(event.caxis, dispatcher);
      // Counts as handled even for axes that handleAxis ignores, such as the triggers.
      return true;
    default:
      return false;
  }
}

// Screen y grows upward, the stick's y downward.
void ControllerInput::handleAxis(const SDL_ControllerAxisEvent& axis, EventDispatcher& dispatcher) {
  if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) stepStick(axis.value, stickX_, KeyCode::LEFT, KeyCode::RIGHT, dispatcher);
  if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) stepStick(axis.value, stickY_, KeyCode::UP, KeyCode::DOWN, dispatcher);
}

}  // namespace eng
