// Saving a node as a picture: the file name, keeping only the latest picture, the gallery copy and its tip,
// and failures that change nothing; and the asset search order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "GuiFixture.h"
#include "engine/core/Actions.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Renderer.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Texture2D.h"
#include "game/guilib/Classes/gui/zubHelper.h"

namespace {

// A renderer with offscreen targets whose pixels are plain grey, so pictures can be written headless.
class OffscreenRenderer : public eng::NullRenderer {
 public:
  // The texture serves only to carry the size, which readRenderTarget uses to work out how many
  // bytes to hand back.
  eng::Texture2D* createRenderTarget(int w, int h) override { return eng::Texture2D::create("target", w, h); }
  // Reporting success lets the save go on to the read-back although nothing is drawn.
  bool beginRenderTarget(eng::Texture2D*, const eng::Color4B*) override { return true; }
  // Gives four bytes per pixel, all 128, alpha included: a 4 × 3 target yields 48 bytes. The sizes
  // are widened before they are multiplied, so the product is not computed in int.
  bool readRenderTarget(eng::Texture2D* target, std::vector<uint8_t>& rgba) override {
    rgba.assign(size_t(target->getPixelsWide()) * size_t(target->getPixelsHigh()) * 4, 128);
    return true;
  }
};

}  // namespace

// Gives each saving test a renderer that can produce pixels, a small node in the scene to
// photograph and a host that answers the gallery copy. The base SetUp runs first, because the
// director, scene and host used here come from it.
class SaveToFileTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    director().setRenderer(&renderer);
    node = eng::Node::create();
    node->setContentSize(eng::Size(4, 3));
    scene()->addChild(node);
    using Text = const std::string&;
    // The lambda reads copyWorks at the time of each call, so a test can make the copy fail
    // between two saves.
    host().add<bool(Text, Text)>(hostclass::kFunctionLibrary, "copyToPhoto", [this](Text, Text) { return copyWorks; });
  }
  void TearDown() override {
    // The director was given the address of a member of this fixture, so it has to let go before
    // the fixture is destroyed.
    director().setRenderer(nullptr);
    GuiFixture::TearDown();
  }

  // Reads the setting in which the save helper notes the path of its latest picture; the next save
  // uses that note to find the file to delete.
  static std::string recorded() { return eng::SettingsStore::shared().getString("preSaveImageFile", ""); }
  // The name is appended as it is, so this relies on the directory ending in a separator.
  static std::string writable(const std::string& name) { return eng::FileLoader::shared().writableDirectory() + name; }

  OffscreenRenderer renderer;
  eng::Node* node = nullptr;
  bool copyWorks = true;
};

TEST_F(SaveToFileTest, SavesUnderTheWritableDirectoryAndKeepsOnlyTheLatest) {
  int calls = 0;
  ASSERT_TRUE(zub_SaveToFile(node, eng::CallFunc::create([&] { ++calls; }), "first.png", false, false));
  // No frame has been stepped, so the callback ran before zub_SaveToFile returned.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(recorded(), writable("first.png"));
  EXPECT_TRUE(std::filesystem::exists(writable("first.png")));

  // This overload takes no callback, and its last argument is put in front of the name.
  ASSERT_TRUE(zub_SaveToFile(node, "second.png", false, false, "shot_"));
  EXPECT_EQ(recorded(), writable("shot_second.png"));
  EXPECT_TRUE(std::filesystem::exists(writable("shot_second.png")));
  EXPECT_FALSE(std::filesystem::exists(writable("first.png")));

  // The recorded path and the new path are now the same file. Deleting the previous picture
  // without comparing the two would destroy the one just written.
  ASSERT_TRUE(zub_SaveToFile(node, nullptr, "shot_second.png", false, false));
  EXPECT_TRUE(std::filesystem::exists(writable("shot_second.png"))) << "saving under the same name keeps it";
  EXPECT_TRUE(host().calls().empty()) << "no gallery copy was asked for";
}

TEST_F(SaveToFileTest, AnEmptyNameIsMadeFromTheLocalTime) {
  ASSERT_TRUE(zub_SaveToFile(node, nullptr, "", false, false));
  const std::string name = recorded().substr(recorded().rfind('/') + 1);
  std::tm now = zub_GetTimeInfo();
  // Searching backwards from position 0 makes this a starts-with test. The month is the raw
  // tm_mon, which counts from 0, so a picture saved in March 2024 begins with "2024_2_".
  EXPECT_EQ(name.rfind(std::to_string(now.tm_year + 1900) + "_" + std::to_string(now.tm_mon) + "_", 0), 0u) << name;
  EXPECT_EQ(name.substr(name.size() - 4), ".png");
  // Five underscores separate six parts.
  EXPECT_EQ(std::count(name.begin(), name.end(), '_'), 5);
}

