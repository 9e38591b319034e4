// A progress bar: a background image shown whole behind a bar image that fills by percentage from one
// side, set at once or animated over time.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Node.h"
#include "engine/render/ProgressTimer.h"

namespace eng {
class CallFunc;
}

enum eProgressDirection {
  PROGRESS_FROM_LEFT = 0,
  PROGRESS_FROM_RIGHT = 1,
  PROGRESS_FROM_TOP = 2,
  PROGRESS_FROM_BOTTOM = 3,
};

class zubUIProgressBar : public eng::Node {
 public:
  static zubUIProgressBar* create(const std::string& backgroundImage, const std::string& barImage);
  bool init(const std::string& backgroundImage, const std::string& barImage);

  void setDirection(eProgressDirection direction);
  eProgressDirection getDirection() const { return direction; }
  // 0..100 (clamped).
  void setPercentage(float percentage);
  float getPercentage() const;
  // Each stops the running animation first and runs callback (may be null) once the bar gets there.
  void animToVal(float duration, float to, eng::CallFunc* callback);
  void animFromValToVal(float duration, float from, float to, eng::CallFunc* callback);
  void setProgressColor(const eng::Color3B& color);
  void setProgressType(eng::ProgressTimer::Type type);

  eng::ProgressTimer* getBackground() const { return background; }
  eng::ProgressTimer* getBar() const { return bar; }

 private:
  eng::ProgressTimer* background = nullptr;  // children
  eng::ProgressTimer* bar = nullptr;
  eProgressDirection direction = PROGRESS_FROM_LEFT;
};
