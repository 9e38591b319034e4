// The toolkit's own rate button: from the fifth start of the application on, until the player has rated,
// a hint blinks on it; a tap opens the rate dialog.
#pragma once

#include <string>

#include "engine/core/Node.h"

namespace eng {
class Sprite;
}
class zubUISpriteEx;

class CRateButton : public eng::Node {
 public:
  // Call once per application start: reads the stored start count ("RunTimes", 1 when absent) and
  // stores it plus one while it is 4 or less, so the stored count stops at 5.
  static void onAppRun();

  static CRateButton* create(const std::string& buttonImage, const std::string& hintImage);
  bool init(const std::string& buttonImage, const std::string& hintImage);

  zubUISpriteEx* getRateBtn() const { return rateBtn; }
  // The blinking hint, or null when it is not shown.
  eng::Sprite* getBtnAniImg() const { return btnAniImg; }

  // Opens the rate dialog on the running scene, only while this button (and its parent) is visible.
  void onRateBtn();

  static inline int m_appRunTimes = 1;
  // Set once the rating was asked for in this run: no hint is shown after that.
  static inline bool m_isCallRate = false;

 private:
  zubUISpriteEx* rateBtn = nullptr;  // a child
  eng::Sprite* btnAniImg = nullptr;  // a child of the button, or null
};
