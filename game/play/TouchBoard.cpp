// The tray's node; generation, dragging and the rotation power build on it.
#include "game/play/TouchBoard.h"

TouchBoard* TouchBoard::create(const eng::Size& size) { return eng::createAutoreleased<TouchBoard>(size); }

bool TouchBoard::init(const eng::Size& size) {
  if (!eng::Node::init()) return false;
  setContentSize(size);
  return true;
}

void TouchBoard::checkAfterRotate() {}
