// The tray below the board that holds the pieces on offer; the pieces are its children.
#pragma once

#include "engine/core/Node.h"

class TouchBoard : public eng::Node {
 public:
  // A tray of the given size; null when the node cannot be set up.
  static TouchBoard* create(const eng::Size& size);
  using eng::Node::init;
  bool init(const eng::Size& size);

  // Called by a piece when its quarter turn has finished.
  void checkAfterRotate();
};
