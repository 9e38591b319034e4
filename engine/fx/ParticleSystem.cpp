// Particle emitters: the description file (the asset generator's property list, docs/formats.md), emission
// on the virtual clock, and drawing as textured quads. Keys left out take the defaults below.
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <map>
#include <set>

#include "engine/core/Director.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Plist.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Renderer.h"
#include "engine/core/ReusePool.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

namespace eng {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;
constexpr int kMaxParticlesCap = 10000;  // a broken file must not allocate without bound

// Each channel falls back on its own, so a map holding only "r" keeps the other three from
// `fallback`. Values are not clamped here; initParticle() clamps after the variance is added.
Color4F readColor(const Value& value, const Color4F& fallback) {
  if (value.type() != Value::Type::Map) return fallback;
  auto channel = [&](const char* key, float otherwise) {
    const Value& v = value.get(key);
    const float f = v.isNull() ? otherwise : v.asFloat();
    return std::isfinite(f) ? f : otherwise;
  };
  return {channel("r", fallback.r), channel("g", fallback.g), channel("b", fallback.b), channel("a", fallback.a)};
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// One parsed file, shared read-only by the emitters that use it. Negative values are markers:
// duration < 0 emits until stopped, emissionRate < 0 derives the rate from maxParticles and life,
// endSize < 0 keeps the start size. Angles and spins are in degrees, and the default angle of 90
// points up.
struct ParticleSystem::Description {
  float duration = -1;
  int maxParticles = 100;
  float emissionRate = -1;
  float life = 1, lifeVariance = 0;
  float angle = 90, angleVariance = 0;
  float speed = 0, speedVariance = 0;
  Vec2 gravity;
  float radialAccel = 0, radialAccelVariance = 0;
  float tangentialAccel = 0, tangentialAccelVariance = 0;
  Vec2 sourceVariance;
  float startSize = 16, startSizeVariance = 0, endSize = -1, endSizeVariance = 0;
  float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
  Color4F startColor, startColorVariance{0, 0, 0, 0}, endColor, endColorVariance{0, 0, 0, 0};
  bool additive = false;
  // Free particles stay where they were emitted when the emitter moves; the others move with it.
  bool free = true;
  std::string texture;  // a frame name, else an image file

  bool read(const Value& root);
};

// Fails only when the root is not a map. A missing key or a non-finite number takes the fallback,
// but a present value of the wrong kind goes through asFloat() and may read as 0 instead of the
// default.
bool ParticleSystem::Description::read(const Value& root) {
  if (root.type() != Value::Type::Map) return false;
  auto num = [&](const char* key, float fallback) {
    const Value& v = root.get(key);
    float f = v.isNull() ? fallback : v.asFloat();
    return std::isfinite(f) ? f : fallback;
  };
  duration = num("duration", duration);
  // Clamped while still a float, because converting an out-of-range float to int is undefined: 1e9
  // becomes 10000 and -5 becomes 0.
  maxParticles = int(std::clamp(num("maxParticles", float(maxParticles)), 0.0f, float(kMaxParticlesCap)));
  emissionRate = num("emissionRate", emissionRate);
  life = std::max(0.0f, num("life", life));
  lifeVariance = std::max(0.0f, num("lifeVariance", lifeVariance));
  angle = num("angle", angle);
  angleVariance = num("angleVariance", angleVariance);
  speed = num("speed", speed);
  speedVariance = num("speedVariance", speedVariance);
  gravity = Vec2(num("gravityX", 0), num("gravityY", 0));
  radialAccel = num("radialAccel", 0);
  radialAccelVariance = num("radialAccelVariance", 0);
  tangentialAccel = num("tangentialAccel", 0);
  tangentialAccelVariance = num("tangentialAccelVariance", 0);
  sourceVariance = Vec2(num("positionVarianceX", 0), num("positionVarianceY", 0));
  startSize = std::max(0.0f, num("startSize", startSize));
  startSizeVariance = num("startSizeVariance", 0);
  endSize = num("endSize", -1);
  endSizeVariance = num("endSizeVariance", 0);
  startSpin = num("startSpin", 0);
  startSpinVariance = num("startSpinVariance", 0);
  endSpin = num("endSpin", 0);
  endSpinVariance = num("endSpinVariance", 0);
  startColor = readColor(root.get("startColor"), startColor);
  startColorVariance = readColor(root.get("startColorVariance"), startColorVariance);
  endColor = readColor(root.get("endColor"), endColor);
  endColorVariance = readColor(root.get("endColorVariance"), endColorVariance);
  additive = root.get("additive").asBool();
  // Just the exact text "relative" ties particles to the emitter; a missing key reads as "" and
  // leaves them free.
  free = root.get("positionType").asString() != "relative";
  texture = root.get("texture").asString();
  return true;
}

namespace {
float burstScale = 1;
}  // namespace

// Accepts scales above 0 up to 1; anything else, NaN included, resets to 1. setUp() copies the
// scale into the emitter, so a change affects emitters set up afterwards and not those already
// running.
void ParticleSystem::setBurstScale(float scale) { burstScale = scale > 0 && scale <= 1 ? scale : 1; }
float ParticleSystem::getBurstScale() { return burstScale; }

ParticleSystem* ParticleSystem::create(const std::string& descriptionFile) {
  return createAutoreleased<ParticleSystem>(descriptionFile);
}

namespace {
constexpr uint32_t kSeed = 0x5eed1234u;  // every emitter of a file draws the same particles
}  // namespace

ParticleSystem::ParticleSystem() : random_(kSeed) {}

ParticleSystem::~ParticleSystem() = default;

// Parsed descriptions by the name they were asked for.
struct ParticleSystem::DescriptionCache {
  std::map<std::string, std::shared_ptr<const Description>, std::less<>> entries;
};

ParticleSystem::DescriptionCache& ParticleSystem::descriptionCache() {
  static DescriptionCache cache;
  return cache;
}

void ParticleSystem::clearDescriptionCache() { descriptionCache().entries.clear(); }

// Parses the file into the cache, then builds a throwaway emitter so that drawState() gives the
// renderer the same texture and blend that draw() will pass later.
bool ParticleSystem::preload(std::string_view file) {
  if (!loadDescription(file)) return false;
  // One made now tells the renderer what the bursts will draw with.
  if (ParticleSystem* probe = create(std::string(file))) Director::shared().getRenderer().prepareDrawState(probe->drawState());
  return true;
}

// The transparent comparator lets a cached name be found from the view without building a string.
// A failed read is not cached, so the next request tries the file again. Callers share ownership,
// so clearing the cache leaves running emitters their description.
std::shared_ptr<const ParticleSystem::Description> ParticleSystem::loadDescription(std::string_view file) {
  auto& cache = descriptionCache().entries;
  if (auto found = cache.find(file); found != cache.end()) return found->second;
  const std::string name(file);
  std::optional<Value> root = plist::readFile(name);
  auto description = std::make_shared<Description>();
  if (!root || !description->read(*root)) return nullptr;
  cache[name] = description;
  return description;
}

bool ParticleSystem::init(const std::string& descriptionFile) {
  if (!Node::init()) return false;
  return setUp(descriptionFile);
}

// One scratch buffer for every emitter: drawing is main-thread only and the renderer copies what it gets.
std::vector<Vertex2D>& ParticleSystem::drawScratch() {
  static std::vector<Vertex2D> vertices;
  return vertices;
}

// --- the pool -------------------------------------------------------------------------------------------

namespace {

// Never destroyed: emitters outliving the program's end would reach a director that is already gone.
ReusePool<ParticleSystem>& pooledSystems() {
  static auto* systems = new ReusePool<ParticleSystem>();
  return *systems;
}

}  // namespace

// A reused emitter has been through Node::init() already, in init() or in preparePool(), so
// setUp() alone makes it ready. Null when the description cannot be read.
ParticleSystem* ParticleSystem::createPooled(std::string_view descriptionFile) {
  if (ParticleSystem* system = pooledSystems().takeFree()) return system->setUp(descriptionFile) ? system : nullptr;
  return pooledSystems().keep(create(std::string(descriptionFile)));
}

// Grows the pool to `count` emitters and reserves their buffers for the largest description in the
// cache, so that bursts need not allocate them later. Call it after the preloads: descriptions
// read afterwards are not counted here, and with an empty cache nothing is reserved for particles.
void ParticleSystem::preparePool(size_t count) {
  size_t largest = 0, longestName = 0;
  for (const auto& [file, description] : descriptionCache().entries) {
    largest = std::max(largest, size_t(std::max(0, description->maxParticles)));
    longestName = std::max(longestName, file.size());
  }
  ReusePool<ParticleSystem>& systems = pooledSystems();
  while (systems.size() < count) {
    auto* system = new (std::nothrow) ParticleSystem();
    if (!system || !system->Node::init()) {
      delete system;
      return;
    }
    systems.keep(system);
    system->release();  // the pool's reference is the only one
  }
  systems.forEach([&](ParticleSystem& system) {
    system.particles_.reserve(largest);
    system.file_.reserve(longestName);
  });
  // Four vertices per particle: a largest emitter of 300 particles reserves 1200.
  drawScratch().reserve(4 * largest);  // the fullest emitter's quads
  // Every pooled emitter updates each frame while it runs.
  Director::shared().getScheduler().reserveUpdates(count);
}

// Shared by init() and createPooled(), so it must reset whatever a previous run left behind:
// particles, clock, flags, texture and random state. A per-run field added to the class needs its
// reset here too.
bool ParticleSystem::setUp(std::string_view descriptionFile) {
  file_.assign(descriptionFile);
  particles_.clear();
  elapsed_ = emitCarry_ = 0;
  active_ = true;
  autoRemove_ = true;
  missingTexture_ = false;
  frame_.reset();
  texture_.reset();
  // Reseeding makes a reused emitter draw the same sequence as a new one. resetSystem() does not
  // reseed, so a replay through it continues the sequence.
  random_.seed(kSeed);
  std::shared_ptr<const Description> description = loadDescription(descriptionFile);
  if (!description) {
    log("ParticleSystem: cannot read particle description '%s'", file_.c_str());
    description_.reset();
    return false;
  }
  description_ = description;
  // Only a positive duration is scaled: at a burst scale of 0.5, 2 s becomes 1 s, while a negative
  // one keeps its meaning of endless.
  duration_ = description->duration > 0 ? description->duration * burstScale : description->duration;
  lifeScale_ = burstScale;
  // Colours are premultiplied, so adding light is ONE, ONE.
  blend_ = description->additive ? BlendFunc{1, 1} : BlendFunc::alphaPremultiplied();
  if (!description->texture.empty()) {
    // A sprite-sheet frame wins over an image file of the same name; the file is tried only when a
    // loader is installed. A description that names no texture is not counted as missing and is
    // drawn untextured.
    frame_.reset(SpriteFrameCache::shared().getSpriteFrameByName(description->texture));
    if (!frame_ && TextureCache::shared().hasLoader())
      texture_.reset(TextureCache::shared().addImage(description->texture));
    missingTexture_ = !frame_ && !texture_;
    // Once per texture: bursts are made by the dozen, and one line says it all.
    static std::set<std::string> reported;
    // The insert is reached only for a missing texture and succeeds only the first time for each
    // name, which limits the log to one line.
    if (missingTexture_ && reported.insert(description->texture).second)
      log("ParticleSystem: texture '%s' of '%s' is not loaded; its particles are not drawn",
          description->texture.c_str(), file_.c_str());
  }
  cascadeOpacity_ = true;
  cascadeColor_ = true;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  particles_.reserve(size_t(description->maxParticles));
  return true;
}

float ParticleSystem::getMaxParticleLife() const {
  return description_ ? (description_->life + description_->lifeVariance) * lifeScale_ : 0;
}

// The limit on live particles, not the number alive now.
int ParticleSystem::getTotalParticles() const { return description_ ? description_->maxParticles : 0; }

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void ParticleSystem::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

// Ends emission only. Live particles play out, and the update that finds none left calls finish().
void ParticleSystem::stopSystem() {
  active_ = false;
  emitCarry_ = 0;
}

void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCarry_ = 0;
  particles_.clear();
  // Outside a running scene nothing is scheduled here; onEnter() does it when the node enters one.
  if (running_) scheduleUpdate();  // a finished emitter had stopped its updates
}

// Uniform in value ± spread. A zero spread takes no number from the generator, so giving a field a
// variance shifts the draws of every field after it.
float ParticleSystem::variance(float value, float spread) {
  if (spread == 0) return value;
  std::uniform_real_distribution<float> minusOneToOne(-1.0f, 1.0f);
  return value + spread * minusOneToOne(random_);
}

void ParticleSystem::initParticle(Particle& p, const AffineTransform& world) {
  const Description& d = *description_;
  // Scaled after the draw, so the burst scale shortens lives without changing the random sequence.
  p.life = std::max(0.0f, variance(d.life, d.lifeVariance)) * lifeScale_;
  p.age = 0;
  p.position = Vec2(variance(0, d.sourceVariance.x), variance(0, d.sourceVariance.y));
  float direction = variance(d.angle, d.angleVariance) * kDegrees;
  float speed = variance(d.speed, d.speedVariance);
  p.velocity = Vec2(std::cos(direction) * speed, std::sin(direction) * speed);
  p.radialAccel = variance(d.radialAccel, d.radialAccelVariance);
  p.tangentialAccel = variance(d.tangentialAccel, d.tangentialAccelVariance);
  // Stands in for a zero life to keep the per-second deltas below finite; such a particle is
  // erased in the update that emits it.
  float life = p.life > 0 ? p.life : 1;
  p.size = std::max(0.0f, variance(d.startSize, d.startSizeVariance));
  float endSize = d.endSize < 0 ? p.size : std::max(0.0f, variance(d.endSize, d.endSizeVariance));
  // Change per second, so the end value is reached as life runs out: from 16 to 4 over 2 s is -6
  // per second. Rotation and colour work the same way.
  p.sizeDelta = (endSize - p.size) / life;
  p.rotation = variance(d.startSpin, d.startSpinVariance);
  p.rotationDelta = (variance(d.endSpin, d.endSpinVariance) - p.rotation) / life;
  Color4F start{clamp01(variance(d.startColor.r, d.startColorVariance.r)),
                clamp01(variance(d.startColor.g, d.startColorVariance.g)),
                clamp01(variance(d.startColor.b, d.startColorVariance.b)),
                clamp01(variance(d.startColor.a, d.startColorVariance.a))};
  Color4F end{clamp01(variance(d.endColor.r, d.endColorVariance.r)),
              clamp01(variance(d.endColor.g, d.endColorVariance.g)),
              clamp01(variance(d.endColor.b, d.endColorVariance.b)),
              clamp01(variance(d.endColor.a, d.endColorVariance.a))};
  p.color = start;
  p.colorDelta = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                  (end.a - start.a) / life};
  // The emitter's anchor in world space at birth. draw() uses it for free particles; position
  // stays an offset from it.
  p.origin = world.apply(getAnchorPointInPoints());
}

