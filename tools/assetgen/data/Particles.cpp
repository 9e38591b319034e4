// Bursts are one-shot (they finish within a second); trails run until the star that carries them is removed.
#include "data/Particles.h"

#include "art/Families.h"

#include <cmath>

namespace assetgen {

// Builds the particle effects in code and saves each one as a property list under effect/. Small
// builders start from the Emitter defaults and set what differs, emitters() gathers their results,
// particlePlist() turns one into a dictionary and writeParticles() saves them. The emission rate
// is derived, not stored. An endless emitter spreads its particles over the longest life, so 30
// particles living up to 0.4 + 0.1 s give 60 per second. A burst releases them all within its
// duration, so 8 in 0.08 s give 100 per second; the floor of 0.01 s keeps a zero duration from
// dividing by zero.
double Emitter::emissionRate() const {
  if (duration < 0) return maxParticles / (life + lifeVariance);
  return maxParticles / std::max(duration, 0.01);
}

namespace {

// Serves plain colours and variances alike, so a variance is written with the same four keys as a
// colour.
PlistValue colorValue(Color c) {
  return PlistDict{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}};
}

// Keeps the default duration of 0.05 s, so the two puffs come at 2 / 0.05 = 40 per second.
Emitter fog() {
  Emitter s;
  s.name = "particle_fog";
  s.texture = "fx_smoke.png";
  // A cleared line bursts on every square at once, and a six-line clear on 39: two small puffs a square read
  // as one cloud along the line, where eight large ones drew five screens of overlapping fog in one frame.
  s.maxParticles = 2;
  s.life = 0.55;
  s.lifeVariance = 0.15;
  s.speed = 40;
  s.speedVariance = 20;
  s.positionVarianceX = s.positionVarianceY = 18;
  s.startSize = 40;
  s.startSizeVariance = 7;
  s.endSize = 66;
  s.startSpinVariance = 180;
  s.endSpinVariance = 180;
  s.startColor = {0.92, 0.95, 1.0, 0.9};  // two puffs as bright as eight fainter overlapping ones
  // Same red, green and blue as the start, so a puff only fades and does not shift in hue.
  s.endColor = {0.92, 0.95, 1.0, 0};
  return s;
}

// `k` sets both the name and the block colour, so the number in the file name must stay the number
// blockColor() takes.
Emitter centerGlow(int k) {
  Emitter s;
  s.name = "particle_center_glow_" + std::to_string(k);
  s.texture = "fx_glow.png";
  s.maxParticles = 1;  // three at one spot, added, only made one flash brighter
  s.life = 0.32;
  s.lifeVariance = 0.05;
  // With no speed and no position variance the glow stays on its spot and just shrinks from 104 to
  // 32.
  s.speed = 0;
  s.startSize = 104;
  s.endSize = 32;
  s.startColor = withAlpha(lighten(blockColor(k), 0.6), 1.0);
  s.endColor = withAlpha(blockColor(k), 0);
  s.additive = true;
  return s;
}

// Throws shards upwards, between 90 - 70 = 20 and 90 + 70 = 160 degrees, and lets gravity bring
// them down. A shard going straight up at 260 turns after 260 / 900, about 0.29 s, well within its
// life of 0.7 s.
Emitter down(int k) {
  Emitter s;
  s.name = "particle_down_" + std::to_string(k);
  s.texture = "fx_shard.png";
  s.maxParticles = 8;
  s.life = 0.7;
  s.lifeVariance = 0.15;
  s.angle = 90;
  s.angleVariance = 70;
  s.speed = 260;
  s.speedVariance = 80;
  s.gravityY = -900;
  s.positionVarianceX = s.positionVarianceY = 24;
  // Start size, its variance and end size share one factor, so their proportions hold when the
  // scale changes.
  s.startSize = 13.2 * kShardFrameScale;
  s.startSizeVariance = 3.6 * kShardFrameScale;
  s.endSize = 6 * kShardFrameScale;
  s.startSpinVariance = 180;
  s.endSpin = 360;
  s.endSpinVariance = 180;
  s.startColor = lighten(blockColor(k), 0.15);
  // The alpha variance is zero: shards differ slightly in colour but not in opacity.
  s.startColorVariance = {0.05, 0.05, 0.05, 0};
  s.endColor = withAlpha(darken(blockColor(k), 0.2), 0);
  return s;
}

Emitter bombFire() {
  Emitter fire;
  fire.name = "particle_bomb_1";
  fire.texture = "fx_glow.png";
  fire.duration = 0.08;
  fire.maxParticles = 8;
  fire.life = 0.5;
  fire.lifeVariance = 0.15;
  // Slower than the many particles it replaced, so that the few stay close and add up to as bright a core.
  fire.speed = 90;
  fire.speedVariance = 30;
  // Negative values pull towards the centre: a glow starting at 90 is down to 90 - 150 * 0.5 = 15
  // after half a second.
  fire.radialAccel = -150;
  fire.startSize = 64;
  fire.startSizeVariance = 14;
  fire.endSize = 20;
  fire.startColor = {1.0, 0.85, 0.35, 1};
  fire.endColor = {1.0, 0.25, 0.05, 0};
  fire.additive = true;
  return fire;
}

// Not additive, unlike the fire and the sparks: added to the picture, these dark greys would
// brighten it instead of covering it.
Emitter bombSmoke() {
  Emitter smoke;
  smoke.name = "particle_bomb_2";
  smoke.texture = "fx_smoke.png";
  smoke.duration = 0.1;
  smoke.maxParticles = 5;
  smoke.life = 0.75;
  smoke.lifeVariance = 0.15;
  smoke.speed = 120;
  smoke.speedVariance = 40;
  smoke.startSize = 44;
  smoke.endSize = 88;
  smoke.startSpinVariance = 180;
  smoke.endSpinVariance = 90;
  smoke.startColor = {0.3, 0.28, 0.35, 0.75};
  smoke.endColor = {0.2, 0.2, 0.25, 0};
  return smoke;
}

Emitter bombSparks() {
  Emitter sparks;
  sparks.name = "particle_bomb_3";
  sparks.texture = "fx_sparkle.png";
  sparks.maxParticles = 16;
  sparks.life = 0.5;
  sparks.lifeVariance = 0.2;
  sparks.speed = 380;
  sparks.speedVariance = 120;
  sparks.gravityY = -400;
  sparks.startSize = 16;
  sparks.startSizeVariance = 4;
  sparks.endSize = 4;
  sparks.startColor = {1.0, 0.97, 0.7, 1};
  sparks.endColor = {1.0, 0.55, 0.1, 0};
  sparks.additive = true;
  return sparks;
}

std::vector<Emitter> bombs() { return {bombFire(), bombSmoke(), bombSparks()}; }

// `followEmitter` stays false for both, so particles remain where they were born and the moving
// star leaves them behind as a trail.
std::vector<Emitter> starTrails() {
  Emitter sparkle;
  sparkle.name = "particle_collect_star1";
  sparkle.texture = "fx_sparkle.png";
  // Any negative duration selects the endless branch of emissionRate().
  sparkle.duration = -1;
  sparkle.maxParticles = 30;
  sparkle.life = 0.4;
  sparkle.lifeVariance = 0.1;
  sparkle.speed = 20;
  sparkle.speedVariance = 10;
  sparkle.positionVarianceX = sparkle.positionVarianceY = 6;
  sparkle.startSize = 30;
  sparkle.startSizeVariance = 8;
  sparkle.endSize = 6;
  sparkle.startSpinVariance = 180;
  sparkle.endSpin = 180;
  sparkle.startColor = {1.0, 0.92, 0.5, 1};
  sparkle.endColor = {1.0, 0.7, 0.2, 0};
  sparkle.additive = true;
  Emitter glow;
  glow.name = "particle_collect_star2";
  glow.texture = "fx_glow.png";
  glow.duration = -1;
  glow.maxParticles = 14;
  glow.life = 0.3;
  glow.speed = 0;
  glow.startSize = 56;
  glow.endSize = 20;
  glow.startColor = {1.0, 0.95, 0.75, 0.7};
  glow.endColor = {1.0, 0.8, 0.4, 0};
  glow.additive = true;
  return {sparkle, glow};
}

Emitter fireworkGold() {
  Emitter gold;
  gold.name = "particle_newBest1";
  gold.texture = "fx_sparkle.png";
  gold.duration = 0.1;
  gold.maxParticles = 60;
  gold.life = 1.0;
  gold.lifeVariance = 0.3;
  gold.speed = 320;
  gold.speedVariance = 100;
  gold.gravityY = -250;
  gold.startSize = 22;
  gold.startSizeVariance = 6;
  gold.endSize = 4;
  gold.startColor = {1.0, 0.9, 0.45, 1};
  gold.endColor = {1.0, 0.5, 0.1, 0};
  gold.additive = true;
  return gold;
}

// The angle keeps its default of 90 and varies by 60, so pieces fly up between 30 and 150 degrees.
Emitter fireworkConfetti() {
  Emitter confetti;
  confetti.name = "particle_newBest2";
  confetti.texture = "fx_shard.png";
  confetti.duration = 0.15;
  confetti.maxParticles = 50;
  confetti.life = 1.4;
  confetti.lifeVariance = 0.3;
  confetti.angleVariance = 60;
  confetti.speed = 420;
  confetti.speedVariance = 120;
  confetti.gravityY = -500;
  confetti.positionVarianceX = 40;
  confetti.startSize = 10.8 * kShardFrameScale;
  confetti.startSizeVariance = 3.6 * kShardFrameScale;
  confetti.endSize = 8.4 * kShardFrameScale;
  confetti.startSpinVariance = 180;
  confetti.endSpin = 540;
  confetti.endSpinVariance = 360;
  // A base of 0.6 with a variance of 0.4 spans 0.2 to 1.0 in each channel, which gives mixed
  // colours from a single emitter.
  confetti.startColor = {0.6, 0.6, 0.6, 1};
  confetti.startColorVariance = {0.4, 0.4, 0.4, 0};
  confetti.endColor = {0.6, 0.6, 0.6, 0};
  confetti.endColorVariance = {0.4, 0.4, 0.4, 0};
  return confetti;
}

Emitter fireworkRing() {
  Emitter ring;
  ring.name = "particle_newBest3";
  ring.texture = "fx_dot.png";
  ring.duration = 0.05;
  ring.maxParticles = 24;
  ring.life = 0.7;
  ring.lifeVariance = 0.1;
  ring.speed = 200;
  // A small spread, 180 to 220, keeps the dots at nearly the same distance, so they read as a
  // ring.
  ring.speedVariance = 20;
  ring.radialAccel = -120;
  ring.tangentialAccel = 80;
  ring.startSize = 40;
  ring.endSize = 10;
  ring.startColor = {0.7, 0.95, 1.0, 1};
  ring.endColor = {0.3, 0.6, 1.0, 0};
  ring.additive = true;
  return ring;
}

std::vector<Emitter> fireworks() { return {fireworkGold(), fireworkConfetti(), fireworkRing()}; }

}  // namespace

