/*
 * Reads the stored flag afresh on each call and turns it into the particle system's burst scale,
 * 0.5 or 1.
 */
#include "game/shell/MotionSetting.h"

#include "engine/core/SettingsStore.h"
#include "engine/fx/ParticleSystem.h"

namespace MotionSetting {

bool reduced() { return eng::SettingsStore::shared().getBool(kStoreKey, false); }

void setReduced(bool on) {
  eng::SettingsStore::shared().setBool(kStoreKey, on);
  apply();
}

void apply() { eng::ParticleSystem::setBurstScale(reduced() ? kBurstScale : 1); }

}  // namespace MotionSetting