// Particles beyond maxParticles are dropped, not postponed: update() has already taken the whole
// count off the carry. One world transform serves the batch, so its particles share an origin.
void ParticleSystem::emit(int count) {
  if (count <= 0 || !description_) return;
  AffineTransform world = getNodeToWorldTransform();
  for (int i = 0; i < count && int(particles_.size()) < description_->maxParticles; ++i) {
    particles_.emplace_back();
    initParticle(particles_.back(), world);
  }
}

void ParticleSystem::advance(Particle& p, float dt) const {
  Vec2 radial;
  float distance = p.position.length();
  // A particle exactly on the emission point has no outward direction, so radial stays zero and
  // both radial and tangential pull vanish instead of dividing by zero.
  if (distance > 0) radial = p.position / distance;
  // The outward direction turned 90 degrees counterclockwise: (1, 0) becomes (0, 1).
  Vec2 tangential(-radial.y, radial.x);
  Vec2 accel = description_->gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
  // Velocity changes before position, so the acceleration already acts on this step's movement.
  // Swapping the two lines would alter every path.
  p.velocity += accel * dt;
  p.position += p.velocity * dt;
  p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
  p.rotation += p.rotationDelta * dt;
  p.color = {clamp01(p.color.r + p.colorDelta.r * dt), clamp01(p.color.g + p.colorDelta.g * dt),
             clamp01(p.color.b + p.colorDelta.b * dt), clamp01(p.color.a + p.colorDelta.a * dt)};
}

