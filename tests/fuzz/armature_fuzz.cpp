// libFuzzer target for armature files (JSON): parsing must not crash, accepted data must keep the promises
// the player relies on (parents before children, tracks on known bones, sorted keyframes, finite poses),
// and an armature built from it must play every movement, including from inside its own event callback.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/Ref.h"
#include "engine/fx/Armature.h"
#include "engine/fx/ArmatureData.h"

namespace {

constexpr size_t kMaxMovementsPlayed = 6;

bool finite(const eng::BonePose& pose) {
  return std::isfinite(pose.position.x) && std::isfinite(pose.position.y) && std::isfinite(pose.scaleX) &&
         std::isfinite(pose.scaleY) && std::isfinite(pose.rotation) && std::isfinite(pose.opacity);
}

void checkData(const eng::ArmatureData& data) {
  std::set<std::string> seen;
  for (const eng::BoneData& bone : data.bones) {
    if (!bone.parent.empty() && !seen.count(bone.parent)) fuzz::fail("a bone comes before its parent");
    if (!seen.insert(bone.name).second) fuzz::fail("two bones share a name");
  }
  for (const auto& [name, movement] : data.movements) {
    if (!(movement.duration >= 0) || !std::isfinite(movement.duration)) fuzz::fail("a movement has a bad duration");
    for (const eng::BoneTrack& track : movement.tracks) {
      if (!seen.count(track.bone)) fuzz::fail("a track names an unknown bone");
      if (track.keyframes.empty()) fuzz::fail("a track has no keyframes");
      for (size_t i = 1; i < track.keyframes.size(); ++i)
        if (track.keyframes[i].time < track.keyframes[i - 1].time) fuzz::fail("keyframes are out of order");
      for (float t : {-1.0f, 0.0f, movement.duration * 0.37f, movement.duration, movement.duration + 1})
        if (!finite(track.poseAt(t))) fuzz::fail("a pose is not finite");
    }
  }
}

// Plays each movement over its length; the first completion of a movement starts the next one from the
// callback, and a completion after that removes the armature, as a game's celebration does.
void playArmature(const eng::ArmatureData& data) {
  eng::Scene* scene = fuzz::freshScene();
  fuzz::recordDrawing();
  for (size_t i = 0; i < data.frames.size() && i < 32; ++i)
    eng::SpriteFrameCache::shared().addSpriteFrame(eng::SpriteFrame::createPlaceholder(data.frames[i], eng::Size(40, 30)),
                                                   data.frames[i]);
  std::vector<std::string> names;
  int completions = 0;
  // Held here too: the callback may take it off the scene while the loop below still plays it.
  eng::RefPtr<eng::Armature> armature(eng::Armature::create(data.name));
  if (!armature) fuzz::fail("a registered armature could not be built");
  scene->addChild(armature.get());
  names = armature->getAnimation()->getMovementNames();
  if (names.size() > kMaxMovementsPlayed) names.resize(kMaxMovementsPlayed);
  armature->getAnimation()->setMovementEventCallback(
      [&](eng::Armature* self, eng::MovementEventType type, const std::string&) {
        if (type != eng::MovementEventType::COMPLETE) return;
        if (++completions == 1 && !names.empty()) self->getAnimation()->play(names.back(), 0);
        else if (completions == 3) self->removeFromParent();
      });
  for (const std::string& name : names) {
    const eng::MovementData* movement = data.movement(name);
    if (!armature->getAnimation()->play(name, static_cast<int>(name.size() % 3) - 1))
      fuzz::fail("a movement of the file would not play");
    const float dt = movement && movement->duration > 0 ? movement->duration / 8 : 1.0f / 60;
    for (int frame = 0; frame < 10; ++frame) eng::Director::shared().step(dt);
  }
  fuzz::endDrawing();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLogOnce();
  const std::string_view json = fuzz::asText(data, size);
  eng::ArmatureData parsed;
  std::string error;
  if (!eng::parseArmatureFile(json, parsed, error)) {
    if (error.empty()) fuzz::fail("a refused file gave no reason");
    return 0;
  }
  checkData(parsed);
  eng::ArmatureDataManager& manager = eng::ArmatureDataManager::shared();
  manager.clear();
  const std::string file = fuzz::writeScratchFile("armature.json", json);
  if (!manager.addArmatureFileInfo(file)) fuzz::fail("a file that parses was not registered");
  playArmature(parsed);
  manager.removeArmatureFileInfo(file);
  if (manager.getArmatureData(parsed.name)) fuzz::fail("removing the file left its armature behind");
  return 0;
}
