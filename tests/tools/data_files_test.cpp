// Text assets: particle descriptions, the banner armature, the shaders, the string tables.
#include "tools/asset_test_support.h"

#include <nlohmann/json.hpp>
#include <tinyxml2.h>

#include <set>

namespace fs = std::filesystem;
using namespace assetgen;
using namespace assetgen::testing;

namespace {

// A missing or non-numeric entry records a failure and yields 0.0 instead of ending the test, so
// one run can report several bad keys. A later check on the same key may then fail as well: a
// missing maxParticles also fails the test for more than 0.
double number(const PlistValue& dict, const char* key) {
  const PlistValue* v = dict.find(key);
  EXPECT_TRUE(v && v->number()) << "missing number " << key;
  return v && v->number() ? *v->number() : 0.0;
}

// The ASSERT here returns from this helper only, so the calling test goes on to its next key. A
// missing channel is reported by number(), and the 0.0 it returns then passes the range check, so
// it is reported once.
void expectColor(const PlistValue& dict, const char* key) {
  const PlistValue* c = dict.find(key);
  ASSERT_TRUE(c && c->isDict()) << key;
  for (const char* channel : {"r", "g", "b", "a"}) {
    const double v = number(*c, channel);
    EXPECT_TRUE(v >= 0 && v <= 1) << key << "." << channel << " = " << v;
  }
}

TEST(Particles, EveryDescriptionIsCompleteAndUsesAnExistingFrame) {
  int count = 0;
  // Directory order is unspecified, so no check may depend on it. Every entry is loaded and
  // counted, so a stray file in this folder fails the test.
  for (const auto& entry : fs::directory_iterator(assetsDir() / "effect")) {
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    const auto plist = loadPlistFile(entry.path());
    ASSERT_TRUE(plist && plist->isDict()) << "not a property list";
    // Only presence and numeric type matter for these keys, so the returned values are dropped;
    // the few with limits are read again below.
    for (const char* key : {"duration", "maxParticles", "emissionRate", "life", "lifeVariance", "angle", "angleVariance",
                            "speed", "speedVariance", "gravityX", "gravityY", "positionVarianceX", "positionVarianceY",
                            "startSize", "startSizeVariance", "endSize", "endSizeVariance", "startSpin", "endSpin"})
      number(*plist, key);
    for (const char* key : {"startColor", "startColorVariance", "endColor", "endColorVariance"}) expectColor(*plist, key);
    const PlistValue* texture = plist->find("texture");
    ASSERT_TRUE(texture && texture->string());
    EXPECT_NE(findFrame(*texture->string()), nullptr) << "texture frame " << *texture->string();
    ASSERT_TRUE(plist->find("additive") && plist->find("additive")->boolean());
    EXPECT_GT(number(*plist, "maxParticles"), 0);
    EXPECT_GT(number(*plist, "life"), 0);
    const double duration = number(*plist, "duration");
    // rfind with position 0 can only match at the start, so this asks whether the name begins with
    // the prefix, whatever suffix follows.
    const bool trail = name.rfind("particle_collect_star", 0) == 0;
    if (trail) {
      EXPECT_EQ(duration, -1) << "a star trail runs until its star is removed";
    } else {
      // Everything else is removed when finished, so it must finish; removal bursts within a second.
      EXPECT_GE(duration, 0);
      // The worst case is a particle emitted at the very end that lives the longest. A duration of
      // 0.1, a life of 0.5 and a variance of 0.2 end at 0.8, inside the 1.0 limit.
      const double end = duration + number(*plist, "life") + number(*plist, "lifeVariance");
      EXPECT_LE(end, name.rfind("particle_newBest", 0) == 0 ? 2.0 : 1.0);
    }
    ++count;
  }
  // The expected total is 23. Without it, deleted descriptions would go unnoticed, since the loop
  // checks only what it finds.
  EXPECT_EQ(count, 1 + 7 + 7 + 3 + 2 + 3);
}

TEST(Armature, BannerHasAppearAndDisappearOverExistingBonesAndFrames) {
  // The last argument turns parse exceptions off, so malformed text comes back as a discarded
  // value for the assertion below. The later at() calls still throw on a missing field, which also
  // fails the test.
  const auto doc = nlohmann::json::parse(readText(assetsDir() / "animation/NewBestAnimation/NewAnimation.ExportJson"),
                                         nullptr, false);
  ASSERT_FALSE(doc.is_discarded());
  EXPECT_EQ(doc.value("name", ""), "NewAnimation");
  std::set<std::string> bones;
  // Bones are checked in file order against those already seen. A bone's own name is inserted
  // last, so a bone that names itself or a later bone as parent fails; an empty parent marks a
  // root.
  for (const auto& bone : doc.at("bones")) {
    const std::string parent = bone.at("parent");
    EXPECT_TRUE(parent.empty() || bones.count(parent)) << "parent after child: " << bone.at("name");
    const std::string frame = bone.at("frame");
    EXPECT_TRUE(frame.empty() || findFrame(frame)) << "bone frame " << frame;
    bones.insert(bone.at("name").get<std::string>());
  }
  for (const char* movement : {"appear", "disappear"}) {
    SCOPED_TRACE(movement);
    const auto& m = doc.at("movements").at(movement);
    const double duration = m.at("duration");
    EXPECT_GT(duration, 0);
    EXPECT_FALSE(m.at("loop").get<bool>());
    for (const auto& [bone, keys] : m.at("tracks").items()) {
      EXPECT_TRUE(bones.count(bone)) << bone;
      // Starting below zero lets a first key at t = 0 pass, while the strict comparison rejects
      // repeated times: 0, 0.5, 0.5 fails at the third key.
      double last = -1;
      for (const auto& key : keys) {
        const double t = key.at("t");
        EXPECT_GT(t, last) << bone;
        EXPECT_LE(t, duration) << bone;
        for (const char* field : {"x", "y", "scaleX", "scaleY", "rotation", "opacity"}) EXPECT_TRUE(key.at(field).is_number());
        last = t;
      }
    }
  }
  // The banner is unfolded at the end of "appear" and folded away at the end of "disappear".
  const auto& bodyIn = doc["movements"]["appear"]["tracks"]["body"];
  const auto& bodyOut = doc["movements"]["disappear"]["tracks"]["body"];
  EXPECT_LT(bodyIn.front()["scaleX"].get<double>(), 0.2);
  // These comparisons are exact on purpose: the last keys must hold 1.0 and 0.0 themselves, not
  // values close to them.
  EXPECT_EQ(bodyIn.back()["scaleX"].get<double>(), 1.0);
  EXPECT_EQ(bodyOut.back()["opacity"].get<double>(), 0.0);
}

TEST(Shaders, UseTheEngineNamesAndTheLuminanceWeights) {
  // The shaders are searched as text and not compiled, so even a change of spacing inside one of
  // these declarations fails the test.
  const std::string vs = readText(assetsDir() / "shaders/sprite.vs");
  for (const char* name : {"attribute vec4 a_position", "attribute vec2 a_texCoord", "attribute vec4 a_color",
                           "uniform mat4 u_MVPMatrix", "varying vec2 v_texCoord", "varying vec4 v_fragmentColor"})
    EXPECT_NE(vs.find(name), std::string::npos) << name;
  const std::string fs = readText(assetsDir() / "shaders/grayFilter.fs");
  for (const char* name : {"uniform sampler2D u_texture", "varying vec2 v_texCoord", "varying vec4 v_fragmentColor",
                           "vec3(0.299, 0.587, 0.114)", "texel.a) * v_fragmentColor.a", "precision mediump float"})
    EXPECT_NE(fs.find(name), std::string::npos) << name;
}

TEST(Strings, EveryLanguageHasEveryDialogKeyTranslated) {
  const char* const keys[] = {"rate_title", "rate_tip", "rate", "rate_text_1", "rate_text_2", "rate_text_3", "rate_text_4",
                              "rate_text_5", "thanks", "improve", "feedback_text_1", "feedback_text_2", "feedback_text_3",
                              "feedback_text_4", "feedback_text_5", "thanks_for_feedback", "close", "saveTip", "saveFaild",
                              "linkRefused"};
  std::map<std::string, std::string> english;
  // English must stay first: its texts fill the map that the other languages are compared with.
  for (const char* language : {"english", "spanish", "portuguess", "russian"}) {
    SCOPED_TRACE(language);
    const auto plist = loadPlistFile(assetsDir() / language / "strings.plist");
    ASSERT_TRUE(plist && plist->dict());
    for (const char* key : keys) {
      const PlistValue* v = plist->find(key);
      ASSERT_TRUE(v && v->string()) << key;
      EXPECT_FALSE(v->string()->empty()) << key;
      if (std::string(language) == "english") {
        english[key] = *v->string();
      } else {
        // A text identical to the English one counts as untranslated, even if the word happens to
        // be the same in both languages.
        EXPECT_NE(*v->string(), english[key]) << key << " left in English";
      }
    }
  }
}

TEST(Strings, ToolkitTableIsTheItemListItsReaderExpects) {
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.LoadFile((assetsDir() / "config/strMap.xml").c_str()), tinyxml2::XML_SUCCESS);
  const tinyxml2::XMLElement* root = doc.FirstChildElement("string");
  ASSERT_NE(root, nullptr);
  std::map<std::string, std::string> items;
  // Attribute() returns null when the attribute is absent, and a std::string must not be built
  // from null, hence the empty fallbacks. If a key occurs twice, the later item wins.
  for (auto* item = root->FirstChildElement("item"); item; item = item->NextSiblingElement("item"))
    items[item->Attribute("key") ? item->Attribute("key") : ""] = item->Attribute("value") ? item->Attribute("value") : "";
  for (const char* key : {"saveTip", "saveFaild", "linkRefused"}) {
    // The count must come before items[key], which would insert an empty entry and make a missing
    // key look like an empty text.
    ASSERT_TRUE(items.count(key)) << key;
    EXPECT_FALSE(items[key].empty()) << key;
  }
}

}  // namespace
