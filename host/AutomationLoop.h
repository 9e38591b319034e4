// The host's loop under --automation: the session reads commands from standard input and steps the game
// itself; nothing here waits on the wall clock.
#pragma once

namespace eng {
class GLRenderer;
class SdlWindow;
struct WindowHooks;
}  // namespace eng

namespace host {

namespace toolkit {
class DesktopToolkit;
}

struct AutomationRun {
  eng::SdlWindow& window;
  eng::GLRenderer& renderer;
  toolkit::DesktopToolkit& toolkit;
  const eng::WindowHooks& hooks;  // onQuit is the close sequence
  bool drawEveryFrame = false;
};

// Returns the process exit code (0 after the end of input or a quit).
int runAutomation(const AutomationRun& run);

}  // namespace host
