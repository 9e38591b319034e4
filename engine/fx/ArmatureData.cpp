// The armature file parser (outside input: every field is type- and range-checked). The format is the
// asset generator's, described in docs/formats.md: one armature per file, bones parents first, movements
// by name with per-bone keyframe tracks of absolute poses.
#include "engine/fx/ArmatureData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

using Json = nlohmann::json;

// Turns the JSON text of an armature file into bones and movements, samples keyframe tracks, and
// keeps the parsed armatures by name. Parsing runs from the header fields to the bones and then
// the movements, because tracks are matched against bones already read and take missing values
// from their rest poses. The readers return false with a reason in the error string at the first
// structural mistake, whereas a missing or mistyped number falls back to a default. The manager
// hands out shared pointers to constant data, so an armature in use outlives its removal from the
// manager.
constexpr size_t kMaxBones = 512;
constexpr size_t kMaxMovements = 512;
constexpr size_t kMaxKeyframes = 20000;
constexpr float kMaxTime = 3600;

// The value is checked as a double before it is narrowed. One of 1e7 or more in size is replaced
// by the fallback, not clamped: an x of 2e7 with a fallback of 0 gives 0.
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

// The pointer refers into the given object, so it is valid only while that JSON value lives
// unchanged.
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

// An absent ease arrives here as empty text and means linear. An unknown name leaves the output
// untouched and makes readTrack() reject the file.
bool readEase(const std::string& name, KeyframeEase& out) {
  if (name.empty() || name == "linear") out = KeyframeEase::LINEAR;
  else if (name == "quadIn") out = KeyframeEase::QUAD_IN;
  else if (name == "quadOut") out = KeyframeEase::QUAD_OUT;
  else if (name == "backOut") out = KeyframeEase::BACK_OUT;
  else return false;
  return true;
}

float ease(KeyframeEase kind, float t) {
  constexpr float s = 1.70158f;  // overshoot of the back-out curve
  switch (kind) {
    case KeyframeEase::QUAD_IN: return t * t;
    case KeyframeEase::QUAD_OUT: return t * (2 - t);
    // Gives 0 at t = 0 and 1 at t = 1 but goes past 1 in between: at t = 0.5 it is about 1.09, so
    // the pose overshoots its target by 9% and then settles back.
    case KeyframeEase::BACK_OUT: return (t - 1) * (t - 1) * ((s + 1) * (t - 1) + s) + 1;
    case KeyframeEase::LINEAR: break;
  }
  return t;
}

bool readBones(const Json& root, ArmatureData& data, std::string& error) {
  const Json* bones = array(root, "bones");
  if (!bones || bones->empty() || bones->size() > kMaxBones) {
    error = "no bones, or too many";
    return false;
  }
  // Names read so far. They serve both to refuse duplicates and to prove that a parent came
  // earlier, which lets an armature be built in a single pass over the bones.
  std::set<std::string> seen;
  for (const Json& b : *bones) {
    if (!b.is_object()) { error = "a bone is not an object"; return false; }
    BoneData bone;
    bone.name = text(b, "name");
    bone.parent = text(b, "parent");
    bone.frame = text(b, "frame");
    bone.rest = readPose(b, BonePose());
    bone.pivot = Vec2(number(b, "pivotX", 0.5f), number(b, "pivotY", 0.5f));
    bone.z = int(std::clamp(number(b, "z", 0), -100000.0f, 100000.0f));
    if (bone.name.empty() || seen.count(bone.name)) { error = "a bone has no name or a repeated one"; return false; }
    // The bone's own name is not in the set yet, so a bone that names itself as parent is refused
    // here too, and no cycle can form.
    if (!bone.parent.empty() && !seen.count(bone.parent)) {
      error = "bone '" + bone.name + "' comes before its parent '" + bone.parent + "'";
      return false;
    }
    seen.insert(bone.name);
    data.bones.push_back(std::move(bone));
  }
  return true;
}

bool readTrack(const Json& keyframes, const BoneData& bone, BoneTrack& track, size_t& keyframeBudget,
               std::string& error) {
  if (!keyframes.is_array() || keyframes.empty() || keyframes.size() > keyframeBudget) {
    error = "track of bone '" + bone.name + "' has no keyframes or too many";
    return false;
  }
  // The budget is shared by all tracks of all movements in the file, so many small tracks cannot
  // together exceed kMaxKeyframes.
  keyframeBudget -= keyframes.size();
  track.bone = bone.name;
  for (const Json& k : keyframes) {
    if (!k.is_object()) { error = "a keyframe is not an object"; return false; }
    BoneKeyframe frame;
    frame.time = std::clamp(number(k, "t", 0), 0.0f, kMaxTime);
    // A value left out of a keyframe comes from the bone's rest pose, not from the keyframe before
    // it.
    frame.pose = readPose(k, bone.rest);
    if (!readEase(text(k, "ease"), frame.ease)) {
      error = "unknown ease '" + text(k, "ease") + "'";
      return false;
    }
    track.keyframes.push_back(frame);
  }
  // poseAt() searches by time and needs this order. The sort is stable, so keyframes with equal
  // times keep their file order and the later one wins from that moment on, which allows a sudden
  // jump.
  std::stable_sort(track.keyframes.begin(), track.keyframes.end(),
                   [](const BoneKeyframe& a, const BoneKeyframe& b) { return a.time < b.time; });
  return true;
}

