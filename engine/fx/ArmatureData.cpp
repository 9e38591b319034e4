// The armature file format and its parser (outside input: every field is type- and range-checked).
//
// {
//   "sheets": ["NewAnimation0.plist"],            sprite sheets, relative to this file's folder (optional)
//   "armatures": [{
//     "name": "NewAnimation",
//     "bones": [{"name": "body", "parent": "", "frame": "banner_body.png", "x": 0, "y": 0,
//                "scaleX": 1, "scaleY": 1, "rotation": 0, "opacity": 255, "z": 0,
//                "anchorX": 0.5, "anchorY": 0.5}],       parents listed before their children
//     "movements": [{"name": "appear", "duration": 1.2, "loop": false,
//                    "tracks": [{"bone": "body", "keyframes": [
//                      {"time": 0, "x": 0, "y": 0, "scaleX": 0.1, "scaleY": 1, "rotation": 0,
//                       "opacity": 0, "frame": "banner_body.png", "ease": "linear"}]}]}]
//   }]
// }
// Times are seconds. A keyframe field left out takes the bone's setup value; "ease" (linear, in, out,
// inOut) shapes the way to the next keyframe; "frame" swaps the bone's display from that keyframe on.
#include "engine/fx/ArmatureData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

using Json = nlohmann::json;

constexpr size_t kMaxBones = 512;
constexpr size_t kMaxMovements = 512;
constexpr size_t kMaxKeyframes = 20000;
constexpr float kMaxTime = 3600;

float number(const Json& object, const char* key, float fallback) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return fallback;
  auto value = it->get<double>();
  return std::isfinite(value) && std::fabs(value) < 1e7 ? float(value) : fallback;
}

std::string text(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const Json* array(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_array() ? &*it : nullptr;
}

BonePose readPose(const Json& object, const BonePose& fallback) {
  BonePose pose;
  pose.position = Vec2(number(object, "x", fallback.position.x), number(object, "y", fallback.position.y));
  pose.scaleX = number(object, "scaleX", fallback.scaleX);
  pose.scaleY = number(object, "scaleY", fallback.scaleY);
  pose.rotation = number(object, "rotation", fallback.rotation);
  pose.opacity = std::clamp(number(object, "opacity", fallback.opacity), 0.0f, 255.0f);
  return pose;
}

KeyframeEase readEase(const std::string& name) {
  if (name == "in") return KeyframeEase::IN;
  if (name == "out") return KeyframeEase::OUT;
  if (name == "inOut") return KeyframeEase::IN_OUT;
  return KeyframeEase::LINEAR;
}

float ease(KeyframeEase kind, float t) {
  switch (kind) {
    case KeyframeEase::IN: return t * t;
    case KeyframeEase::OUT: return t * (2 - t);
    case KeyframeEase::IN_OUT: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case KeyframeEase::LINEAR: break;
  }
  return t;
}

bool readBones(const Json& armature, ArmatureData& data, std::string& error) {
  const Json* bones = array(armature, "bones");
  if (!bones || bones->empty() || bones->size() > kMaxBones) {
    error = "armature '" + data.name + "' has no bones or too many";
    return false;
  }
  std::set<std::string> seen;
  for (const Json& b : *bones) {
    if (!b.is_object()) { error = "a bone is not an object"; return false; }
    BoneData bone;
    bone.name = text(b, "name");
    bone.parent = text(b, "parent");
    bone.frame = text(b, "frame");
    bone.setup = readPose(b, BonePose());
    bone.anchor = Vec2(number(b, "anchorX", 0.5f), number(b, "anchorY", 0.5f));
    bone.z = int(std::clamp(number(b, "z", 0), -100000.0f, 100000.0f));
    if (bone.name.empty() || seen.count(bone.name)) { error = "a bone has no name or a repeated one"; return false; }
    if (!bone.parent.empty() && !seen.count(bone.parent)) {
      error = "bone '" + bone.name + "' comes before its parent '" + bone.parent + "'";
      return false;
    }
    seen.insert(bone.name);
    data.bones.push_back(std::move(bone));
  }
  return true;
}

bool readTrack(const Json& t, const BoneData& bone, BoneTrack& track, size_t& keyframeBudget, std::string& error) {
  const Json* keyframes = array(t, "keyframes");
  if (!keyframes || keyframes->empty() || keyframes->size() > keyframeBudget) {
    error = "track of bone '" + bone.name + "' has no keyframes or too many";
    return false;
  }
  keyframeBudget -= keyframes->size();
  track.bone = bone.name;
  for (const Json& k : *keyframes) {
    if (!k.is_object()) { error = "a keyframe is not an object"; return false; }
    BoneKeyframe frame;
    frame.time = std::clamp(number(k, "time", 0), 0.0f, kMaxTime);
    frame.pose = readPose(k, bone.setup);
    frame.frame = text(k, "frame");
    frame.ease = readEase(text(k, "ease"));
    track.keyframes.push_back(std::move(frame));
  }
  std::stable_sort(track.keyframes.begin(), track.keyframes.end(),
                   [](const BoneKeyframe& a, const BoneKeyframe& b) { return a.time < b.time; });
  return true;
}

bool readMovements(const Json& armature, ArmatureData& data, std::string& error) {
  const Json* movements = array(armature, "movements");
  if (!movements) return true;
  if (movements->size() > kMaxMovements) { error = "too many movements"; return false; }
  size_t keyframeBudget = kMaxKeyframes;
  for (const Json& m : *movements) {
    if (!m.is_object()) { error = "a movement is not an object"; return false; }
    MovementData movement;
    movement.name = text(m, "name");
    movement.duration = std::clamp(number(m, "duration", -1), -1.0f, kMaxTime);
    auto loop = m.find("loop");
    movement.loop = loop != m.end() && loop->is_boolean() && loop->get<bool>();
    if (movement.name.empty()) { error = "a movement has no name"; return false; }
    const Json* tracks = array(m, "tracks");
    for (const Json& t : tracks ? *tracks : Json::array()) {
      std::string boneName = t.is_object() ? text(t, "bone") : std::string();
      auto bone = std::find_if(data.bones.begin(), data.bones.end(),
                               [&](const BoneData& b) { return b.name == boneName; });
      if (bone == data.bones.end()) { error = "movement '" + movement.name + "' names an unknown bone"; return false; }
      BoneTrack track;
      if (!readTrack(t, *bone, track, keyframeBudget, error)) return false;
      movement.tracks.push_back(std::move(track));
    }
    // Without a duration a movement lasts until its last keyframe.
    if (movement.duration < 0) {
      movement.duration = 0;
      for (const BoneTrack& track : movement.tracks)
        movement.duration = std::max(movement.duration, track.keyframes.back().time);
    }
    data.movements[movement.name] = std::move(movement);
  }
  return true;
}

}  // namespace

