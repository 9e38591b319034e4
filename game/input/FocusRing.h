// The keyboard's and the controller's focus over the buttons of the top screen or dialog: a ring drawn around
// the focused control, moved by direction, pressed with a tap on its centre. It hides as soon as a pointer is
// used and shows again at the next direction key. Main thread only.
#pragma once

#include <string>

namespace eng {
class Node;
}

class FocusRing {
 public:
  enum class Direction { Left, Right, Up, Down };

  static FocusRing& shared();

  // Shows the ring (on the first control when none has focus yet), else moves it to the nearest control
  // that way; false when there is nothing to focus.
  bool move(Direction direction);
  // Presses the focused control; false when the ring is hidden or its control is gone or disabled.
  bool press();
  void hide();
  bool isShown() const { return shown_; }
  const std::string& focusedId() const { return focused_; }

  // Keeps the ring on its control as things move; a control that went away hands focus to the first
  // control of what is now on top. Runs every frame while the ring shows.
  void follow();

 private:
  FocusRing() = default;
  eng::Node* ringNode(bool create);
  void show(const std::string& id);

  bool shown_ = false;
  std::string focused_;
};
