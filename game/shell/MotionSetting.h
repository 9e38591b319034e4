// Reduced motion, the player's setting: no screen shake and shorter particle bursts. The rules and the
// timings of play stay as they are. Main thread only.
#pragma once

namespace MotionSetting {

constexpr const char* kStoreKey = "reducedMotion";
constexpr float kBurstScale = 0.5f;

bool reduced();
// Stores the choice and applies it to the bursts made from now on.
void setReduced(bool on);
// At start-up: the stored choice applied.
void apply();

}  // namespace MotionSetting
