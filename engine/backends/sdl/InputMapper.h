// SDL input as plain engine input: the left mouse button and each touch-screen finger become touches in
// design coordinates, Escape and Backspace the back key, the play keys and game controllers key codes.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>

#include "engine/backends/sdl/ControllerInput.h"
#include "engine/core/Geometry.h"

namespace eng {

class EventDispatcher;

class InputMapper {
 public:
  // The mouse is touch 0; fingers get the ids from 1 up, reused once lifted.
  static constexpr int kMouseTouchId = 0;

  // Window size in window units, framebuffer in pixels (they differ on high-DPI screens), and the
  // design resolution the scene is drawn at.
  void setGeometry(const Size& windowSize, const Size& framebufferPixels, const Size& designSize);
  // True when the event was input and went to the dispatcher.
  bool handle(const SDL_Event& event, EventDispatcher& dispatcher);
  Vec2 toDesign(float windowX, float windowY) const;

 private:
  bool handleMouse(const SDL_Event& event, EventDispatcher& dispatcher);
  bool handleFinger(const SDL_Event& event, EventDispatcher& dispatcher);
  bool handleKey(const SDL_Event& event, EventDispatcher& dispatcher);
  int fingerTouchId(SDL_FingerID finger, bool create);

  Size windowSize_, framebufferPixels_, designSize_;
  bool mouseDown_ = false;
  std::map<SDL_FingerID, int> fingers_;
  ControllerInput controllers_;
};

}  // namespace eng
