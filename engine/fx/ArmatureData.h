// Armature files: bones with a setup pose and named movements of keyframed bone poses, parsed from our
// JSON format (see ArmatureData.cpp) and kept by armature name.
#pragma once

#include <functional>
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

enum class KeyframeEase { LINEAR, IN, OUT, IN_OUT };

struct BoneKeyframe {
  float time = 0;  // seconds from the movement's start
  BonePose pose;
  std::string frame;  // "" keeps the bone's current display frame
  KeyframeEase ease = KeyframeEase::LINEAR;  // towards the next keyframe
};

struct BoneTrack {
  std::string bone;
  std::vector<BoneKeyframe> keyframes;  // sorted by time, at least one
  // The pose at `time` (held before the first and after the last keyframe) and the frame shown then.
  BonePose poseAt(float time, std::string* frame = nullptr) const;
};

struct MovementData {
  std::string name;
  float duration = 0;
  bool loop = false;
  std::vector<BoneTrack> tracks;
};

struct BoneData {
  std::string name, parent, frame;
  BonePose setup;
  Vec2 anchor{0.5f, 0.5f};
  int z = 0;
};

struct ArmatureData {
  std::string name;
  std::vector<BoneData> bones;  // parents before children
  std::map<std::string, MovementData> movements;
  const MovementData* movement(const std::string& name) const;
};

// Parses one file's text; `directory` prefixes the sheet names it lists. Empty (and the reason in `error`)
// when malformed.
struct ArmatureFile {
  std::vector<std::string> sheets;
  std::vector<std::shared_ptr<const ArmatureData>> armatures;
};
bool parseArmatureFile(std::string_view json, const std::string& directory, ArmatureFile& out, std::string& error);

class ArmatureDataManager {
 public:
  static ArmatureDataManager& shared();
  // Reads the file through the file loader and registers its armatures by name (a later file replaces an
  // armature of the same name). The sheets it lists go to the sheet loader. False and one log line on failure.
  bool addArmatureFileInfo(const std::string& file);
  void removeArmatureFileInfo(const std::string& file);
  std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
  void clear();

  // Loads a sprite sheet's frames into the frame cache (the render layer's sheet loader). Without one the
  // display frames must already be in the frame cache.
  using SheetLoader = std::function<bool(const std::string& plistFile)>;
  void setSheetLoader(SheetLoader loader) { sheetLoader_ = std::move(loader); }

 private:
  std::map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
  std::map<std::string, std::vector<std::string>> namesByFile_;
  SheetLoader sheetLoader_;
};

}  // namespace eng