void ParticleSystem::update(float dt) {
  if (!description_ || dt < 0) return;
  if (active_) {
    // Emission first, over the part of this frame that lies inside the duration.
    float emitTime = dt;
    // With a duration of 1 s, 0.95 s elapsed and dt of 0.1, only 0.05 s emits. A negative duration
    // skips the limit.
    if (duration_ >= 0) emitTime = std::clamp(duration_ - elapsed_, 0.0f, dt);
    float rate = description_->emissionRate >= 0
                     ? description_->emissionRate
                     : (description_->life > 0 ? float(description_->maxParticles) / description_->life : 0);
    // An infinite rate over no time is no particle; more than a full emitter's worth in one frame is a
    // full emitter, and keeps the count within an int.
    const float due = rate * emitTime;
    emitCarry_ = std::min(emitCarry_ + (due > 0 ? due : 0.0f), float(description_->maxParticles) + 1);
    // The fraction is carried to the next frame, so the rate holds at any frame length: 100 per
    // second at 60 Hz gives 1.67, emits 1 and keeps 0.67; the next frame reaches 2.33 and emits 2.
    int count = int(emitCarry_);
    emitCarry_ -= float(count);
    emit(count);
    elapsed_ += dt;
    if (duration_ >= 0 && elapsed_ >= duration_) stopSystem();
  }
  // Includes the particles emitted just above, which age and move by the full dt in their first
  // frame.
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age < p.life) advance(p, dt);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  // Tested after the erase, so the emitter finishes in the same update in which its last particle
  // dies.
  if (!active_ && particles_.empty()) finish();
}