// Yields 1 + 7 * 2 + 3 + 2 + 3 = 23 emitters. Names must be unique, because each becomes a file
// name and a repeated one would be written to the same path.
std::vector<Emitter> emitters() {
  std::vector<Emitter> list{fog()};
  for (int k = 1; k <= 7; ++k) {
    list.push_back(centerGlow(k));
    list.push_back(down(k));
  }
  // The list holds function pointers, so a new group needs the same signature. The vector a call
  // returns lives until its inner loop ends, so its elements can be moved out.
  for (auto* group : {bombs, starTrails, fireworks})
    for (Emitter& s : group()) list.push_back(std::move(s));
  return list;
}

// Pairs are kept in the order given here, which keeps the output stable. The C++ type picks the
// stored type: `maxParticles` becomes an integer, the doubles become reals and `additive` a
// boolean.
PlistValue particlePlist(const Emitter& s) {
  return PlistDict{
      {"version", 1},
      {"texture", s.texture},
      {"duration", s.duration},
      {"maxParticles", s.maxParticles},
      {"emissionRate", s.emissionRate()},
      {"life", s.life},
      {"lifeVariance", s.lifeVariance},
      {"angle", s.angle},
      {"angleVariance", s.angleVariance},
      {"speed", s.speed},
      {"speedVariance", s.speedVariance},
      {"gravityX", s.gravityX},
      {"gravityY", s.gravityY},
      {"radialAccel", s.radialAccel},
      {"radialAccelVariance", s.radialAccelVariance},
      {"tangentialAccel", s.tangentialAccel},
      {"tangentialAccelVariance", s.tangentialAccelVariance},
      {"positionVarianceX", s.positionVarianceX},
      {"positionVarianceY", s.positionVarianceY},
      {"startSize", s.startSize},
      {"startSizeVariance", s.startSizeVariance},
      {"endSize", s.endSize},
      {"endSizeVariance", s.endSizeVariance},
      {"startSpin", s.startSpin},
      {"startSpinVariance", s.startSpinVariance},
      {"endSpin", s.endSpin},
      {"endSpinVariance", s.endSpinVariance},
      {"startColor", colorValue(s.startColor)},
      {"startColorVariance", colorValue(s.startColorVariance)},
      {"endColor", colorValue(s.endColor)},
      {"endColorVariance", colorValue(s.endColorVariance)},
      {"additive", s.additive},
      {"positionType", s.followEmitter ? "relative" : "free"},
  };
}

bool writeParticles(Output& out) {
  bool ok = true;
  // The write stands left of `&& ok`, so it still runs after an earlier failure; the other way
  // round, the first failure would skip all later files.
  for (const Emitter& s : emitters())
    ok = out.writeText("effect/" + s.name + ".plist", writePlist(particlePlist(s))) && ok;
  return ok;
}

}  // namespace assetgen
