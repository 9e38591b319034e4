// Whole-file replacement: a regular file or a new one is written, anything else in the target's place
// (a folder, a FIFO, a device behind a link) is refused with a reason and left exactly as it was.
#include "engine/core/SafeFile.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/services_fixtures.h"

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing_support::TempDir;

namespace {

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t entries(const fs::path& folder) {
  return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

}  // namespace

TEST(AtomicFile, OnlyARegularFileOrANewOneIsReplaced) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* said;  // in the reason
    std::function<bool(const fs::path&)> unchanged;
  } cases[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "a FIFO",
       [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder",
       [](const fs::path& p) { return fs::is_directory(fs::symlink_status(p)); }},
      {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, "a device",
       [](const fs::path& p) { return fs::is_symlink(fs::symlink_status(p)) && fs::read_symlink(p) == "/dev/null"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path target = dir.path() / "shot.png";
    c.make(target);
    std::string problem;
    EXPECT_FALSE(eng::writeFileAtomically(target, "picture", &problem));
    EXPECT_THAT(problem, HasSubstr(c.said));
    EXPECT_TRUE(c.unchanged(target));
    EXPECT_EQ(entries(dir.path()), 1u);  // no temporary left behind
  }
  TempDir dir;
  const fs::path existing = dir.path() / "old.png", fresh = dir.path() / "new.png";
  std::ofstream(existing) << "old";
  EXPECT_TRUE(eng::writeFileAtomically(existing, "new"));
  EXPECT_TRUE(eng::writeFileAtomically(fresh, "fresh"));
  EXPECT_EQ(readAll(existing), "new");
  EXPECT_EQ(readAll(fresh), "fresh");
  EXPECT_EQ(entries(dir.path()), 2u);
}

// The size cap is the largest file read: exactly at it is read whole, one byte over is refused.
TEST(RegularFileRead, AFileOfExactlyTheCapIsReadAndOneByteMoreIsNot) {
  TempDir dir;
  const fs::path file = dir.path() / "data";
  const size_t cap = 4096;
  { std::ofstream(file, std::ios::binary) << std::string(cap, 'x'); }
  const eng::FileRead atCap = eng::readRegularFile(file, cap);
  ASSERT_TRUE(atCap.ok()) << atCap.problem;
  EXPECT_EQ(atCap.bytes.size(), cap);
  { std::ofstream(file, std::ios::binary | std::ios::app) << 'x'; }
  const eng::FileRead over = eng::readRegularFile(file, cap);
  EXPECT_EQ(over.status, eng::FileRead::Status::unreadable);
  EXPECT_TRUE(over.bytes.empty());
}
