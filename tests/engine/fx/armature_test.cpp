// The armature player: keyframed bone poses, movement events (once, at the movement's end), chaining
// movements from the handler, and malformed files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FileLoader.h"
#include "engine/core/Sprite.h"
#include "engine/fx/Armature.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

// The asset generator's format (docs/formats.md), cut down to what the cases need.
const char* kBanner = R"({
  "format": "blockgrid-armature", "version": 1, "name": "Banner",
  "frames": ["banner_body.png", "crown.png"],
  "bones": [
    {"name": "root", "parent": "", "frame": "", "x": 0, "y": 0},
    {"name": "body", "parent": "root", "frame": "banner_body.png", "x": 0, "y": 0, "pivotX": 0.5, "pivotY": 0.5},
    {"name": "crown", "parent": "body", "frame": "crown.png", "x": 0, "y": 40, "z": 2}
  ],
  "movements": {
    "appear": {"duration": 1.0, "loop": false, "tracks": {
      "body": [{"t": 0, "scaleX": 0, "opacity": 0}, {"t": 0.5, "scaleX": 1, "opacity": 255}],
      "crown": [{"t": 0, "rotation": -90, "ease": "quadIn"}, {"t": 1.0, "rotation": 0}]
    }},
    "disappear": {"duration": 0.4, "tracks": {
      "body": [{"t": 0, "opacity": 255}, {"t": 0.4, "opacity": 0}]
    }},
    "idle": {"duration": 0.5, "loop": true, "tracks": {}}
  }
})";

// Writes the banner description to a real file and loads it through FileLoader, so the cases run
// the same path from disk to parsed data to player. The process id in the folder name keeps test
// processes running at once apart.
class ArmatureTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("fx_armature_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "animation");
    std::ofstream(dir_ / "animation/Banner.ExportJson") << kBanner;
    FileLoader::shared().setSearchPaths({dir_.string()});
    registerPlaceholderFrames({"banner_body.png", "crown.png"}, Size(100, 40));
    // A fatal failure in SetUp keeps the test body from running, so no case goes on without the
    // banner data.
    ASSERT_TRUE(ArmatureDataManager::shared().addArmatureFileInfo("animation/Banner.ExportJson"));
  }
  // The armature data and the search paths are shared state and would leak into later tests, so
  // both are reset before the folder they came from is deleted.
  void TearDown() override {
    ArmatureDataManager::shared().clear();
    FileLoader::shared().setSearchPaths({});
    std::filesystem::remove_all(dir_);
    EngineFixture::TearDown();
  }
  // One reported movement event; the time is the director's clock read inside the handler, which
  // shows when the event fired and not just that it did.
  struct Event {
    MovementEventType type;
    std::string name;
    double at;
  };
  std::vector<Event> events_;
  std::filesystem::path dir_;
};

TEST_F(ArmatureTest, AppearCompletesOnceAtItsEndAndPosesAlongTheWay) {
  Armature* armature = Armature::create("Banner");
  ASSERT_NE(armature, nullptr);
  scene()->addChild(armature);
  // Set before play() so that the START event is recorded too.
  armature->getAnimation()->setMovementEventCallback([&](Armature* a, MovementEventType type, const std::string& name) {
    EXPECT_EQ(a, armature);
    events_.push_back({type, name, director().getTotalTime()});
  });
  ASSERT_TRUE(armature->getAnimation()->play("appear"));
  Bone* body = armature->getBone("body");
  Bone* crown = armature->getBone("crown");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(crown->getParent(), body);
  EXPECT_EQ(body->getParent(), armature->getBone("root"));
  // No step has run yet: play() itself puts the bones in the pose of time 0, so the resting pose
  // does not flash up first.
  EXPECT_EQ(body->getOpacity(), 0);
  step(0.25);
  // Halfway between the keyframes at 0 and 0.5 s, scaleX going from 0 to 1 is 0.5.
  EXPECT_NEAR(body->getScaleX(), 0.5f, 1e-4);
  // The crown's keyframes are 1 s apart, so progress is 0.25; squared by the ease it is 0.0625,
  // and -90 + 90 * 0.0625 = -84.375 degrees.
  EXPECT_NEAR(crown->getRotation(), -90 + 90 * 0.25f * 0.25f, 1e-3);  // quadIn
  EXPECT_EQ(crown->getDisplay()->getSpriteFrameName(), "crown.png");
  EXPECT_EQ(crown->getPosition(), Vec2(0, 40));  // no keyframe moves it: the rest pose holds
  // The root bone names no frame, so it carries a transform for its children but has nothing to
  // show.
  EXPECT_EQ(armature->getBone("root")->getDisplay(), nullptr);
  // Brings the clock to 0.95 s, just short of the end; the next 0.1 s crosses it.
  step(0.7);
  EXPECT_EQ(events_.size(), 1u);  // START only
  step(0.1);
  ASSERT_EQ(events_.size(), 2u);
  EXPECT_EQ(events_[1].type, MovementEventType::COMPLETE);
  EXPECT_EQ(events_[1].name, "appear");
  // The clock stands at about 1.05 s by now, but the event must have fired when the movement
  // reached 1.0 s.
  EXPECT_NEAR(events_[1].at, 1.0, 1e-4);
  EXPECT_EQ(crown->getRotation(), 0);
  // A finished movement stays silent: two more seconds must add no event.
  step(2);
  EXPECT_EQ(events_.size(), 2u);
  EXPECT_FALSE(armature->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, HandlerChainsTheNextMovementAndRemovesTheArmature) {
  Armature* armature = Armature::create("Banner");
  scene()->addChild(armature, 199);
  std::vector<std::string> completed;
  // Both branches act on the player while it is still reporting the event: one starts another
  // movement, the other takes the armature out of the scene. The player has to survive either once
  // the handler returns.
  armature->getAnimation()->setMovementEventCallback([&](Armature* a, MovementEventType type, const std::string& name) {
    if (type != MovementEventType::COMPLETE) return;
    completed.push_back(name);
    if (name == "appear") a->getAnimation()->play("disappear");
    else a->removeFromParent();
  });
  armature->getAnimation()->play("appear");
  step(1.0);
  EXPECT_EQ(completed, std::vector<std::string>{"appear"});
  // The movement started inside the handler must stay current; finishing "appear" may not
  // overwrite it afterwards.
  EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "disappear");
  step(0.5);  // disappear lasts until its last keyframe, 0.4 s
  EXPECT_EQ(completed, (std::vector<std::string>{"appear", "disappear"}));
  EXPECT_EQ(scene()->getChildrenCount(), 0u);
  step(kFrame);  // the released armature is gone without trouble
}

