// A jolt: the target jumps about its position by random offsets that grow with time, die away over the
// last tenth, and end exactly where it started. Draws from the C library's 48-bit generator.
#pragma once

#include "engine/core/Action.h"
#include "engine/core/Geometry.h"

class Shake : public eng::ActionInterval {
 public:
  // Strengths are the largest offsets along each axis, in canvas units. Null when the duration is unusable.
  static Shake* create(float duration, float strength);
  static Shake* createWithStrength(float duration, float strengthX, float strengthY);
  bool initWithDuration(float duration, float strengthX, float strengthY);

  Shake* clone() const override;
  void startWithTarget(eng::Node* target) override;
  void update(float t) override;
  // Puts the target back at its starting position, whether the shake ended or was removed.
  void stop() override;

  float getStrengthX() const { return strengthX; }
  float getStrengthY() const { return strengthY; }

 private:
  eng::Vec2 initialPosition;
  float strengthX = 0;
  float strengthY = 0;
  // As created: every run and every clone starts from these, whatever damping a run applied.
  float baseStrengthX = 0;
  float baseStrengthY = 0;
};
