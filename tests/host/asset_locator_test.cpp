// The asset search: which tree each way of starting the game finds, and the one line when there is none.
#include <gtest/gtest.h>

#include <fstream>

#include "host/AssetLocator.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class AssetLocatorTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(root_.create("blockgrid-assets")); }
  void TearDown() override { root_.remove(); }

  // A folder that holds an asset tree (its English string table).
  fs::path tree(const std::string& name) {
    const fs::path folder = root_.path() / name;
    fs::create_directories(folder / "english");
    std::ofstream(folder / "english" / "strings.plist") << "<plist/>";
    return folder;
  }
  // A build folder (marked by its CMakeCache.txt) one up from the binary's, and an install prefix's data
  // folder; the binary is placed by each case.
  void buildFolder(const std::string& name) {
    fs::create_directories(root_.path() / name);
    std::ofstream(root_.path() / name / "CMakeCache.txt") << "# cache\n";
  }
  host::AssetPlaces places(const fs::path& executable) {
    host::AssetPlaces p;
    p.executable = executable;
    p.buildRoot = "..";
    p.installed = "../share/blockgrid";
    return p;
  }
  fs::path path(const std::string& relative) const { return root_.path() / relative; }

  eng::test::TempFolder root_{"BLOCKGRID_TEST_SCRATCH"};
};

TEST_F(AssetLocatorTest, EachWayOfStartingFindsItsOwnTree) {
  buildFolder("build");
  tree("build/assets");
  tree("prefix/share/blockgrid");
  tree("other/assets");  // a tree beside a binary, in no build folder
  struct Case {
    const char* how;
    const char* executable;
    const char* expected;  // empty: nothing found
  };
  const Case cases[] = {
      {"from the build folder", "build/host/blockgrid", "build/assets"},
      {"installed", "prefix/bin/blockgrid", "prefix/share/blockgrid"},
      {"copied out of the build folder", "elsewhere/blockgrid", ""},
      {"beside an assets folder that no build made", "other/host/blockgrid", ""},
  };
  for (const Case& c : cases) {
    const host::AssetSearch found = host::findAssets(places(path(c.executable)));
    EXPECT_EQ(found.found, *c.expected ? path(c.expected) : fs::path()) << c.how;
    EXPECT_EQ(found.error.empty(), *c.expected != '\0') << c.how;
  }
}

TEST_F(AssetLocatorTest, TheFlagThenTheEnvironmentWinAndABadOneIsAnErrorNotAFallBack) {
  buildFolder("build");
  tree("build/assets");
  const fs::path mine = tree("mine"), theirs = tree("theirs");
  host::AssetPlaces p = places(path("build/host/blockgrid"));
  p.environment = theirs.string();
  EXPECT_EQ(host::findAssets(p).found, theirs);
  p.flag = mine.string();
  EXPECT_EQ(host::findAssets(p).found, mine);

  p.flag = path("empty").string();
  host::AssetSearch bad = host::findAssets(p);
  EXPECT_TRUE(bad.found.empty());
  EXPECT_EQ(bad.error, "no asset tree in '" + p.flag + "' (given by --assets)");
  p.flag.clear();
  p.environment = path("nowhere").string();
  EXPECT_NE(host::findAssets(p).error.find("given by BLOCKGRID_ASSETS"), std::string::npos);
}

TEST_F(AssetLocatorTest, NoTreeAnywhereSaysWhereItLookedOnOneLine) {
  buildFolder("build");
  host::AssetPlaces p = places(path("build/bin/blockgrid"));
  const host::AssetSearch search = host::findAssets(p);
  EXPECT_TRUE(search.found.empty());
  EXPECT_EQ(search.error.find('\n'), std::string::npos);
  EXPECT_NE(search.error.find(path("build/share/blockgrid").string()), std::string::npos) << search.error;
  EXPECT_NE(search.error.find(path("build/assets").string()), std::string::npos) << search.error;
  EXPECT_NE(search.error.find("--assets"), std::string::npos) << "says what to do";
}

}  // namespace