TEST_F(ArmatureTest, LoopingMovementReportsEachLoopAndNeverCompletes) {
  Armature* armature = Armature::create("Banner");
  scene()->addChild(armature);
  armature->getAnimation()->setMovementEventCallback(
      [&](Armature*, MovementEventType type, const std::string& name) { events_.push_back({type, name, 0}); });
  armature->getAnimation()->play("idle");
  step(1.6);
  // 1.6 s holds three whole loops of 0.5 s, so there is one START and three loop events; the last
  // 0.1 s reports nothing.
  ASSERT_EQ(events_.size(), 4u);
  // Begins at 1 because entry 0 is the START event.
  for (size_t i = 1; i < events_.size(); ++i) EXPECT_EQ(events_[i].type, MovementEventType::LOOP_COMPLETE);
  EXPECT_TRUE(armature->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, UnknownNamesAndMalformedFilesFailCleanly) {
  EXPECT_EQ(Armature::create("Nope"), nullptr);
  Armature* armature = Armature::create("Banner");
  // A known armature asked for an unknown movement reports false from play().
  EXPECT_FALSE(armature->getAnimation()->play("dance"));
  // Inputs the parser must refuse, among them a foreign format or version, a parent listed after
  // its child, two bones of one name, a track for a bone that does not exist, a track without
  // keyframes, an unknown ease, and movements given as an array. Bones must therefore come in the
  // file with parents first.
  const char* broken[] = {
      "", "[]", "{\"name\": \"A\"}", "{\"name\": \"A\", \"bones\": []}",
      R"({"name": "A", "format": "other", "bones": [{"name": "b"}]})",
      R"({"name": "A", "version": 2, "bones": [{"name": "b"}]})",
      R"({"name": "A", "bones": [{"name": "b", "parent": "later"}, {"name": "later"}]})",
      R"({"name": "A", "bones": [{"name": "b"}, {"name": "b"}]})",
      R"({"name": "A", "bones": [{"name": "b"}], "movements": {"m": {"tracks": {"x": [{"t": 0}]}}}})",
      R"({"name": "A", "bones": [{"name": "b"}], "movements": {"m": {"tracks": {"b": []}}}})",
      R"({"name": "A", "bones": [{"name": "b"}], "movements": {"m": {"tracks": {"b": [{"t": 0, "ease": "wobble"}]}}}})",
      R"({"name": "A", "bones": [{"name": "b"}], "movements": [{"name": "m"}]})",
      R"({"name": "A", "bones": [{"name": 7}]})",
  };
  for (const char* text : broken) {
    // Fresh for each text, so an error message left by an earlier one cannot pass for this one's.
    ArmatureData data;
    std::string error;
    EXPECT_FALSE(parseArmatureFile(text, data, error)) << text;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(ArmatureDataManager::shared().addArmatureFileInfo("animation/missing.ExportJson"));
}

}  // namespace
}  // namespace eng
