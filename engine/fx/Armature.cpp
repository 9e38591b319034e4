// Bones, the armature node and the movement player.
#include "engine/fx/Armature.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Sprite.h"

namespace eng {

Bone* Bone::create(const BoneData& data) { return createAutoreleased<Bone>(data); }

bool Bone::init(const BoneData& data) {
  if (!Node::init()) return false;
  data_ = data;
  setName(data.name);
  cascadeOpacity_ = true;
  cascadeColor_ = true;
  if (!data.frame.empty()) {
    display_ = Sprite::createWithSpriteFrameName(data.frame);
    if (!display_) display_ = Sprite::create();  // a missing frame: an empty sprite, as anywhere else
    if (!display_) return false;
    display_->setAnchorPoint(data.pivot);
    addChild(display_);
  }
  applyPose(data.rest);
  return true;
}

void Bone::applyPose(const BonePose& pose) {
  setPosition(pose.position);
  setScale(pose.scaleX, pose.scaleY);
  setRotation(pose.rotation);
  setOpacity(uint8_t(std::clamp(pose.opacity, 0.0f, 255.0f) + 0.5f));
}

bool ArmatureAnimation::play(const std::string& movementName, int loop) {
  const MovementData* movement = armature_.getArmatureData().movement(movementName);
  if (!movement) {
    log("Armature: '%s' has no movement '%s'", armature_.getArmatureData().name.c_str(), movementName.c_str());
    return false;
  }
  movement_ = movement;
  current_ = movementName;
  loop_ = loop < 0 ? movement->loop : loop > 0;
  time_ = 0;
  playing_ = true;
  paused_ = false;
  complete_ = false;
  ++playCount_;
  pose(0);
  fire(MovementEventType::START, movementName);
  return true;
}

void ArmatureAnimation::stop() {
  playing_ = false;
  ++playCount_;
}

std::vector<std::string> ArmatureAnimation::getMovementNames() const {
  std::vector<std::string> names;
  for (const auto& entry : armature_.getArmatureData().movements) names.push_back(entry.first);
  return names;
}

void ArmatureAnimation::pose(float time) {
  for (const BoneTrack& track : movement_->tracks) {
    if (Bone* bone = armature_.getBone(track.bone)) bone->applyPose(track.poseAt(time));
  }
}

void ArmatureAnimation::fire(MovementEventType type, const std::string& name) {
  if (!callback_) return;
  // A copy: the handler may replace the callback, or remove (and so release) the armature.
  MovementEventCallback callback = callback_;
  callback(&armature_, type, name);
}

void ArmatureAnimation::update(float dt) {
  if (!playing_ || paused_ || !movement_ || !(dt > 0)) return;
  time_ += dt * speed_;
  float duration = movement_->duration;
  // The tolerance absorbs the float drift of summing many frame times, so a 1 s movement stepped at 60 Hz
  // ends on frame 60, not 61.
  constexpr float kTolerance = 1e-4f;
  if (time_ + kTolerance < duration) {
    pose(time_);
    return;
  }
  std::string name = current_;
  unsigned run = playCount_;
  if (loop_ && duration > 0) {
    time_ = std::fmod(time_ + kTolerance, duration);
    pose(time_);
    fire(MovementEventType::LOOP_COMPLETE, name);
    return;
  }
  // The last pose exactly, then the event: a handler that plays the next movement starts from its own pose.
  time_ = duration;
  pose(duration);
  playing_ = false;
  complete_ = true;
  if (run == playCount_) fire(MovementEventType::COMPLETE, name);
}

Armature* Armature::create(const std::string& name) { return createAutoreleased<Armature>(name); }

Armature::Armature() : animation_(std::make_unique<ArmatureAnimation>(*this)) {}

Armature::~Armature() = default;

bool Armature::init(const std::string& name) {
  if (!Node::init()) return false;
  data_ = ArmatureDataManager::shared().getArmatureData(name);
  if (!data_) {
    log("Armature: no armature named '%s' is loaded", name.c_str());
    return false;
  }
  setName(name);
  cascadeOpacity_ = true;
  cascadeColor_ = true;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  for (const BoneData& boneData : data_->bones) {
    Bone* bone = Bone::create(boneData);
    if (!bone) return false;
    Node* parent = boneData.parent.empty() ? static_cast<Node*>(this) : getBone(boneData.parent);
    parent->addChild(bone, boneData.z);
    bones_.push_back(bone);
  }
  return true;
}

Bone* Armature::getBone(const std::string& name) const {
  auto it = std::find_if(bones_.begin(), bones_.end(), [&](const Bone* b) { return b->getName() == name; });
  return it == bones_.end() ? nullptr : *it;
}

void Armature::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void Armature::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

void Armature::update(float dt) {
  // The movement handler may remove this armature; keep it alive until the frame ends.
  retain();
  autorelease();
  animation_->update(dt);
}

}  // namespace eng