TEST_F(SaveToFileTest, TheGalleryCopyGetsThePathAndFileNameAndTheTipSaysHowItWent) {
  // The tip texts are looked up in this file by key, so the keys must be spelled exactly as here.
  writeAsset("config/strMap.xml",
             R"(<string><item key="saveTip" value="Saved!"/><item key="saveFaild" value="Not saved."/></string>)");
  ASSERT_TRUE(zub_SaveToFile(node, nullptr, "pic.png", true, true));
  auto calls = host().callsNamed("copyToPhoto");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{writable("pic.png"), "pic.png"}));
  copyWorks = false;
  // The save still returns true when the gallery copy fails: the result speaks for the file, and
  // the tip speaks for the copy.
  ASSERT_TRUE(zub_SaveToFile(node, nullptr, "pic2.png", true, true));
  ASSERT_TRUE(zub_SaveToFile(node, nullptr, "pic3.png", true, false));
  auto boxes = eng::shownMessageBoxes();
  // Three saves give two boxes, since the last one passed false for the tip.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Saved!");
  EXPECT_EQ(boxes[1].text, "Not saved.");
  EXPECT_EQ(boxes[0].title, "");
}

TEST_F(SaveToFileTest, AFailedSaveDeletesAndRecordsNothing) {
  ASSERT_TRUE(zub_SaveToFile(node, nullptr, "kept.png", false, false));
  int calls = 0;
  auto count = eng::CallFunc::create([&] { ++calls; });
  // One counter serves all three failures, so a final 0 shows that none of them ran the callback.
  // This first name would climb out of the writable directory.
  EXPECT_FALSE(zub_SaveToFile(node, count, "../outside.png", true, true));
  EXPECT_FALSE(zub_SaveToFile(nullptr, count, "x.png", true, true));
  director().setRenderer(nullptr);  // headless: no offscreen target
  EXPECT_FALSE(zub_SaveToFile(node, count, "headless.png", true, true));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(recorded(), writable("kept.png"));
  EXPECT_TRUE(std::filesystem::exists(writable("kept.png")));
  EXPECT_TRUE(host().calls().empty());
  EXPECT_TRUE(eng::shownMessageBoxes().empty());
}

TEST_F(SaveToFileTest, ARecordedPathOutsideTheDataFolderIsNeverDeleted) {
  const std::filesystem::path outside = std::filesystem::temp_directory_path() / "blockgrid-toolkit-keep.png";
  std::ofstream(outside) << "someone else's file";
  // The setting is written directly, as if an earlier save had recorded a foreign path. The new
  // save must succeed and replace the record, yet leave that file alone.
  eng::SettingsStore::shared().setString("preSaveImageFile", outside.string());
  ASSERT_TRUE(zub_SaveToFile(node, nullptr, "new.png", false, false));
  EXPECT_TRUE(std::filesystem::exists(outside));
  EXPECT_EQ(recorded(), writable("new.png"));
  std::filesystem::remove(outside);

  // As text this path starts with the writable directory, yet the ".." leads out of it. Comparing
  // prefixes alone would take the file for one of the helper's own and delete it.
  const std::string escape = writable("../blockgrid-toolkit-escape.png");
  std::ofstream(escape) << "also someone else's";
  eng::SettingsStore::shared().setString("preSaveImageFile", escape);
  ASSERT_TRUE(zub_SaveToFile(node, nullptr, "newer.png", false, false));
  EXPECT_TRUE(std::filesystem::exists(escape));
  EXPECT_EQ(recorded(), writable("newer.png"));
  std::filesystem::remove(escape);
}

class SearchPathTest : public GuiFixture {};

TEST_F(SearchPathTest, FirstSearchPathComesFirst) {
  writeAsset("a/file.txt", "from a");
  writeAsset("b/file.txt", "from b");
  // Both folders hold the same relative name, so the text that comes back tells which folder was
  // searched first. The size check then shows that the new path was added and did not replace the
  // old one.
  eng::FileLoader::shared().setSearchPaths({(folder() / "a").string()});
  zub_SetFirstSearchPath((folder() / "b").string());
  EXPECT_EQ(eng::FileLoader::shared().readText("file.txt").value_or(""), "from b");
  EXPECT_EQ(eng::FileLoader::shared().searchPaths().size(), 2u);
}
