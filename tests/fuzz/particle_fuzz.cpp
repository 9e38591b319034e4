// libFuzzer target for particle descriptions (property lists): an emitter is built exactly when the file is
// a dictionary, it never holds more particles than it allows, and running, moving, stopping, restarting and
// drawing it with any numbers in the file must not fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Plist.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"

namespace {

void checkCount(const eng::ParticleSystem& emitter) {
  if (emitter.getParticleCount() > static_cast<size_t>(emitter.getTotalParticles()))
    fuzz::fail("the emitter holds more particles than it allows");
}

void runEmitter(const std::string& file) {
  eng::Scene* scene = fuzz::freshScene();
  fuzz::recordDrawing();
  // The generated effects draw this frame; other names in the input are missing textures.
  eng::SpriteFrameCache::shared().addSpriteFrame(eng::SpriteFrame::createPlaceholder("fx_glow.png", eng::Size(32, 32)),
                                                 "fx_glow.png");
  eng::RefPtr<eng::ParticleSystem> emitter(eng::ParticleSystem::create(file));
  if (!emitter) fuzz::fail("a dictionary description built no emitter");
  emitter->setRandomSeed(7);
  emitter->setPosition(360, 640);
  scene->addChild(emitter.get());
  for (int frame = 0; frame < 12; ++frame) {
    eng::Director::shared().step(1.0f / 30);
    checkCount(*emitter);
    if (frame == 4) emitter->setPosition(100, 900);
  }
  eng::Director::shared().step(0);  // a frame of no time, as a paused or too fast clock gives
  emitter->stopSystem();
  eng::Director::shared().step(0.25f);
  emitter->resetSystem();
  if (!emitter->getParent()) scene->addChild(emitter.get());  // a finished burst removed itself
  eng::Director::shared().step(2.5f);  // one long frame: a stall or a slow machine
  checkCount(*emitter);
  fuzz::endDrawing();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogOnce();
  const std::string_view text = fuzz::asText(data, size);
  const std::optional<eng::Value> root = eng::plist::parse(text);
  const std::string file = fuzz::writeScratchFile("particle.plist", text);
  eng::ParticleSystem::clearDescriptionCache();  // every input is written under the same name
  if (!root || root->type() != eng::Value::Type::Map) {
    eng::RefPtr<eng::ParticleSystem> refused(eng::ParticleSystem::create(file));
    if (refused) fuzz::fail("a description that is not a dictionary built an emitter");
    return 0;
  }
  runEmitter(file);
  return 0;
}
