// Game controllers as play keys, through SDL's game-controller API: controllers are opened as they are
// plugged in and closed as they go; the d-pad and the left stick are the arrows, A is Enter, B the back key,
// X the rotation power, the shoulders cycle the tray, Start pauses.
#pragma once

#include <SDL2/SDL.h>

#include <map>

namespace eng {

class EventDispatcher;

class ControllerInput {
 public:
  ControllerInput();
  ~ControllerInput();
  ControllerInput(const ControllerInput&) = delete;
  ControllerInput& operator=(const ControllerInput&) = delete;

  // True when the event was a controller's and was handled.
  bool handle(const SDL_Event& event, EventDispatcher& dispatcher);

 private:
  void handleAxis(const SDL_ControllerAxisEvent& axis, EventDispatcher& dispatcher);

  bool ready_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
  // The stick's direction on each axis: -1, 0 or +1, so a push gives one arrow and the stick must come
  // back towards the centre before the next.
  int stickX_ = 0, stickY_ = 0;
};

}  // namespace eng