// With autoRemove_ off the node stays in the tree, idle, until resetSystem() schedules it again.
void ParticleSystem::finish() {
  unscheduleUpdate();
  if (!autoRemove_ || !parent_) return;
  // Kept alive until the frame ends: the scheduler is still inside this node's update.
  retain();
  autorelease();
  removeFromParentAndCleanup(true);
}

namespace {

// Texture coordinates of a frame's four corners (bottom-left, bottom-right, top-left, top-right).
void frameTexCoords(const SpriteFrame* frame, const Texture2D* texture, Vec2 (&uv)[4]) {
  const Texture2D* page = frame ? frame->getTexture() : texture;
  // Falls back to 1 when there is no page or its size is 0, which avoids a division by zero;
  // without a frame the coordinates then span 0 to 1.
  float w = page && page->getPixelsWide() > 0 ? float(page->getPixelsWide()) : 1;
  float h = page && page->getPixelsHigh() > 0 ? float(page->getPixelsHigh()) : 1;
  Rect r = frame ? frame->getRect() : Rect(0, 0, w, h);
  float left = r.origin.x / w, top = r.origin.y / h;
  if (frame && frame->isRotated()) {
    // Stored turned 90 degrees clockwise: the stored box is height wide and width high.
    float right = (r.origin.x + r.size.height) / w, bottom = (r.origin.y + r.size.width) / h;
    uv[0] = Vec2(left, top);
    uv[1] = Vec2(left, bottom);
    uv[2] = Vec2(right, top);
    uv[3] = Vec2(right, bottom);
    return;
  }
  float right = (r.origin.x + r.size.width) / w, bottom = (r.origin.y + r.size.height) / h;
  uv[0] = Vec2(left, bottom);
  uv[1] = Vec2(right, bottom);
  uv[2] = Vec2(left, top);
  uv[3] = Vec2(right, top);
}

}  // namespace