bool readMovement(const std::string& name, const Json& m, ArmatureData& data, size_t& keyframeBudget,
                  std::string& error) {
  if (name.empty() || !m.is_object()) { error = "a movement has no name or is not an object"; return false; }
  MovementData movement;
  movement.name = name;
  // Here -1 stands for "not given". A negative duration in the file is clamped into -1 to 0, so it
  // too is replaced by the time of the last keyframe below.
  movement.duration = std::clamp(number(m, "duration", -1), -1.0f, kMaxTime);
  auto loop = m.find("loop");
  // Only a JSON true turns looping on; a number or a string counts as false.
  movement.loop = loop != m.end() && loop->is_boolean() && loop->get<bool>();
  auto tracks = m.find("tracks");
  if (tracks != m.end() && !tracks->is_object()) { error = "tracks of '" + name + "' are not an object"; return false; }
  if (tracks != m.end()) {
    for (const auto& [boneName, keyframes] : tracks->items()) {
      const std::string& wanted = boneName;  // clang before 16 cannot capture a structured binding
      auto bone = std::find_if(data.bones.begin(), data.bones.end(),
                               [&](const BoneData& b) { return b.name == wanted; });
      if (bone == data.bones.end()) { error = "movement '" + name + "' names an unknown bone"; return false; }
      BoneTrack track;
      if (!readTrack(keyframes, *bone, track, keyframeBudget, error)) return false;
      movement.tracks.push_back(std::move(track));
    }
  }
  // Without a duration a movement lasts until its last keyframe.
  if (movement.duration < 0) {
    movement.duration = 0;
    // The last keyframe has the greatest time because readTrack() sorted the track, and it exists
    // because readTrack() refuses empty ones. A movement without tracks keeps a duration of 0.
    for (const BoneTrack& track : movement.tracks)
      movement.duration = std::max(movement.duration, track.keyframes.back().time);
  }
  data.movements[name] = std::move(movement);
  return true;
}

bool readMovements(const Json& root, ArmatureData& data, std::string& error) {
  auto movements = root.find("movements");
  // Movements are optional: an armature without them is valid and just has no movement to play.
  if (movements == root.end()) return true;
  if (!movements->is_object() || movements->size() > kMaxMovements) {
    error = "movements are not an object, or too many";
    return false;
  }
  size_t keyframeBudget = kMaxKeyframes;
  for (const auto& [name, movement] : movements->items())
    if (!readMovement(name, movement, data, keyframeBudget, error)) return false;
  return true;
}

}  // namespace

// Needs at least one keyframe. The search finds the first keyframe later than the given time, so
// its predecessor is at or before it. With keyframes at 0, 1 and 3 and a time of 2, it mixes those
// at 1 and 3 at t = 0.5 before easing, using the ease of the earlier one.
BonePose BoneTrack::poseAt(float time) const {
  auto next = std::upper_bound(keyframes.begin(), keyframes.end(), time,
                               [](float t, const BoneKeyframe& k) { return t < k.time; });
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
  // A back-out ease can push this outside 0 to 255, for example to about 277 halfway from 0 to
  // 255; Bone::applyPose() clamps it.
  pose.opacity = mix(a.pose.opacity, b.pose.opacity);
  return pose;
}

// The pointer refers into the map and stays valid only as long as this ArmatureData does, so a
// caller that keeps it must also keep the data alive.
const MovementData* ArmatureData::movement(const std::string& name) const {
  auto it = movements.find(name);
  return it == movements.end() ? nullptr : &it->second;
}

bool parseArmatureFile(std::string_view json, ArmatureData& out, std::string& error) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value,
  // which the next test catches.
  Json root = Json::parse(json.begin(), json.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return false;
  }
  auto format = root.find("format");
  if (format != root.end() && (!format->is_string() || format->get<std::string>() != "blockgrid-armature")) {
    error = "not a blockgrid-armature file";
    return false;
  }
  // A file without a version counts as version 1.
  if (number(root, "version", 1) != 1) {
    error = "unknown version";
    return false;
  }
  ArmatureData data;
  data.name = text(root, "name");
  if (data.name.empty()) {
    error = "the armature has no name";
    return false;
  }
  if (const Json* frames = array(root, "frames"))
    for (const Json& frame : *frames)
      if (frame.is_string()) data.frames.push_back(frame.get<std::string>());
  if (!readBones(root, data, error) || !readMovements(root, data, error)) return false;
  // The output is written only after every check has passed, so a failed parse leaves the caller's
  // data as it was.
  out = std::move(data);
  return true;
}

ArmatureDataManager& ArmatureDataManager::shared() {
  static ArmatureDataManager manager;
  return manager;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
  std::optional<std::string> json = FileLoader::shared().readText(file);
  if (!json) return false;  // the loader has logged
  auto data = std::make_shared<ArmatureData>();
  std::string error;
  if (!parseArmatureFile(*json, *data, error)) {
    log("ArmatureDataManager: armature file '%s' is malformed (%s)", file.c_str(), error.c_str());
    return false;
  }
  // The name is taken while data still owns the armature; the next line moves the pointer into the
  // map. Both maps are changed only after a successful parse, so a bad file leaves an earlier
  // registration in place.
  nameByFile_[file] = data->name;
  armatures_[data->name] = std::move(data);
  return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& file) {
  auto it = nameByFile_.find(file);
  if (it == nameByFile_.end()) return;
  // This must come before the file entry is erased, because the name it uses is stored in that
  // entry.
  armatures_.erase(it->second);
  nameByFile_.erase(it);
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
  auto it = armatures_.find(name);
  return it == armatures_.end() ? nullptr : it->second;
}

void ArmatureDataManager::clear() {
  armatures_.clear();
  nameByFile_.clear();
}

}  // namespace eng
