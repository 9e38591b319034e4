// The armature player: a node of bones built from ArmatureDataManager's data, and its animation, which
// poses the bones along a named movement on the virtual clock and reports when a movement starts,
// completes or loops.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/fx/ArmatureData.h"

namespace eng {

class Armature;
class Sprite;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

// A bone: a node holding its display sprite (centred on the bone at its pivot); child bones are its children.
class Bone : public Node {
 public:
  static Bone* create(const BoneData& data);
  bool init(const BoneData& data);
  const BoneData& getBoneData() const { return data_; }
  // Null for a pure transform bone (no frame).
  Sprite* getDisplay() const { return display_; }
  void applyPose(const BonePose& pose);

 private:
  BoneData data_;
  Sprite* display_ = nullptr;  // a child
};

class ArmatureAnimation {
 public:
  using MovementEventCallback =
      std::function<void(Armature* armature, MovementEventType type, const std::string& movementName)>;

  explicit ArmatureAnimation(Armature& armature) : armature_(armature) {}
  // Starts the movement from its first keyframe. loop: -1 takes the file's setting, 0 plays once, 1 loops.
  // False (and one log line) when the armature has no such movement.
  bool play(const std::string& movementName, int loop = -1);
  void stop();
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPlaying() const { return playing_ && !paused_; }
  bool isComplete() const { return complete_; }
  const std::string& getCurrentMovementID() const { return current_; }
  float getCurrentTime() const { return time_; }
  void setSpeedScale(float scale) { speed_ = scale > 0 ? scale : 0; }
  float getSpeedScale() const { return speed_; }
  std::vector<std::string> getMovementNames() const;

  // Runs on the main thread inside the armature's update; it may play another movement or remove the
  // armature.
  void setMovementEventCallback(MovementEventCallback callback) { callback_ = std::move(callback); }

  void update(float dt);

 private:
  void pose(float time);
  void fire(MovementEventType type, const std::string& name);

  Armature& armature_;
  const MovementData* movement_ = nullptr;
  std::string current_;
  float time_ = 0, speed_ = 1;
  bool loop_ = false, playing_ = false, paused_ = false, complete_ = false;
  unsigned playCount_ = 0;  // changes on every play(), so an event handler's own play() wins
  MovementEventCallback callback_;
};

class Armature : public Node {
 public:
  // Null (one log line) when no armature of that name was loaded by ArmatureDataManager.
  static Armature* create(const std::string& name);
  bool init(const std::string& name);
  Armature();
  ~Armature() override;

  ArmatureAnimation* getAnimation() const { return animation_.get(); }
  Bone* getBone(const std::string& name) const;
  const std::vector<Bone*>& getBones() const { return bones_; }
  const ArmatureData& getArmatureData() const { return *data_; }

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

 private:
  std::shared_ptr<const ArmatureData> data_;  // shared with the manager, so a reload cannot pull it away
  std::unique_ptr<ArmatureAnimation> animation_;
  std::vector<Bone*> bones_;  // owned through the tree
};

}  // namespace eng