BonePose BoneTrack::poseAt(float time, std::string* frame) const {
  auto next = std::upper_bound(keyframes.begin(), keyframes.end(), time,
                               [](float t, const BoneKeyframe& k) { return t < k.time; });
  if (frame) {
    frame->clear();
    for (auto it = keyframes.begin(); it != next; ++it)
      if (!it->frame.empty()) *frame = it->frame;
    if (next == keyframes.begin() && !keyframes.front().frame.empty()) *frame = keyframes.front().frame;
  }
  if (next == keyframes.begin()) return keyframes.front().pose;
  if (next == keyframes.end()) return keyframes.back().pose;
  const BoneKeyframe& a = *(next - 1);
  const BoneKeyframe& b = *next;
  float span = b.time - a.time;
  float t = span > 0 ? ease(a.ease, (time - a.time) / span) : 1;
  auto mix = [t](float from, float to) { return from + (to - from) * t; };
  BonePose pose;
  pose.position = Vec2(mix(a.pose.position.x, b.pose.position.x), mix(a.pose.position.y, b.pose.position.y));
  pose.scaleX = mix(a.pose.scaleX, b.pose.scaleX);
  pose.scaleY = mix(a.pose.scaleY, b.pose.scaleY);
  pose.rotation = mix(a.pose.rotation, b.pose.rotation);
  pose.opacity = mix(a.pose.opacity, b.pose.opacity);
  return pose;
}

const MovementData* ArmatureData::movement(const std::string& name) const {
  auto it = movements.find(name);
  return it == movements.end() ? nullptr : &it->second;
}

bool parseArmatureFile(std::string_view json, const std::string& directory, ArmatureFile& out, std::string& error) {
  Json root = Json::parse(json.begin(), json.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return false;
  }
  ArmatureFile file;
  if (const Json* sheets = array(root, "sheets")) {
    for (const Json& sheet : *sheets) {
      std::string name = sheet.is_string() ? sheet.get<std::string>() : std::string();
      if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) {
        error = "a sheet name is empty or leaves the armature's folder";
        return false;
      }
      file.sheets.push_back(directory + name);
    }
  }
  const Json* armatures = array(root, "armatures");
  if (!armatures || armatures->empty()) {
    error = "no armatures";
    return false;
  }
  for (const Json& a : *armatures) {
    if (!a.is_object()) { error = "an armature is not an object"; return false; }
    auto data = std::make_shared<ArmatureData>();
    data->name = text(a, "name");
    if (data->name.empty()) { error = "an armature has no name"; return false; }
    if (!readBones(a, *data, error) || !readMovements(a, *data, error)) return false;
    file.armatures.push_back(std::move(data));
  }
  out = std::move(file);
  return true;
}

ArmatureDataManager& ArmatureDataManager::shared() {
  static ArmatureDataManager manager;
  return manager;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
  std::optional<std::string> json = FileLoader::shared().readText(file);
  if (!json) return false;  // the loader has logged
  size_t slash = file.rfind('/');
  std::string directory = slash == std::string::npos ? "" : file.substr(0, slash + 1);
  ArmatureFile parsed;
  std::string error;
  if (!parseArmatureFile(*json, directory, parsed, error)) {
    log("ArmatureDataManager: armature file '%s' is malformed (%s)", file.c_str(), error.c_str());
    return false;
  }
  if (sheetLoader_) {
    for (const std::string& sheet : parsed.sheets)
      if (!sheetLoader_(sheet)) log("ArmatureDataManager: sheet '%s' of '%s' did not load", sheet.c_str(), file.c_str());
  }
  std::vector<std::string>& names = namesByFile_[file];
  for (auto& armature : parsed.armatures) {
    names.push_back(armature->name);
    armatures_[armature->name] = armature;
  }
  return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& file) {
  auto it = namesByFile_.find(file);
  if (it == namesByFile_.end()) return;
  for (const std::string& name : it->second) armatures_.erase(name);
  namesByFile_.erase(it);
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
  auto it = armatures_.find(name);
  return it == armatures_.end() ? nullptr : it->second;
}

void ArmatureDataManager::clear() {
  armatures_.clear();
  namesByFile_.clear();
}

}  // namespace eng
