// The generator as a whole: same source, same bytes; the key changes only the images; stale outputs are swept.
#include "tools/asset_test_support.h"

#include "core/Generator.h"
#include "core/Output.h"

#include <cstdlib>

namespace fs = std::filesystem;
using namespace assetgen;
using namespace assetgen::testing;

namespace {

// Owns a fresh directory for the length of a test and deletes it with everything inside on
// destruction, including when an assertion returns early.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "assetgen-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer.
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the whole test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Keys are paths relative to the root, so trees written to different temporary directories can be
// compared by name.
std::map<std::string, Bytes> readTree(const fs::path& root) {
  std::map<std::string, Bytes> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    Bytes bytes;
    EXPECT_TRUE(readFile(entry.path(), bytes));
    files[fs::relative(entry.path(), root).string()] = std::move(bytes);
  }
  return files;
}

TEST(Generator, TwoRunsWriteByteIdenticalTreesAndTheKeyOnlyChangesImages) {
  TempDir first, second, otherKey;
  ASSERT_TRUE(generateAssets(first.path(), assetKey(), 0));
  ASSERT_TRUE(generateAssets(second.path(), assetKey(), 2));  // a different thread count must not matter
  // The XOR flips bits in the low byte, the part of the key that scrambling uses. A change only in
  // the higher bytes would leave the images the same.
  ASSERT_TRUE(generateAssets(otherKey.path(), assetKey() ^ 0x5a, 0));
  const auto a = readTree(first.path()), b = readTree(second.path()), c = readTree(otherKey.path());
  ASSERT_GT(a.size(), 100u);
  // Equal sizes, together with every name of the first tree being found in the second, prove that
  // both hold the same set of names.
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, bytes] : a) {
    ASSERT_TRUE(b.count(name)) << name;
    EXPECT_TRUE(bytes == b.at(name)) << name << " differs between runs";
    const std::string ext = fs::path(name).extension().string();
    if (ext == ".png" || ext == ".jpg")
      EXPECT_FALSE(bytes == c.at(name)) << name << " ignores the key";
    else
      EXPECT_TRUE(bytes == c.at(name)) << name << " depends on the key";
  }
}

TEST(Generator, SweepsFilesItWroteBeforeButNeverOthers) {
  TempDir dir;
  {
    // The inner scope ends the first run before the second opens the same folder, so the second
    // can learn of the old file only from what is on disk.
    Output out(dir.path(), 1);
    ASSERT_TRUE(out.writeText("old/renamed.plist", "x"));
    ASSERT_TRUE(out.finish());
  }
  std::ofstream(dir.path() / "notes.txt") << "someone else's file";
  Output out(dir.path(), 1);
  ASSERT_TRUE(out.writeText("kept.plist", "y"));
  ASSERT_TRUE(out.finish());
  EXPECT_FALSE(fs::exists(dir.path() / "old/renamed.plist"));
  EXPECT_TRUE(fs::exists(dir.path() / "kept.plist"));
  EXPECT_TRUE(fs::exists(dir.path() / "notes.txt"));
}

TEST(Generator, AManifestNeverReachesOutsideTheTree) {
  TempDir dir;
  fs::create_directories(dir.path() / "tree");
  std::ofstream(dir.path() / "outside.txt") << "keep";
  // The two entries try both ways out of the tree: a relative path through the parent folder and
  // an absolute path. finish() must still succeed with them present.
  std::ofstream(dir.path() / "tree" / kManifestName) << "../outside.txt\n" << (dir.path() / "outside.txt").string() << "\n";
  Output out(dir.path() / "tree", 1);
  ASSERT_TRUE(out.finish());
  EXPECT_TRUE(fs::exists(dir.path() / "outside.txt"));
}

TEST(Generator, AFailingTaskFailsTheRunAndIsNamed) {
  TempDir dir;
  Output out(dir.path(), 1);
  const std::vector<AssetTask> tasks = {{"fine", [](Output& o) { return o.writeText("a.txt", "a"); }},
                                        {"broken", [](Output&) { return false; }}};
  // The result holds the names of the failed tasks only. The file check after it shows that a
  // failure does not discard what another task wrote.
  EXPECT_EQ(runTasks(tasks, out, 2), std::vector<std::string>{"broken"});
  EXPECT_TRUE(fs::exists(dir.path() / "a.txt"));
}

TEST(Generator, AnUnwritableRootFailsWithoutThrowing) {
  TempDir dir;
  std::ofstream(dir.path() / "file") << "not a folder";
  // A path component that is a regular file blocks folder creation for any user, whereas a
  // permission bit would not stop root.
  EXPECT_FALSE(generateAssets(dir.path() / "file" / "assets", 1, 0));
}

}  // namespace
