// The play keys: turns key presses (from the keyboard, the game controller or automation) into play intents
// and focus moves, before the screens' own key handling sees them. Keys it uses are kept from the screens;
// the back key reaches them unless it put a held piece back. Main thread only.
#pragma once

#include <set>

namespace eng {
class Event;
enum class KeyCode;
}  // namespace eng

class KeyboardPlay {
 public:
  static KeyboardPlay& shared();

  // Registers the key listener and the pointer watch with the engine (again after a Director reset).
  void install();
  // One key press as the dispatcher delivers it; true when it was used.
  bool keyPressed(eng::KeyCode key);

 private:
  KeyboardPlay() = default;
  bool shortcutKey(eng::KeyCode key);
  bool gameKey(eng::KeyCode key);
  bool focusKey(eng::KeyCode key);
  void showHelpOnce();

  std::set<eng::KeyCode> swallowedReleases_;
};