const Texture2D* ParticleSystem::drawnTexture() const { return frame_ ? frame_->getTexture() : texture_.get(); }

// Blend in the high 32 bits, texture in the low 32, so sorting by key groups by blend first: an
// additive emitter with handle 7 gets 2 << 32 | 7. The pointer is masked to keep it out of the
// blend bits.
uint64_t ParticleSystem::getBatchKey() const {
  const uint64_t blendRank = blend_ == BlendFunc::alphaPremultiplied() ? 1 : blend_ == BlendFunc{1, 1} ? 2 : 3;
  const Texture2D* texture = drawnTexture();
  // The GPU's texture name where there is one, so the order between textures is the same on every run.
  const uint64_t textureRank = !texture                       ? 0
                               : texture->getBackendHandle() ? texture->getBackendHandle()
                                                             : reinterpret_cast<uintptr_t>(texture) & 0xffffffffu;
  return blendRank << 32 | textureRank;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
  if (particles_.empty() || !description_) return;
  if (missingTexture_) {
    renderer.noteDrawn(this);  // flat squares would be worse than nothing
    return;
  }
  Vec2 uv[4];
  frameTexCoords(frame_.get(), texture_.get(), uv);
  std::vector<Vertex2D>& vertices = drawScratch();
  vertices.clear();
  AffineTransform linear = transform;
  // The translation is already in `centre`; left in, it would be added again for each offset and
  // corner.
  linear.tx = linear.ty = 0;
  Vec2 anchor = transform.apply(getAnchorPointInPoints());
  float tint[3] = {displayedColor_.r / 255.0f, displayedColor_.g / 255.0f, displayedColor_.b / 255.0f};
  float opacity = displayedOpacity_ / 255.0f;
  for (const Particle& p : particles_) {
    if (vertices.size() + 4 > 65536) break;  // 16-bit indices
    // Moving the emitter leaves free particles in place, but turning or scaling it still affects
    // them, as their offsets go through the current linear part.
    Vec2 centre = (description_->free ? p.origin : anchor) + linear.apply(p.position);
    // Negated because positive rotation is clockwise, while the corner formula below turns
    // counterclockwise.
    float half = p.size / 2, radians = -p.rotation * kDegrees;
    float cs = std::cos(radians) * half, sn = std::sin(radians) * half;
    // Same corner order as `uv`: bottom left, bottom right, top left, top right. The quad is a
    // square of side p.size whatever the frame's proportions.
    const Vec2 corners[4] = {{-cs + sn, -sn - cs}, {cs + sn, sn - cs}, {-cs - sn, -sn + cs}, {cs - sn, sn + cs}};
    float a = p.color.a * opacity;
    // Colour is multiplied by alpha here to suit the premultiplied blends: full red at alpha 0.5
    // is stored as red 127, alpha 127.
    Color4B color{uint8_t(p.color.r * tint[0] * a * 255), uint8_t(p.color.g * tint[1] * a * 255),
                  uint8_t(p.color.b * tint[2] * a * 255), uint8_t(a * 255)};
    for (int i = 0; i < 4; ++i) {
      Vec2 at = centre + linear.apply(corners[i]);
      vertices.push_back(Vertex2D{at.x, at.y, uv[i].x, uv[i].y, color});
    }
  }
  renderer.drawQuads(*this, drawState(), vertices.data(), vertices.size() / 4);
}

DrawState ParticleSystem::drawState() const {
  DrawState state;
  state.texture = drawnTexture();
  state.blend = blend_;
  return state;
}

}  // namespace eng
