// The settings store when the file itself goes bad or another copy of the game writes it too: what a failed
// commit reports, values that only ever go up, and salvaging what a damaged file still holds.
#include "engine/core/SettingsStore.h"

#include <sqlite3.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/MessageBox.h"
#include "engine/services_fixtures.h"

namespace fs = std::filesystem;
using eng::SettingsStore;
using testing::HasSubstr;
using testing::Not;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

void runSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

class StoreSalvageTest : public testing::Test {
 protected:
  TempDir tmp;
  fs::path file = tmp.path() / "settings.db";
};

}  // namespace

TEST_F(StoreSalvageTest, AFailedCommitLogsSqlitesOwnReasonNotTheRollbacksSilence) {
  { SettingsStore created(file); created.setInt("playCount", 1); }
  runSql(file, "CREATE TRIGGER refuse BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
  SettingsStore store(file);
  LogCapture capture;
  {
    SettingsStore::Transaction save(store);  // two writes: a transaction that is rolled back
    store.setInt("playCount", 2);
    store.setInt("autoRateCount", 3);
  }
  store.waitUntilWritten();
  ASSERT_FALSE(capture.lines().empty());
  EXPECT_THAT(capture.lines()[0], HasSubstr("refused by the test"));
  EXPECT_THAT(capture.lines()[0], Not(HasSubstr("not an error")));
}

// Two copies of the game on one file: each holds its own values in memory, and the one that writes last
// must not lower what the other wrote.
TEST_F(StoreSalvageTest, ARaisedValueIsNeverLoweredByAnotherWriterOfTheSameFile) {
  SettingsStore first(file), second(file);
  first.raiseInt("bestScoreNum", 491);
  second.raiseInt("bestScoreNum", 329);
  second.raiseInt("bestScoreBombNum", 12);
  EXPECT_EQ(second.getInt("bestScoreNum", 0), 329) << "this copy's own best until it reads the file again";
  first.raiseInt("bestScoreNum", 400);
  EXPECT_EQ(first.getInt("bestScoreNum", 0), 491);
  SettingsStore reopened(file);
  EXPECT_EQ(reopened.getInt("bestScoreNum", 0), 491);
  EXPECT_EQ(reopened.getInt("bestScoreBombNum", 0), 12);
  reopened.setString("bestScoreNum", "damaged");  // text where a number belongs is replaced, not kept forever
  reopened.raiseInt("bestScoreNum", 5);
  EXPECT_EQ(SettingsStore(file).getInt("bestScoreNum", 0), 5);
}
