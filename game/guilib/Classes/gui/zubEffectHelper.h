// The toolkit's animation and effect helpers: frame animations, the white screen flash, particles, angles
// and the local time.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace eng {
class Animate;
class CallFunc;
class Node;
class ParticleSystem;
}  // namespace eng

// Shows the named frames (each through zub_GetSpriteFrame) one after another, `delay` seconds each, and
// stays on the last. `flag` is accepted for older callers and has no effect. Null for an empty list.
eng::Animate* zub_CreateAni(const std::vector<std::string>& frameNames, float delay, bool flag);
// Older forms that build no animation: they always give null.
eng::Animate* zub_CreateAni(const std::string& name, int count, float delay, bool flag);
eng::Animate* zub_CreateAni(const std::string& name, int first, int last, float delay, bool flag);

// The animation cached under baseName; on first use it is built from the sheet (registered with the given
// page image) as the frames "<baseName><i>.png" for first <= i < last, up to the first one missing, and
// cached. Null when the sheet yields none of them.
eng::Animate* zub_CreateAniFromPlist(const std::string& sheet, const std::string& texture, const std::string& baseName,
                                     int first, int last, float delay);
eng::Animate* zub_CreateAniFromPlist(const std::string& sheet, const std::string& texture, const std::string& baseName,
                                     float delay);

// Flashes the running scene white and fades it out by `step` opacity a frame; the callback (retained until
// then; a newer flash replaces it) runs as the flash ends. Nothing happens without a running scene.
void zub_DoFlash(int step, eng::CallFunc* callback);
// The emitter of that file at point and scale, added to parent at z-order 10000. Null without a parent or
// when the file does not load.
eng::ParticleSystem* add_particle(const std::string& file, eng::Node* parent, const eng::Vec2& point, float scale);
// The angle of the line from a to b in degrees, between -90 and 90 (0 when a and b are the same point).
float zub_GetPointAngle(const eng::Vec2& a, const eng::Vec2& b);
// The local calendar time now.
std::tm zub_GetTimeInfo();
