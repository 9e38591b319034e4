// Armature files: bones with a rest pose and named movements of keyframed bone poses, parsed from our
// JSON format (docs/formats.md, "Armature") and kept by armature name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace eng {

struct BonePose {
  Vec2 position;
  float scaleX = 1, scaleY = 1;
  float rotation = 0;  // degrees, clockwise
  float opacity = 255;
};

enum class KeyframeEase { LINEAR, QUAD_IN, QUAD_OUT, BACK_OUT };

struct BoneKeyframe {
  float time = 0;  // seconds from the movement's start
  BonePose pose;
  KeyframeEase ease = KeyframeEase::LINEAR;  // towards the next keyframe
};

struct BoneTrack {
  std::string bone;
  std::vector<BoneKeyframe> keyframes;  // sorted by time, at least one
  // The pose at `time`; the first pose holds before the first keyframe and the last after the last.
  BonePose poseAt(float time) const;
};

struct MovementData {
  std::string name;
  float duration = 0;
  bool loop = false;
  std::vector<BoneTrack> tracks;
};

struct BoneData {
  std::string name, parent;  // parent "" hangs the bone on the armature itself
  std::string frame;         // "" is a pure transform node
  BonePose rest;
  Vec2 pivot{0.5f, 0.5f};  // anchor within the frame
  int z = 0;
};

struct ArmatureData {
  std::string name;
  std::vector<std::string> frames;  // every frame the bones show (the sheets holding them load elsewhere)
  std::vector<BoneData> bones;      // parents before children
  std::map<std::string, MovementData> movements;
  const MovementData* movement(const std::string& name) const;
};

// Parses one file's text; false (and the reason in `error`) when malformed.
bool parseArmatureFile(std::string_view json, ArmatureData& out, std::string& error);

class ArmatureDataManager {
 public:
  static ArmatureDataManager& shared();
  // Reads the file through the file loader and registers its armature by name (a later file replaces an
  // armature of the same name). False and one log line on failure.
  bool addArmatureFileInfo(const std::string& file);
  void removeArmatureFileInfo(const std::string& file);
  std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
  void clear();

 private:
  std::map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
  std::map<std::string, std::string> nameByFile_;
};

}  // namespace eng
