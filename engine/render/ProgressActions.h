// Actions that move a ProgressTimer's percentage over time; on any other node they do nothing.
#pragma once

#include "engine/core/Action.h"

namespace eng {

class ProgressFromTo : public ActionInterval {
 public:
  static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
  bool init(float duration, float fromPercentage, float toPercentage);
  ProgressFromTo* clone() const override;
  ProgressFromTo* reverse() const override;
  void update(float t) override;

 protected:
  float from_ = 0, to_ = 0;
};

// From the percentage the timer shows when the action starts.
class ProgressTo : public ProgressFromTo {
 public:
  static ProgressTo* create(float duration, float toPercentage);
  bool init(float duration, float toPercentage);
  ProgressTo* clone() const override;
  ProgressTo* reverse() const override { return nullptr; }
  void startWithTarget(Node* target) override;
};

}  // namespace eng
