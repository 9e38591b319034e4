// The settings store when the file itself goes bad or another copy of the game writes it too: what a failed
// commit reports, values that only ever go up, and salvaging what a damaged file still holds.
#include "engine/core/SettingsStore.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/services_fixtures.h"
#include "support/FaultyDisk.h"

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

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A store as the game leaves it: the records and a saved game among a few hundred settings, checkpointed
// into the file itself (no -wal), so the tests can damage its pages.
void writeRealisticStore(const fs::path& file, int fillers = 300) {
  {
    SettingsStore store(file);
    SettingsStore::Transaction save(store);
    store.setInt("bestScoreNum", 350);
    store.setInt("bestScoreStairNum", 120);
    store.setString("cellInfo", "1,-1,3,4,-1,-1,7,2,1,-1,3,4,-1,-1,7,2,1,-1,3,4,-1,-1,7,2,1,-1,3,4,-1,-1,7,2,");
    for (int i = 0; i < fillers; ++i) store.setString("filler_" + std::to_string(i), std::string(80, char('a' + i % 26)));
  }
  runSql(file, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE");
}

int pageSize(const std::string& bytes) {
  const int size = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
  return size == 1 ? 65536 : size;
}

// The pages whose b-tree type byte is `type` (13: a table leaf, 10: an index leaf).
std::vector<size_t> pagesOfType(const std::string& bytes, unsigned char type) {
  std::vector<size_t> pages;
  const size_t size = size_t(pageSize(bytes));
  for (size_t page = 1; (page + 1) * size <= bytes.size(); ++page) {  // page 0 holds the schema
    if (static_cast<unsigned char>(bytes[page * size]) == type) pages.push_back(page);
  }
  return pages;
}

std::vector<fs::path> keptBeside(const fs::path& dir, const std::string& mark) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("settings.db" + mark, 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      found.push_back(entry.path());
  }
  return found;
}

class StoreSalvageTest : public testing::Test {
 protected:
  void SetUp() override {
    SettingsStore::setSalvageTeller([this](const SettingsStore::Salvage& salvage) { told.push_back(salvage); });
  }
  void TearDown() override { SettingsStore::setSalvageTeller({}); }

  TempDir tmp;
  fs::path file = tmp.path() / "settings.db";
  std::vector<SettingsStore::Salvage> told;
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

// A key changed in the index only: the quick check passes, but every commit that touches the index fails.
TEST_F(StoreSalvageTest, ADamagedIndexIsFoundAtOpenAndEveryRowIsKeptInAFreshFile) {
  writeRealisticStore(file);
  std::string bytes = readAll(file);
  const size_t page = size_t(pageSize(bytes));
  bool damaged = false;
  for (size_t leaf : pagesOfType(bytes, 10)) {
    const size_t at = bytes.find("bestScoreNum", leaf * page);
    if (at != std::string::npos && at < (leaf + 1) * page) {
      bytes[at + 11] = 'M';
      damaged = true;
      break;
    }
  }
  ASSERT_TRUE(damaged) << "the key is in an index leaf";
  writeAll(file, bytes);
  {
    LogCapture capture;
    SettingsStore store(file);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.getInt("bestScoreNum", 0), 350);
    EXPECT_EQ(store.getString("filler_299", ""), std::string(80, char('a' + 299 % 26)));
    store.setInt("bestScoreNum", 400);  // commits work again
    EXPECT_EQ(store.saveProblem(), "");
    EXPECT_TRUE(capture.contains("303 settings (all of them) were copied into a fresh store"));
  }
  EXPECT_EQ(SettingsStore(file).getInt("bestScoreNum", 0), 400);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].kept, 303u);
  EXPECT_TRUE(told[0].complete);
  ASSERT_EQ(keptBeside(tmp.path(), ".corrupt-").size(), 1u);
  EXPECT_EQ(readAll(keptBeside(tmp.path(), ".corrupt-")[0]), bytes);
}

// A table page that cannot be read: the rows on the others are kept, and so is the damaged file, for good.
TEST_F(StoreSalvageTest, AnUnreadableTablePageLosesOnlyItsOwnRowsAndTheDamagedFileIsNeverPruned) {
  writeRealisticStore(file);
  std::string bytes = readAll(file);
  const std::vector<size_t> leaves = pagesOfType(bytes, 13);
  ASSERT_GE(leaves.size(), 4u);
  const size_t page = size_t(pageSize(bytes));
  const size_t middle = leaves[leaves.size() / 2];
  ASSERT_LT(bytes.find("bestScoreNum"), middle * page) << "the records' rows are not on the page damaged";
  std::fill(bytes.begin() + long(middle * page), bytes.begin() + long(middle * page + 8), '\xff');
  writeAll(file, bytes);
  {
    SettingsStore store(file);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.getInt("bestScoreNum", 0), 350);
    EXPECT_EQ(store.getInt("bestScoreStairNum", 0), 120);
    EXPECT_TRUE(store.contains("filler_299")) << "read from the other end";
  }
  ASSERT_EQ(told.size(), 1u);
  EXPECT_FALSE(told[0].complete);
  EXPECT_LT(told[0].kept, 303u);
  EXPECT_GT(told[0].kept, 250u);
  ASSERT_EQ(keptBeside(tmp.path(), ".damaged-").size(), 1u);
  for (int i = 0; i < 4; ++i) {  // more damaged files, wholly salvaged: only those are pruned
    writeAll(file, std::string("SQLite format 3", 16) + std::string(4080, '\x01'));
    SettingsStore again(file);
  }
  EXPECT_EQ(keptBeside(tmp.path(), ".damaged-").size(), 1u);
  EXPECT_EQ(keptBeside(tmp.path(), ".corrupt-").size(), 3u);
}

