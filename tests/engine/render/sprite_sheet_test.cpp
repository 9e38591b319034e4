// Sprite-sheet property lists: frames registered with their geometry; malformed sheets and frames rejected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/render/SpriteSheet.h"
#include "engine/services_fixtures.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

// Builds small property lists as text, writes them to a temporary asset folder and checks what
// loadSpriteSheet makes of them. The text is nested from the inside out: intKey feeds fields,
// fields go into frameEntry, and the joined entries go into sheet. Results are read back from the
// shared SpriteFrameCache, and the page texture comes through a loader that a test can install in
// the shared TextureCache. Both are shared state, so a test must not leave its loader behind.
std::string frameEntry(const std::string& name, const std::string& fields) {
  return "<key>" + name + "</key><dict>" + fields + "</dict>";
}

std::string intKey(const char* key, int value) {
  return std::string("<key>") + key + "</key><integer>" + std::to_string(value) + "</integer>";
}

// The width and height are those of the upright image. A rotated frame takes h by w on the page,
// so 10 x 50 is stored as 50 x 10.
std::string fields(int x, int y, int w, int h, int ox, int oy, int sw, int sh, bool rotated) {
  return intKey("x", x) + intKey("y", y) + intKey("w", w) + intKey("h", h) + intKey("offsetX", ox) +
         intKey("offsetY", oy) + intKey("sourceW", sw) + intKey("sourceH", sh) + "<key>rotated</key>" +
         (rotated ? "<true/>" : "<false/>");
}

// The page size is written into the sheet itself, so the bounds of a frame can be checked even
// when no texture is loaded. Names are inserted unescaped and must not contain XML markup.
std::string sheet(const std::string& texture, const std::string& frames, int width = 128, int height = 64) {
  return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>texture</key><string>" + texture +
         "</string>" + intKey("width", width) + intKey("height", height) + "<key>frames</key><dict>" + frames +
         "</dict></dict></plist>";
}

class SpriteSheetTest : public EngineFixture {
 protected:
  void TearDown() override {
    // A test's loader may capture its local variables by reference. Those are gone by now, so the
    // loader has to be dropped before anything else can ask for a texture.
    TextureCache::shared().setLoader(nullptr);
    EngineFixture::TearDown();
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next line loads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(assets_.path() / name) << text; }

  // Creates the img folder that the tests write into; write() itself makes no folders.
  testing_support::AssetFolder assets_{"img"};
};

TEST_F(SpriteSheetTest, RegistersEveryFrameWithItsGeometry) {
  write("img/game.plist", sheet("game.png", frameEntry("block.png", fields(2, 4, 30, 20, 1, -2, 34, 26, false)) +
                                                frameEntry("tall.png", fields(40, 0, 10, 50, 0, 0, 10, 50, true))));
  EXPECT_EQ(loadSpriteSheet("img/game.plist"), 2);  // headless: no page, frames still registered
  SpriteFrame* block = SpriteFrameCache::shared().getSpriteFrameByName("block.png");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->getRect(), Rect(2, 4, 30, 20));
  EXPECT_EQ(block->getOffset(), Vec2(1, -2));
  EXPECT_EQ(block->getOriginalSize(), Size(34, 26));
  EXPECT_FALSE(block->isRotated());
  EXPECT_EQ(block->getTexture(), nullptr);
  SpriteFrame* tall = SpriteFrameCache::shared().getSpriteFrameByName("tall.png");
  ASSERT_NE(tall, nullptr);
  EXPECT_TRUE(tall->isRotated());  // stored 50 wide and 10 high, which fits the 128 x 64 page
  // Unloading returns how many frames it took out, matching the count from loading.
  EXPECT_EQ(unloadSpriteSheet("img/game.plist"), 2);
  EXPECT_FALSE(SpriteFrameCache::shared().hasSpriteFrame("block.png"));
}

