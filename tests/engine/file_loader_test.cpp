// FileLoader: search-path order, absolute names, what is refused, and the decode hook's extension table and
// size contract.
#include "engine/core/FileLoader.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/services_fixtures.h"

namespace fs = std::filesystem;
using eng::FileLoader;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Creates the parent folders as needed. The stream is a temporary that closes at the end of its
// statement, so the content is on disk when this returns.
void writeFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

struct DecodeCall {
  std::string path;
  // The size passed to the hook, recorded before the hook changes it.
  size_t size;
  int key;
};
// The hook is a free function with no object to write to, so its calls are logged here and the
// fixture clears the log before each test.
std::vector<DecodeCall> decodeCalls;

// Drops a two-byte trailer and xors the rest with the key's low byte, as a scrambled asset would need.
void dropTrailer(const std::string& path, unsigned char* buffer, size_t* size, int key) {
  decodeCalls.push_back({path, *size, key});
  if (*size < 2) {
    buffer[*size] = 0;  // a decoder may terminate text in place even when it drops nothing
    return;
  }
  *size -= 2;
  // Xor with the same byte twice gives back the original, so this undoes scrambled().
  for (size_t i = 0; i < *size; ++i) buffer[i] ^= static_cast<unsigned char>(key & 0xff);
}

// Raises the size without touching the buffer, which breaks the rule that a hook may keep or
// shrink the size but not enlarge it.
void claimsMore(const std::string&, unsigned char*, size_t* size, int) { *size += 1; }

// Makes the input that dropTrailer() turns back into plain: "picture" becomes 7 changed bytes plus
// a 2-byte trailer, 9 in all.
std::string scrambled(const std::string& plain, int key) {
  std::string out = plain;
  for (char& c : out) c = static_cast<char>(c ^ (key & 0xff));
  return out + "!!";
}

// Each test gets its own loader and folder, so search paths and decode keys set in one test do not
// leak into another through the shared instance.
class FileLoaderTest : public testing::Test {
 protected:
  void SetUp() override { decodeCalls.clear(); }
  TempDir tmp;
  FileLoader loader;
};

}  // namespace

TEST_F(FileLoaderTest, FirstSearchPathHoldingTheFileWins) {
  writeFile(tmp.path() / "base" / "strings.plist", "base");
  writeFile(tmp.path() / "base" / "only-base.txt", "b");
  writeFile(tmp.path() / "english" / "strings.plist", "english");
  loader.setSearchPaths({(tmp.path() / "base").string()});
  loader.addSearchPath((tmp.path() / "english").string());
  EXPECT_EQ(loader.readText("strings.plist"), "base");
  // Puts the path in front without removing the earlier entry. The list is then english, base,
  // english, which is why its size is 3 below.
  loader.addSearchPath((tmp.path() / "english").string(), /*front=*/true);
  EXPECT_EQ(loader.readText("strings.plist"), "english");
  // The file is missing from the english folder, now first, so the lookup falls through to base.
  EXPECT_EQ(loader.fullPathFor("only-base.txt"), (tmp.path() / "base" / "only-base.txt").string());
  EXPECT_EQ(loader.searchPaths().size(), 3u);
}

TEST_F(FileLoaderTest, NamesResolveOnlyToRegularFiles) {
  writeFile(tmp.path() / "root" / "img" / "a.png", "x");
  loader.setSearchPaths({(tmp.path() / "root").string()});
  EXPECT_TRUE(loader.exists("img/a.png"));
  EXPECT_FALSE(loader.exists("img"));  // a folder is not a file to load
  EXPECT_EQ(loader.fullPathFor("missing.png"), "");
  EXPECT_EQ(loader.fullPathFor(""), "");
  std::string absolute = (tmp.path() / "elsewhere.txt").string();
  // An absolute name skips the search and comes back unchanged, so a non-empty result does not
  // prove that the file exists. Use exists() for that.
  EXPECT_EQ(loader.fullPathFor(absolute), absolute);  // as is, even before it exists
  EXPECT_FALSE(loader.exists(absolute));
}

TEST_F(FileLoaderTest, AMissingFileIsNulloptAndOneLogLineNamingIt) {
  LogCapture capture;
  loader.setSearchPaths({tmp.path().string()});
  EXPECT_EQ(loader.readBytes("fonts/none.fnt"), std::nullopt);
  // One line for the whole failed read, with the name as the caller gave it, since there is no
  // full path to report.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].find("fonts/none.fnt"), std::string::npos);
}