// A commit that fails with a corruption error during play: the fresh file is written from this run's values.
TEST_F(StoreSalvageTest, ACommitFailingWithCorruptionIsSalvagedFromMemoryAndNothingIsLost) {
  writeRealisticStore(file, 10);
  eng::test::FaultyDisk disk;
  {
    SettingsStore store(file);
    store.remove("filler_3");
    eng::test::FaultyDisk::corruptWrites = 1;
    store.setInt("bestScoreNum", 500);
    store.waitUntilWritten();
    store.setInt("playCount", 4);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.saveProblem(), "");
  }
  SettingsStore reopened(file);
  EXPECT_EQ(reopened.getInt("bestScoreNum", 0), 500);
  EXPECT_EQ(reopened.getInt("playCount", 0), 4);
  EXPECT_FALSE(reopened.contains("filler_3")) << "a removed key stays removed";
  EXPECT_TRUE(reopened.contains("filler_4"));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].complete);
}

TEST_F(StoreSalvageTest, ASalvageMadeBeforeTheTellerIsInstalledIsToldOnceWhenItIs) {
  SettingsStore::setSalvageTeller({});
  writeRealisticStore(file, 10);
  std::string bytes = readAll(file);
  const size_t at = bytes.rfind("bestScoreNum");  // in the index, written after the table
  bytes[at] = 'B';
  writeAll(file, bytes);
  { SettingsStore store(file); }
  EXPECT_TRUE(told.empty());
  SettingsStore::setSalvageTeller([this](const SettingsStore::Salvage& salvage) { told.push_back(salvage); });
  SettingsStore::setSalvageTeller([this](const SettingsStore::Salvage& salvage) { told.push_back(salvage); });
  EXPECT_EQ(told.size(), 1u);
}

namespace {

// The best score as SQLite itself still reads it from a damaged file, without the key index; nullopt when
// it cannot.
std::optional<int64_t> readableBest(const fs::path& file) {
  sqlite3* db = nullptr;
  const std::string uri = "file:" + file.string() + "?mode=ro&immutable=1";
  std::optional<int64_t> best;
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM settings NOT INDEXED WHERE key = 'bestScoreNum'", -1, &select,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(select) == SQLITE_ROW && sqlite3_column_type(select, 0) == SQLITE_INTEGER)
      best = sqlite3_column_int64(select, 0);
    sqlite3_finalize(select);
  }
  sqlite3_close_v2(db);
  return best;
}

}  // namespace

// Every 64th bit of a store the size the game keeps, flipped one at a time: wherever SQLite can still read
// the best score, the store opened on that file gives it, and a store that saves keeps saving.
// The flipped files go to memory where the machine has it: each flip is opened, checked and committed, and
// a disk's flushes would make the sweep take a minute on a busy machine.
TEST(StoreBitFlips, NoFlippedBitLosesABestScoreThatIsStillReadable) {
  TempDir tmp;
  const fs::path original = tmp.path() / "original.db";
  writeRealisticStore(original, 40);
  const std::string bytes = readAll(original);
  std::string pattern = (fs::exists("/dev/shm") ? fs::path("/dev/shm") : tmp.path()).string() + "/blockgrid-flips-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path scratch = pattern;
  size_t readable = 0, flips = 0;
  LogCapture quiet;
  eng::setLogToStderr(false);  // a line for every damaged file would bury the test's own report
  for (size_t bit = 0; bit < bytes.size() * 8; bit += 64, ++flips) {
    const fs::path dir = scratch / std::to_string(bit);
    fs::create_directory(dir);
    const fs::path file = dir / "settings.db";
    std::string flipped = bytes;
    flipped[bit / 8] = char(flipped[bit / 8] ^ (1 << (bit % 8)));
    writeAll(file, flipped);
    const std::optional<int64_t> before = readableBest(file);
    SettingsStore store(file);
    if (before == 350) {
      ++readable;
      ASSERT_EQ(store.getInt("bestScoreNum", 0), 350) << "bit " << bit;
    }
    if (store.isPersistent()) {
      store.setInt("afterTheFlip", 1);
      ASSERT_EQ(store.saveProblem(), "") << "bit " << bit;
    }
    fs::remove_all(dir);
  }
  fs::remove_all(scratch);
  eng::setLogToStderr(true);
  EXPECT_GT(readable, flips * 9 / 10);
  std::cout << "bit flips: " << flips << " of a " << bytes.size() << "-byte store, the best still readable after "
            << readable << ", and kept by the store every time\n";
}