TEST_F(SpriteSheetTest, PageComesFromTheTextureCacheBesideThePlist) {
  std::string askedFor;
  TextureCache::shared().setLoader([&askedFor](const std::string& fullPath) {
    askedFor = fullPath;
    return Texture2D::create(fullPath, 128, 64);
  });
  write("img/game.png", "not read by this loader");
  write("img/game.plist", sheet("game.png", frameEntry("a.png", fields(0, 0, 8, 8, 0, 0, 8, 8, false))));
  EXPECT_EQ(loadSpriteSheet("img/game.plist"), 1);
  // The sheet names just "game.png"; the folder of the plist is put in front of it before the
  // search path is applied.
  EXPECT_EQ(askedFor, (assets_.path() / "img/game.png").string());
  SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName("a.png");
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->getTexture(), nullptr);
  EXPECT_EQ(frame->getTexture()->getPath(), askedFor);
}

TEST_F(SpriteSheetTest, BadFramesAreSkippedAndTheRestLoad) {
  struct Case {
    const char* name;
    std::string fields;
  };
  // The first case ends at 120 + 20 = 140, past the width of 128. The second would fit upright,
  // since 40 + 10 = 50, but rotated it is 30 high and ends at 70, past the height of 64. The last
  // one has every number right, so only the type of its flag can reject it.
  const Case bad[] = {
      {"outside the page", fields(120, 0, 20, 10, 0, 0, 20, 10, false)},
      {"rotated outside the page", fields(0, 40, 30, 10, 0, 0, 30, 10, true)},
      {"zero size", fields(0, 0, 0, 10, 0, 0, 0, 10, false)},
      {"negative origin", fields(-1, 0, 10, 10, 0, 0, 10, 10, false)},
      {"source smaller than stored", fields(0, 0, 10, 10, 0, 0, 5, 10, false)},
      {"field missing", intKey("x", 0) + intKey("y", 0)},
      {"rotated not a boolean",
       intKey("x", 0) + intKey("y", 0) + intKey("w", 1) + intKey("h", 1) + intKey("offsetX", 0) + intKey("offsetY", 0) +
           intKey("sourceW", 1) + intKey("sourceH", 1) + "<key>rotated</key><string>yes</string>"},
  };
  std::string frames = frameEntry("good.png", fields(0, 0, 10, 10, 0, 0, 10, 10, false));
  // The case name doubles as the frame name, which lets the final loop look each one up.
  for (const Case& c : bad) frames += frameEntry(c.name, c.fields);
  write("img/mixed.plist", sheet("mixed.png", frames));
  // The result counts the frames registered, not those listed: one of eight here.
  EXPECT_EQ(loadSpriteSheet("img/mixed.plist"), 1);
  EXPECT_TRUE(SpriteFrameCache::shared().hasSpriteFrame("good.png"));
  for (const Case& c : bad) EXPECT_FALSE(SpriteFrameCache::shared().hasSpriteFrame(c.name)) << c.name;
}

TEST_F(SpriteSheetTest, UnusableSheetsLoadNothing) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The two cases with a bad page path hold a valid frame, so the path alone is what refuses the
  // sheet.
  const Case cases[] = {
      {"missing file", ""},
      {"not a plist", "hello"},
      {"no frames", "<plist version=\"1.0\"><dict><key>texture</key><string>a.png</string></dict></plist>"},
      {"page outside the folder", sheet("../secret.png", frameEntry("a.png", fields(0, 0, 1, 1, 0, 0, 1, 1, false)))},
      {"absolute page", sheet("/etc/a.png", frameEntry("a.png", fields(0, 0, 1, 1, 0, 0, 1, 1, false)))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = std::string("img/") + c.name + ".plist";
    // An empty text means that no file is written at all.
    if (!c.text.empty()) write(name, c.text);
    // A refused sheet returns -1, unlike a sheet that loads and reports a count of frames.
    EXPECT_EQ(loadSpriteSheet(name), -1);
  }
  EXPECT_EQ(SpriteFrameCache::shared().size(), 0u);
}

}  // namespace
}  // namespace eng
