// Data, state and cache folders resolved from BLOCKGRID_DATA_DIR, the XDG variables and HOME, and created on demand.
#include "engine/core/DataPaths.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "engine/services_fixtures.h"

namespace fs = std::filesystem;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// One environment and the folder it must lead to. Paths are given relative to the temporary
// folder, whose name is known only once the test runs.
struct DataCase {
  const char* name;
  bool setData;  // BLOCKGRID_DATA_DIR -> <tmp>/chosen
  const char* xdgData;  // nullptr: unset; "" set empty; "@" -> <tmp>/xdg; anything else as is
  const char* expected;  // relative to <tmp>
};

// Keeps "unset" and "set but empty" apart, which a plain string could not: nullptr gives no value,
// while an empty setting gives an empty string. The "@" mark stands for an absolute path that the
// table cannot spell out.
std::optional<std::string> xdgValue(const char* setting, const fs::path& root) {
  if (!setting) return std::nullopt;
  if (std::string(setting) == "@") return (root / "xdg").string();
  return std::string(setting);
}

}  // namespace

TEST(DataPaths, DataDirectoryFollowsTheEnvironmentInOrder) {
  const DataCase cases[] = {
      {"explicit folder wins over XDG", true, "@", "chosen"},
      {"XDG data home", false, "@", "xdg/blockgrid"},
      {"no variables: under HOME", false, nullptr, "home/.local/share/blockgrid"},
      {"empty XDG is ignored", false, "", "home/.local/share/blockgrid"},
      {"relative XDG is ignored", false, "relative/dir", "home/.local/share/blockgrid"},
  };
  for (const DataCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the variables, so it is destroyed after them and the folder outlasts each
    // setting that points into it.
    TempDir tmp;
    // Set in every row, so the fallback under HOME lands in the temporary folder and not in the
    // real home of whoever runs the tests.
    ScopedEnv home("HOME", (tmp.path() / "home").string());
    // Cleared explicitly when the row does not use it, since a value inherited from the shell
    // would win over everything else.
    ScopedEnv data("BLOCKGRID_DATA_DIR",
                   c.setData ? std::optional<std::string>((tmp.path() / "chosen").string()) : std::nullopt);
    ScopedEnv xdg("XDG_DATA_HOME", xdgValue(c.xdgData, tmp.path()));
    fs::path dir = eng::dataDirectory();
    // The explicit folder is used as it is, while the XDG and HOME bases get an application folder
    // added: <tmp>/chosen against <tmp>/xdg/blockgrid.
    EXPECT_EQ(dir, tmp.path() / c.expected);
    // Asking for the path also creates it, including missing parents such as home/.local/share.
    EXPECT_TRUE(fs::is_directory(dir));
  }
}

TEST(DataPaths, CacheDirectoryUsesXdgCacheHomeElseHome) {
  TempDir tmp;
  ScopedEnv home("HOME", (tmp.path() / "home").string());
  {
    ScopedEnv cache("XDG_CACHE_HOME", (tmp.path() / "cache").string());
    EXPECT_EQ(eng::cacheDirectory(), tmp.path() / "cache" / "blockgrid");
  }
  // The block above has ended its own setting, so the same variable can now be cleared to reach
  // the fallback under HOME.
  ScopedEnv cache("XDG_CACHE_HOME", std::nullopt);
  EXPECT_EQ(eng::cacheDirectory(), tmp.path() / "home" / ".cache" / "blockgrid");
  EXPECT_TRUE(fs::is_directory(tmp.path() / "home" / ".cache" / "blockgrid"));
}

TEST(DataPaths, StateDirectoryIsXdgStateElseHomeButStaysInAnExplicitDataFolder) {
  TempDir tmp;
  ScopedEnv home("HOME", (tmp.path() / "home").string());
  ScopedEnv noData("BLOCKGRID_DATA_DIR", std::nullopt);
  {
    ScopedEnv state("XDG_STATE_HOME", (tmp.path() / "state").string());
    EXPECT_EQ(eng::stateDirectory(), tmp.path() / "state" / "blockgrid");
    // Both variables are set at this point, which proves the order: the explicit folder beats
    // XDG_STATE_HOME, and state then shares the data folder with no subfolder of its own.
    ScopedEnv data("BLOCKGRID_DATA_DIR", (tmp.path() / "chosen").string());
    EXPECT_EQ(eng::stateDirectory(), tmp.path() / "chosen");
  }
  ScopedEnv state("XDG_STATE_HOME", std::nullopt);
  EXPECT_EQ(eng::stateDirectory(), tmp.path() / "home" / ".local" / "state" / "blockgrid");
  EXPECT_TRUE(fs::is_directory(tmp.path() / "home" / ".local" / "state" / "blockgrid"));
}

TEST(DataPaths, ExplicitFolderIsNormalisedAndCreatedPrivate) {
  TempDir tmp;
  // The empty last part adds a trailing slash. Paths compare part by part, so a/b/ would not equal
  // a/b unless the slash was removed.
  ScopedEnv data("BLOCKGRID_DATA_DIR", (tmp.path() / "a" / "b" / "").string());
  fs::path dir = eng::dataDirectory();
  EXPECT_EQ(dir, tmp.path() / "a" / "b");
  struct stat info {};
  ASSERT_EQ(stat(dir.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: full access for the owner, none
  // for group and others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(DataPaths, AFolderThatCannotBeCreatedIsLoggedAndStillReturned) {
  TempDir tmp;
  fs::path blocker = tmp.path() / "file";
  { std::ofstream(blocker) << "x"; }
  // A regular file stands where a parent folder is needed, so creation fails even for root, whom a
  // read-only folder would not stop.
  ScopedEnv data("BLOCKGRID_DATA_DIR", (blocker / "data").string());
  testing_support::LogCapture capture;
  // The caller still gets the path it asked for, so the failure shows only in the single log line
  // checked next.
  EXPECT_EQ(eng::dataDirectory(), blocker / "data");
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].find("cannot create"), std::string::npos);
}
