// Vibration on the desktop: a game controller's rumble. Behind this interface so the toolkit and its tests
// need no SDL; the SDL implementation lives in sdl/.
#pragma once

namespace host::toolkit {

class Rumble {
 public:
  virtual ~Rumble() = default;
  // Rumbles the connected controller for `milliseconds`; false when none is connected (nothing happens).
  virtual bool rumble(int milliseconds) = 0;
  virtual void stop() = 0;
};

}  // namespace host::toolkit
