// Files outside the settings store that the player's desktop or a hostile folder may fill with anything:
// the analytics log and its rotation, user-dirs.dirs. Nothing may block, grow without end or crash.
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/toolkit/AnalyticsLog.h"
#include "host/toolkit/LocalLeaderboard.h"
#include "host/toolkit/PictureFolder.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using host::toolkit::AnalyticsLog;
using testing::HasSubstr;

namespace {

class CarefulFilesTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.create("blockgrid-careful")); }
  const fs::path& dir() const { return folder_.path(); }

 private:
  eng::test::TempFolder folder_{"BLOCKGRID_CAREFUL_TEST_DIR"};
};

}  // namespace

// A FIFO would block the writer until some reader came; a device or a folder is no log either.
TEST_F(CarefulFilesTest, AnAnalyticsLogThatIsNotARegularFileIsLeftAloneAndNothingBlocks) {
  const fs::path file = dir() / AnalyticsLog::kFileName;
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  AnalyticsLog log(file);
  eng::test::LogCapture capture;
  log.event("tap");
  log.event("tap again");
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file)));
  ASSERT_EQ(capture.lines().size(), 1u) << "told once, not once per event";
  EXPECT_THAT(capture.lines()[0], HasSubstr("not a regular file"));
}

TEST_F(CarefulFilesTest, TheAnalyticsLogNeverGrowsPastItsCapWhenRotationIsBlocked) {
  const fs::path file = dir() / AnalyticsLog::kFileName;
  { std::ofstream(file) << std::string(AnalyticsLog::kRotateBytes - 10, 'x') << '\n'; }
  fs::create_directory(file.string() + ".1");  // the old log's place is taken by a folder
  AnalyticsLog log(file);
  eng::test::LogCapture capture;
  for (int i = 0; i < 50; ++i) log.event("blocked");
  EXPECT_LE(fs::file_size(file), AnalyticsLog::kRotateBytes);
  EXPECT_TRUE(fs::is_directory(file.string() + ".1"));
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(CarefulFilesTest, UserDirsIsReadOnlyAsASmallRegularFile) {
  const fs::path home = "/home/ana";
  const fs::path fifo = dir() / "fifo-user-dirs.dirs", big = dir() / "big-user-dirs.dirs";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    std::ofstream out(big);
    for (int i = 0; i < 40000; ++i) out << "# padding padding padding padding padding padding\n";
    out << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
  }
  eng::test::LogCapture capture;
  EXPECT_EQ(host::toolkit::picturesFolderFromUserDirs(fifo, home), fs::path());
  EXPECT_EQ(host::toolkit::picturesFolderFromUserDirs(big, home), fs::path());
  EXPECT_EQ(host::toolkit::picturesFolderFromUserDirs("/dev/zero", home), fs::path());
  EXPECT_EQ(capture.lines().size(), 3u);
}

// Two copies of the game on one data folder, each with the boards it read at start: the later write keeps
// the other's rows.
TEST_F(CarefulFilesTest, ALeaderboardWriteKeepsTheRowsAnotherCopyWrote) {
  using host::toolkit::LocalLeaderboard;
  const fs::path file = dir() / LocalLeaderboard::kFileName;
  auto today = [] { return std::string("2026-12-24"); };
  LocalLeaderboard first(file, today), second(file, today);
  first.submit("classic", 491);
  second.submit("classic", 329);
  second.submit("classic", 329);  // the same score twice is two rows
  first.submit("bomb", 7);
  LocalLeaderboard reopened(file, today);
  std::vector<int> scores;
  for (const auto& entry : reopened.top("classic")) scores.push_back(entry.score);
  EXPECT_EQ(scores, (std::vector<int>{491, 329, 329}));
  EXPECT_EQ(reopened.topScoreText("bomb"), "7");
  for (int i = 0; i < 30; ++i) first.submit("classic", 1000 + i);
  EXPECT_EQ(LocalLeaderboard(file, today).top("classic").size(), LocalLeaderboard::kKeptScores);
}
