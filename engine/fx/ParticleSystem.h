// A particle emitter read from a description file (property list, see docs/formats.md). It simulates on the
// virtual clock, so headless runs see the same lifetimes; drawing goes through the renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Renderer.h"
#include "engine/core/Sprite.h"

namespace eng {

class SpriteFrame;
class Texture2D;

class ParticleSystem : public Node {
 public:
  // Null (and one log line) when the file is missing or malformed.
  static ParticleSystem* create(const std::string& descriptionFile);
  // The same as create() (autoreleased, no parent, every property as a new one has it, the same particles),
  // made from a pooled emitter that has finished and left the tree when there is one: bursts made by the
  // dozen every move then cost no allocation. Only for emitters the caller leaves to remove themselves
  // (auto-remove on finish) and does not keep.
  static ParticleSystem* createPooled(std::string_view descriptionFile);
  // Makes the pool hold at least `count` emitters, each able to take any preloaded description without
  // growing; call after the preloads.
  static void preparePool(size_t count);
  bool init(const std::string& descriptionFile);
  ParticleSystem();
  ~ParticleSystem() override;

  const std::string& getDescriptionFile() const { return file_; }
  // On by default: a finished emitter (duration elapsed, no particle left) removes itself from its parent.
  void setAutoRemoveOnFinish(bool autoRemove) { autoRemove_ = autoRemove; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }
  bool isActive() const { return active_; }
  // Stops emitting; live particles play out.
  void stopSystem();
  // Starts over: no particles, the duration counted from now.
  void resetSystem();
  float getDuration() const { return duration_; }  // -1 = emits forever
  void setDuration(float seconds) { duration_ = seconds; }
  size_t getParticleCount() const { return particles_.size(); }
  // The longest a particle can live (life + its variance): a burst is over duration + this after it starts.
  float getMaxParticleLife() const;
  int getTotalParticles() const;
  // Particles draw from this emitter's own generator, never the game's shared one; seeding makes a run repeat.
  void setRandomSeed(uint32_t seed) { random_.seed(seed); }
  const BlendFunc& getBlendFunc() const { return blend_; }
  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
  // The description's texture: a frame of the frame cache, else an image. Without a texture key particles
  // are flat squares; with one that cannot be found they are not drawn.
  SpriteFrame* getSpriteFrame() const { return frame_.get(); }
  Texture2D* getTexture() const { return texture_.get(); }

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void draw(Renderer& renderer, const AffineTransform& transform) override;
  // Bursts side by side at one z-order are drawn grouped by blend mode (normal under additive light) and
  // texture, so a dozen bursts cost two batches rather than two dozen.
  uint64_t getBatchKey() const override;

  // Descriptions are read and parsed once per name and kept for the run: assets do not change while the
  // game runs, and an emitter made in a busy frame should not cost a file lookup. Preloading reads one ahead
  // of its first burst (false when it cannot be read) and gets the renderer ready for its texture and blend;
  // clearing forgets them all (for files rewritten).
  static bool preload(std::string_view file);
  static void clearDescriptionCache();
  // Reduced motion: emitters made from now on burst for this share (0 to 1] of their duration and their
  // particles live as much shorter. 1 is the description's own.
  static void setBurstScale(float scale);
  static float getBurstScale();

  struct Particle {
    Vec2 position, velocity;
    float life = 0, age = 0;
    float size = 0, sizeDelta = 0;
    float rotation = 0, rotationDelta = 0;
    Color4F color, colorDelta;
    float radialAccel = 0, tangentialAccel = 0;
    Vec2 origin;  // free particles: the emitter's world position when this one was born
  };
  const std::vector<Particle>& getParticles() const { return particles_; }

 private:
  struct Description;
  // Everything init() sets beyond the node, also for a pooled emitter taken again.
  bool setUp(std::string_view descriptionFile);
  void emit(int count);
  void initParticle(Particle& particle, const AffineTransform& world);
  void advance(Particle& particle, float dt) const;
  void finish();
  const Texture2D* drawnTexture() const;
  DrawState drawState() const;
  float variance(float value, float spread);
  struct DescriptionCache;
  static DescriptionCache& descriptionCache();
  static std::shared_ptr<const Description> loadDescription(std::string_view file);
  std::string file_;
  std::shared_ptr<const Description> description_;
  std::vector<Particle> particles_;
  float duration_ = 0, elapsed_ = 0, emitCarry_ = 0;
  float lifeScale_ = 1;  // the burst scale when it was made
  bool active_ = true;
  bool autoRemove_ = true;
  bool missingTexture_ = false;
  BlendFunc blend_;
  RefPtr<SpriteFrame> frame_;
  RefPtr<Texture2D> texture_;
  std::mt19937 random_;
};

}  // namespace eng