// Absolute names skip the search-path check, so the read itself must refuse what is not a plain file.
TEST_F(FileLoaderTest, AFolderAFifoOrAnOversizedFileIsRefusedWithoutBlocking) {
  const fs::path folder = tmp.path() / "folder.png";
  const fs::path fifo = tmp.path() / "fifo.plist";
  const fs::path huge = tmp.path() / "huge.fnt";
  fs::create_directory(folder);
  // Opening a FIFO for reading normally blocks until a writer appears, and there is none here. A
  // loader that opened it in the plain way would hang the test instead of failing it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  writeFile(huge, "x");
  fs::resize_file(huge, FileLoader::kMaxFileBytes + 1);  // sparse: costs no disk
  for (const fs::path& path : {folder, fifo, huge}) {
    SCOPED_TRACE(path.filename().string());
    // A new capture for each path, so the count of one line applies to that file alone.
    LogCapture capture;
    EXPECT_EQ(loader.readBytes(path.string()), std::nullopt);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find(path.string()), std::string::npos);
  }
}

TEST_F(FileLoaderTest, DecodeHookRunsOnlyForExtensionsInTheTable) {
  const int key = 0x5A3C91;
  writeFile(tmp.path() / "a.png", scrambled("picture", key));
  // The key is registered below as ".jpg" and the other as "png", so the table accepts an
  // extension with or without its dot and ignores the case of the file's own.
  writeFile(tmp.path() / "b.JPG", scrambled("photo", 7));
  // Ends in the same two bytes as a trailer. They survive the read because plist has no key, which
  // shows that the hook was not called.
  writeFile(tmp.path() / "c.plist", "plain!!");
  loader.setSearchPaths({tmp.path().string()});
  loader.setDecodeFunction(dropTrailer);
  loader.setDecodeKey("png", key);
  loader.setDecodeKey(".jpg", 7);

  EXPECT_EQ(loader.readText("a.png"), "picture");
  EXPECT_EQ(loader.readText("b.JPG"), "photo");
  EXPECT_EQ(loader.readText("c.plist"), "plain!!");
  ASSERT_EQ(decodeCalls.size(), 2u);
  EXPECT_EQ(decodeCalls[0].path, (tmp.path() / "a.png").string());
  // The hook sees the raw file: 7 bytes of text and 2 of trailer.
  EXPECT_EQ(decodeCalls[0].size, 9u);
  EXPECT_EQ(decodeCalls[0].key, key);
  EXPECT_EQ(decodeCalls[1].key, 7);

  auto bytes = loader.readBytes("a.png");
  ASSERT_TRUE(bytes);
  // The size set by the hook becomes the size of the result, so the trailer is gone and not just
  // ignored. This read is the third hook call.
  EXPECT_EQ(bytes->size(), 7u);

  loader.clearDecodeKeys();
  // The hook function is still set, but without a key for png the raw bytes come back and the call
  // count stays at 3.
  EXPECT_EQ(loader.readText("a.png"), scrambled("picture", key));
  EXPECT_EQ(decodeCalls.size(), 3u);
}

TEST_F(FileLoaderTest, NoDecodeFunctionMeansNoDecoding) {
  writeFile(tmp.path() / "a.png", "raw!!");
  loader.setSearchPaths({tmp.path().string()});
  // A key alone does nothing. Decoding needs both a key for the extension and a function.
  loader.setDecodeKey("png", 1);
  EXPECT_EQ(loader.readText("a.png"), "raw!!");
}

TEST_F(FileLoaderTest, EmptyFileReachesTheHookWithSizeZero) {
  writeFile(tmp.path() / "empty.png", "");
  loader.setSearchPaths({tmp.path().string()});
  loader.setDecodeFunction(dropTrailer);
  loader.setDecodeKey("png", 1);
  // The hook still writes a terminator at buffer[0] here, so the loader must provide one byte
  // beyond the reported size even for an empty file.
  EXPECT_EQ(loader.readText("empty.png"), "");
  ASSERT_EQ(decodeCalls.size(), 1u);
  EXPECT_EQ(decodeCalls[0].size, 0u);
}

TEST_F(FileLoaderTest, AHookThatGrowsTheBufferGetsTheFileRejected) {
  writeFile(tmp.path() / "a.png", "data");
  loader.setSearchPaths({tmp.path().string()});
  loader.setDecodeFunction(claimsMore);
  loader.setDecodeKey("png", 1);
  LogCapture capture;
  // The file has 4 bytes and the hook reports 5. The loader rejects the whole file, since trusting
  // that size would mean returning a byte that was never read.
  EXPECT_EQ(loader.readBytes("a.png"), std::nullopt);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].find("grew"), std::string::npos);
}

TEST_F(FileLoaderTest, WritableDirectoryIsTheDataFolderWithASlash) {
  // Names a folder that does not exist yet. Asking for the writable directory creates it, and the
  // slash at the end lets callers append a file name directly.
  testing_support::ScopedEnv data("BLOCKGRID_DATA_DIR", (tmp.path() / "data").string());
  EXPECT_EQ(loader.writableDirectory(), (tmp.path() / "data").string() + "/");
  EXPECT_TRUE(fs::is_directory(tmp.path() / "data"));
}

TEST(FileLoaderShared, IsOneInstance) { EXPECT_EQ(&FileLoader::shared(), &FileLoader::shared()); }
