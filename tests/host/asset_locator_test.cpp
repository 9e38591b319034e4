// The asset search: which tree each way of starting the game finds, and the one line when there is none.
#include <gtest/gtest.h>

#include <fstream>

#include "host/AssetLocator.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs host::findAssets over real folders and compares the path or the error text it returns. Each
// case builds the asset trees it wants with tree(), describes where to look with places(), and may
// then set the flag or the environment on the result. Both helpers work under one temporary root,
// which SetUp creates and TearDown removes, so no tree passes from one test to the next.
class AssetLocatorTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(root_.create("blockgrid-assets")); }
  void TearDown() override { root_.remove(); }

  // A folder that holds an asset tree (its English string table).
  fs::path tree(const std::string& name) {
    const fs::path folder = root_.path() / name;
    fs::create_directories(folder / "english");
    // The stream is a temporary, closed at the end of the statement, so the table is on disk
    // before a search runs.
    std::ofstream(folder / "english" / "strings.plist") << "<plist/>";
    return folder;
  }
  // A build folder with its tree, and an install prefix with its own; the binary is placed by each case.
  host::AssetPlaces places(const fs::path& executable) {
    host::AssetPlaces p;
    // No test creates the binary itself; its path alone is what the search gets.
    p.executable = executable;
    p.buildRoot = root_.path() / "build";
    p.buildTree = p.buildRoot / "assets";
    // Relative to the folder of the binary: prefix/bin/blockgrid gives
    // prefix/bin/../share/blockgrid, which is prefix/share/blockgrid.
    p.installed = "../share/blockgrid";
    return p;
  }
  fs::path path(const std::string& relative) const { return root_.path() / relative; }

  eng::test::TempFolder root_{"BLOCKGRID_TEST_SCRATCH"};
};

TEST_F(AssetLocatorTest, EachWayOfStartingFindsItsOwnTree) {
  // Both trees exist for all three cases, so the place of the binary alone decides which one is
  // found.
  tree("build/assets");
  tree("prefix/share/blockgrid");
  struct Case {
    const char* how;
    const char* executable;
    const char* expected;
  };
  const Case cases[] = {
      {"from the build folder", "build/host/blockgrid", "build/assets"},
      {"installed", "prefix/bin/blockgrid", "prefix/share/blockgrid"},
      {"copied out of the build folder", "elsewhere/blockgrid", "build/assets"},
  };
  for (const Case& c : cases) {
    const host::AssetSearch found = host::findAssets(places(path(c.executable)));
    // Paths compare element by element, so a result that still held bin/.. would not match.
    EXPECT_EQ(found.found, path(c.expected)) << c.how;
    EXPECT_TRUE(found.error.empty()) << c.how;
  }
}

TEST_F(AssetLocatorTest, TheFlagThenTheEnvironmentWinAndABadOneIsAnErrorNotAFallBack) {
  tree("build/assets");
  const fs::path mine = tree("mine"), theirs = tree("theirs");
  host::AssetPlaces p = places(path("build/host/blockgrid"));
  p.environment = theirs.string();
  EXPECT_EQ(host::findAssets(p).found, theirs);
  p.flag = mine.string();
  EXPECT_EQ(host::findAssets(p).found, mine);

  // This folder was not created, while the environment and the build folder still offer good
  // trees. An empty result therefore shows that the search stopped at the flag.
  p.flag = path("empty").string();
  host::AssetSearch bad = host::findAssets(p);
  EXPECT_TRUE(bad.found.empty());
  EXPECT_EQ(bad.error, "no asset tree in '" + p.flag + "' (given by --assets)");
  // With the flag empty, the environment is the next place asked.
  p.flag.clear();
  p.environment = path("nowhere").string();
  EXPECT_NE(host::findAssets(p).error.find("given by BLOCKGRID_ASSETS"), std::string::npos);
}

TEST_F(AssetLocatorTest, NoTreeAnywhereSaysWhereItLookedOnOneLine) {
  // No tree was made here, so both the installed place and the build tree must turn up in the
  // message.
  host::AssetPlaces p = places(path("prefix/bin/blockgrid"));
  const host::AssetSearch search = host::findAssets(p);
  EXPECT_TRUE(search.found.empty());
  EXPECT_EQ(search.error.find('\n'), std::string::npos);
  EXPECT_NE(search.error.find(path("prefix/share/blockgrid").string()), std::string::npos) << search.error;
  EXPECT_NE(search.error.find(path("build/assets").string()), std::string::npos) << search.error;
  EXPECT_NE(search.error.find("--assets"), std::string::npos) << "says what to do";
}

}  // namespace
