// Particle emitter descriptions (effect/*.plist): removal bursts per block colour, bomb bursts, star trails, fireworks.
#pragma once

#include "art/Draw.h"
#include "core/Output.h"
#include "core/Plist.h"

#include <string>
#include <vector>

namespace assetgen {

struct Emitter {
  std::string name;          // effect/<name>.plist
  std::string texture;       // frame name in one of the sheets
  double duration = 0.05;    // seconds of emission; -1 emits until the emitter is removed
  int maxParticles = 10;
  double life = 0.5, lifeVariance = 0;
  double angle = 90, angleVariance = 180;  // degrees, counter-clockwise from +x
  double speed = 100, speedVariance = 0;
  double gravityX = 0, gravityY = 0;
  double radialAccel = 0, radialAccelVariance = 0, tangentialAccel = 0, tangentialAccelVariance = 0;
  double positionVarianceX = 0, positionVarianceY = 0;
  double startSize = 32, startSizeVariance = 0, endSize = 16, endSizeVariance = 0;
  double startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
  Color startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0}, endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};
  bool additive = false;
  bool followEmitter = false;  // particles move with the emitter (else they stay where they were born)

  double emissionRate() const;  // particles per second
};

std::vector<Emitter> emitters();
PlistValue particlePlist(const Emitter& emitter);
bool writeParticles(Output& out);

}  // namespace assetgen
