// Animation and effect helpers.
#include "game/guilib/Classes/gui/zubEffectHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SpriteFrame.h"
#include "engine/fx/Animation.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/SpriteSheet.h"
#include "game/guilib/Classes/gui/zubHelper.h"

namespace {

// Builds frame animations, runs a white flash, adds particles and gives small angle and time
// values. The animation makers collect sprite frames and wrap them in an action; the sheet form
// also stores its animation in the shared cache. The flash is spread over several frames:
// zub_DoFlash() resets one static state and schedules flashTick(), which lowers the opacity until
// it ends the flash and runs the callback.
constexpr int kFlashZOrder = 9999;
constexpr int kParticleZOrder = 10000;
constexpr int kDefaultFirstFrame = 1, kDefaultLastFrame = 1000;

eng::Animate* animateOnce(const std::vector<eng::SpriteFrame*>& frames, float delay) {
  eng::Animation* animation = eng::Animation::createWithSpriteFrames(frames, delay);
  if (!animation) return nullptr;
  animation->setRestoreOriginalFrame(false);
  return eng::Animate::create(animation);
}

// One white layer serves every flash; it is kept for the whole run.
struct Flash {
  eng::LayerColor* layer = nullptr;
  eng::RefPtr<eng::CallFunc> callback;
  int step = 1;
};

Flash& flash() {
  static Flash state;
  return state;
}

void flashTick() {
  Flash& state = flash();
  int opacity = std::max(0, int(state.layer->getOpacity()) - state.step);
  state.layer->setOpacity(uint8_t(opacity));
  // Ends once less than two steps remain: with step 50 the opacity goes 205, 155, 105, 55 and
  // stops there, as 55 is below 100.
  if (opacity >= 2 * state.step) return;
  state.layer->unschedule("flash");
  state.layer->removeFromParentAndCleanup(true);
  // Taken out of the shared state before it runs, so a callback that starts another flash doesn't
  // have its new callback cleared.
  eng::RefPtr<eng::CallFunc> callback = std::move(state.callback);
  state.callback.reset();
  if (callback) callback->execute();
}

}  // namespace

eng::Animate* zub_CreateAni(const std::vector<std::string>& frameNames, float delay, bool /*flag*/) {
  if (frameNames.empty()) {
    eng::log("zub_CreateAni: no frame names");
    return nullptr;
  }
  std::vector<eng::SpriteFrame*> frames;
  // A name that isn't found still adds a placeholder frame, so the timing of the others holds.
  for (const std::string& name : frameNames) frames.push_back(zub_GetSpriteFrame(name));
  return animateOnce(frames, delay);
}

eng::Animate* zub_CreateAni(const std::string&, int, float, bool) { return nullptr; }
eng::Animate* zub_CreateAni(const std::string&, int, int, float, bool) { return nullptr; }

eng::Animate* zub_CreateAniFromPlist(const std::string& sheet, const std::string& texture, const std::string& baseName,
                                     int first, int last, float delay) {
  eng::AnimationCache& cache = eng::AnimationCache::shared();
  // A cached animation keeps the range and delay it was first built with; those passed now are
  // ignored.
  if (eng::Animation* cached = cache.getAnimation(baseName)) return eng::Animate::create(cached);
  eng::loadSpriteSheet(sheet, texture);
  std::vector<eng::SpriteFrame*> frames;
  for (int i = first; i < last; ++i) {
    char name[256];
    std::snprintf(name, sizeof name, "%s%d.png", baseName.c_str(), i);
    eng::SpriteFrame* frame = eng::SpriteFrameCache::shared().getSpriteFrameByName(name);
    // With run1, run2 and run4 in the sheet, only the first two play. The default range of 1 to
    // 999 relies on this stop.
    if (!frame) break;
    frames.push_back(frame);
  }
  if (frames.empty()) {
    eng::log("zub_CreateAniFromPlist: sheet '%s' has no frame '%s%d.png'", sheet.c_str(), baseName.c_str(), first);
    return nullptr;
  }
  eng::Animation* animation = eng::Animation::createWithSpriteFrames(frames, delay);
  if (!animation) return nullptr;
  animation->setRestoreOriginalFrame(false);
  cache.addAnimation(animation, baseName);
  return eng::Animate::create(animation);
}

eng::Animate* zub_CreateAniFromPlist(const std::string& sheet, const std::string& texture, const std::string& baseName,
                                     float delay) {
  return zub_CreateAniFromPlist(sheet, texture, baseName, kDefaultFirstFrame, kDefaultLastFrame, delay);
}

// A step below 1 would never fade the white away, so it counts as 1.
void zub_DoFlash(int step, eng::CallFunc* callback) {
  eng::Scene* scene = eng::Director::shared().getRunningScene();
  if (!scene) return;
  Flash& state = flash();
  if (!state.layer) {
    state.layer = eng::LayerColor::create(eng::Color4B{255, 255, 255, 255});
    if (!state.layer) return;
    // Keeps the layer alive while it is in no scene, as between two flashes.
    state.layer->retain();
  }
  // A flash still running is cut short here, which frees the layer to join a scene again.
  state.layer->unschedule("flash");
  state.layer->removeFromParentAndCleanup(true);
  state.layer->setOpacity(255);
  state.step = std::max(1, step);
  state.callback.reset(callback);
  scene->addChild(state.layer, kFlashZOrder);
  state.layer->schedule([](float) { flashTick(); }, "flash");
}

eng::ParticleSystem* add_particle(const std::string& file, eng::Node* parent, const eng::Vec2& point, float scale) {
  if (!parent) return nullptr;
  eng::ParticleSystem* particle = eng::ParticleSystem::create(file);
  if (!particle) return nullptr;  // the emitter has logged
  particle->setPosition(point);
  particle->setScale(scale);
  parent->addChild(particle, kParticleZOrder);
  return particle;
}

float zub_GetPointAngle(const eng::Vec2& a, const eng::Vec2& b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  if (dx == 0 && dy == 0) return 0;
  // A vertical line divides by zero to plus or minus infinity, which atan turns into 90 or -90.
  // The quotient loses direction: (10, 10) and (-10, -10) seen from the origin both give 45.
  return float(std::atan(dy / dx) / 3.1415926 * 180);
}

std::tm zub_GetTimeInfo() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}
