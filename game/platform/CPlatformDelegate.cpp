// Vibration requests are kept in order and logged until the host bridge exists to carry them out.
#include "game/platform/CPlatformDelegate.h"

#include "engine/core/Log.h"

CPlatformDelegate* CPlatformDelegate::getInstance() {
  static CPlatformDelegate instance;
  return &instance;
}

void CPlatformDelegate::doShake(int milliseconds) {
  shakeRequests.push_back(milliseconds);
  eng::log("platform: vibrate %d ms (no host service yet)", milliseconds);
}
