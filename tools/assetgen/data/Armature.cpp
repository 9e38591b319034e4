// Bones hold the banner's parts (rays, body, two ribbon ends, caption); keyframes are absolute poses in the
// parent's space, and `ease` shapes the segment that starts at a keyframe.
#include "data/Armature.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace assetgen {
namespace {

using Json = nlohmann::ordered_json;

// Builds the JSON for a banner animation of six bones and two movements, and writes it as a text
// asset. Rows of numbers become keyframes, grouped into tracks that carry the names of the bones
// they move. The disappear movement starts from the exact poses in which appear ends, so the two
// join without a jump; a change to one resting pose has to be made in both. The ordered JSON type
// keeps insertion order, which keeps the text stable.
struct Key {
  double t, x, y, scaleX, scaleY, rotation, opacity;
  const char* ease = "linear";
};

// Rows are filled by position as time, x, y, scaleX, scaleY, rotation, opacity and ease; a row
// that leaves out the last gets "linear".
Json keyframes(const std::vector<Key>& keys) {
  Json out = Json::array();
  for (const Key& k : keys)
    out.push_back({{"t", k.t}, {"x", k.x}, {"y", k.y}, {"scaleX", k.scaleX}, {"scaleY", k.scaleY},
                   {"rotation", k.rotation}, {"opacity", k.opacity}, {"ease", k.ease}});
  return out;
}

Json bone(const char* name, const char* parent, const char* frame, double x, double y, int z) {
  return {{"name", name}, {"parent", parent}, {"frame", frame}, {"x", x}, {"y", y}, {"pivotX", 0.5}, {"pivotY", 0.5}, {"z", z}};
}

// Each track ends with a key at 1.5, matching the duration, so parts that settle earlier hold
// their pose to the end.
Json appear() {
  Json tracks;
  tracks["rays"] = keyframes({{0, 0, 0, 0.3, 0.3, 0, 0, "quadOut"}, {0.4, 0, 0, 1, 1, 45, 255}, {1.5, 0, 0, 1.05, 1.05, 120, 255}});
  tracks["body"] = keyframes({{0, 0, 0, 0.05, 0.6, 0, 0}, {0.08, 0, 0, 0.08, 0.7, 0, 255, "backOut"}, {0.38, 0, 0, 1, 1, 0, 255},
                              {1.5, 0, 0, 1, 1, 0, 255}});
  // Both ribbon ends share one image, and the negative scaleX mirrors it for the left side. The
  // end stays at opacity 0 until 0.25, then moves from -30 to -236 by 0.5.
  tracks["endLeft"] = keyframes({{0, -30, -14, -0.3, 1, 0, 0}, {0.25, -30, -14, -0.3, 1, 0, 0, "backOut"},
                                 {0.5, -236, -14, -1, 1, 0, 255}, {1.5, -236, -14, -1, 1, 0, 255}});
  tracks["endRight"] = keyframes({{0, 30, -14, 0.3, 1, 0, 0}, {0.25, 30, -14, 0.3, 1, 0, 0, "backOut"},
                                  {0.5, 236, -14, 1, 1, 0, 255}, {1.5, 236, -14, 1, 1, 0, 255}});
  // The caption grows past its final size, to 1.15 at 0.55, and settles at 1 by 0.7.
  tracks["caption"] = keyframes({{0, 0, 4, 0, 0, 0, 0}, {0.3, 0, 4, 0, 0, 0, 0, "quadOut"}, {0.55, 0, 4, 1.15, 1.15, 0, 255},
                                 {0.7, 0, 4, 1, 1, 0, 255}, {1.5, 0, 4, 1, 1, 0, 255}});
  return {{"duration", 1.5}, {"loop", false}, {"tracks", tracks}};
}

// The last track to finish is the body at 0.4, so every part has reached opacity 0 before the
// duration of 0.45 runs out.
Json disappear() {
  Json tracks;
  tracks["rays"] = keyframes({{0, 0, 0, 1.05, 1.05, 120, 255, "quadIn"}, {0.35, 0, 0, 0.5, 0.5, 160, 0}});
  tracks["body"] = keyframes({{0, 0, 0, 1, 1, 0, 255}, {0.15, 0, 0, 1, 1, 0, 255, "quadIn"}, {0.4, 0, 0, 0.02, 0.6, 0, 0}});
  tracks["endLeft"] = keyframes({{0, -236, -14, -1, 1, 0, 255, "quadIn"}, {0.22, -30, -14, -0.3, 1, 0, 0}});
  tracks["endRight"] = keyframes({{0, 236, -14, 1, 1, 0, 255, "quadIn"}, {0.22, 30, -14, 0.3, 1, 0, 0}});
  tracks["caption"] = keyframes({{0, 0, 4, 1, 1, 0, 255, "quadIn"}, {0.15, 0, 4, 0.6, 0.6, 0, 0}});
  return {{"duration", 0.45}, {"loop", false}, {"tracks", tracks}};
}

}  // namespace

std::string newBestArmatureJson() {
  Json doc;
  doc["format"] = "blockgrid-armature";
  doc["version"] = 1;
  doc["name"] = "NewAnimation";
  doc["frames"] = {"newbest_banner_rays.png", "newbest_banner_end.png", "newbest_banner_body.png", "newbest_banner_text.png"};
  // The positions repeat the resting poses of the tracks, such as -236, -14 for the left end, and
  // should change together with them.
  doc["bones"] = {bone("root", "", "", 0, 0, 0),
                  bone("rays", "root", "newbest_banner_rays.png", 0, 0, 0),
                  bone("endLeft", "root", "newbest_banner_end.png", -236, -14, 1),
                  bone("endRight", "root", "newbest_banner_end.png", 236, -14, 1),
                  bone("body", "root", "newbest_banner_body.png", 0, 0, 2),
                  bone("caption", "root", "newbest_banner_text.png", 0, 4, 3)};
  // A braced list of pairs that each start with a string becomes a JSON object, while the list of
  // bones, whose items are objects, becomes an array.
  doc["movements"] = {{"appear", appear()}, {"disappear", disappear()}};
  return doc.dump(2) + "\n";
}

bool writeArmature(Output& out) {
  return out.writeText("animation/NewBestAnimation/NewAnimation.ExportJson", newBestArmatureJson());
}

}  // namespace assetgen
