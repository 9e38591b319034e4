// SettingsStore: typed round trips, fallbacks, each failure class of the file, and what survives SIGKILL.
#include "engine/core/SettingsStore.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "engine/core/MessageBox.h"
#include "engine/services_fixtures.h"
#include "support/FaultyDisk.h"
#include "support/PermissionsApply.h"

namespace fs = std::filesystem;
using eng::SettingsStore;
using testing::HasSubstr;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Binary mode and a raw buffer iterator keep every byte, line ends and NULs included. A file that
// cannot be opened reads as an empty string.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Any earlier content is replaced. The stream is a temporary, so the file is flushed and closed by
// the end of the statement and a store can be opened on it next.
void writeAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Matches by prefix only, so the copy of a -wal that was moved aside counts as an entry of its
// own.
std::vector<fs::path> movedAside(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("settings.db.corrupt-", 0) == 0) found.push_back(entry.path());
  }
  // Directory order is unspecified. Sorting gives the callers a fixed order, with a database copy
  // ahead of the -wal copy that belongs to it.
  std::sort(found.begin(), found.end());
  return found;
}

class SettingsStoreTest : public testing::Test {
 protected:
  TempDir tmp;
  // Built from tmp, so it must be declared after it. Only the path is made here, not the file.
  fs::path file = tmp.path() / "settings.db";
};

}  // namespace

TEST_F(SettingsStoreTest, AFreshStoreOnTheSameFileReadsBackEveryType) {
  // The quote would end a string literal if the key were pasted into the SQL text instead of being
  // bound as a value.
  const std::string sqlKey = "x'); DROP TABLE settings; --";
  // The length is given because construction from a plain literal would stop at the NUL and leave
  // just "a".
  const std::string withNul("a\0b", 3);
  {
    // This store closes at the end of the block, so the values read below come from the file and
    // not from its memory.
    SettingsStore store(file);
    EXPECT_TRUE(store.isPersistent());
    store.setBool("isShakeOn", false);
    store.setBool("rateGame", true);
    store.setInt("bestScoreNum", 1234);
    store.setInt("min", std::numeric_limits<int>::min());
    store.setInt("max", std::numeric_limits<int>::max());
    store.setFloat("volume", 0.1f);
    store.setFloat("far", -std::numeric_limits<float>::infinity());
    store.setString("lastDate", "2024-3-7");
    store.setString("empty", "");
    store.setString("unicode", "ünïcødé ✓");
    store.setString("nul", withNul);
    store.setString(sqlKey, "kept as data");
    store.setInt("overwritten", 1);
    store.setInt("overwritten", 2);
  }
  SettingsStore reopened(file);
  EXPECT_FALSE(reopened.getBool("isShakeOn", true));
  EXPECT_TRUE(reopened.getBool("rateGame", false));
  EXPECT_EQ(reopened.getInt("bestScoreNum", 0), 1234);
  EXPECT_EQ(reopened.getInt("min", 0), std::numeric_limits<int>::min());
  EXPECT_EQ(reopened.getInt("max", 0), std::numeric_limits<int>::max());
  // Exact equality is meant: a float has to come back as the same float, not as a near one.
  EXPECT_EQ(reopened.getFloat("volume", 0), 0.1f);
  EXPECT_EQ(reopened.getFloat("far", 0), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(reopened.getString("lastDate", "?"), "2024-3-7");
  EXPECT_EQ(reopened.getString("empty", "?"), "");
  EXPECT_EQ(reopened.getString("unicode", "?"), "ünïcødé ✓");
  EXPECT_EQ(reopened.getString("nul", "?"), withNul);
  EXPECT_EQ(reopened.getString(sqlKey, "?"), "kept as data");
  EXPECT_EQ(reopened.getInt("overwritten", 0), 2);
}

TEST_F(SettingsStoreTest, AbsentAndRemovedKeysYieldTheFallback) {
  {
    SettingsStore store(file);
    EXPECT_FALSE(store.contains("playCount"));
    EXPECT_EQ(store.getInt("playCount", 7), 7);
    EXPECT_TRUE(store.getBool("needShowGuide", true));
    EXPECT_EQ(store.getFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store.getString("cellInfo", "fallback"), "fallback");
    store.setInt("playCount", 3);
    store.remove("playCount");
    // Removing a key that was never set must do no harm.
    store.remove("never there");
    EXPECT_EQ(store.getInt("playCount", 7), 7);
  }
  // A second store shows that the removal reached the file and was not just a change in memory.
  SettingsStore reopened(file);
  EXPECT_FALSE(reopened.contains("playCount"));
}

TEST_F(SettingsStoreTest, NumbersConvertToEachOtherButNeverToOrFromText) {
  SettingsStore store(file);
  store.setBool("b", true);
  store.setInt("i", 5);
  store.setFloat("f", -2.75f);
  store.setString("s", "12");
  EXPECT_EQ(store.getInt("b", -1), 1);
  EXPECT_TRUE(store.getBool("i", false));
  EXPECT_EQ(store.getFloat("i", 0), 5.0f);
  EXPECT_EQ(store.getInt("f", 0), -2);  // truncated toward zero
  EXPECT_TRUE(store.getBool("f", false));
  // "12" would parse as a number, yet a text value gives the fallback, here -1, instead of 12.
  EXPECT_EQ(store.getInt("s", -1), -1);
  EXPECT_EQ(store.getFloat("s", -1), -1.0f);
  EXPECT_TRUE(store.getBool("s", true));
  EXPECT_EQ(store.getString("i", "fallback"), "fallback");
}

TEST_F(SettingsStoreTest, NaNIsRefusedAndTheOldValueKept) {
  SettingsStore store(file);
  store.setFloat("volume", 0.25f);
  // Installed after the good write, so the one line counted below belongs to the refused NaN.
  LogCapture capture;
  store.setFloat("volume", std::nanf(""));
  EXPECT_EQ(store.getFloat("volume", 0), 0.25f);
  EXPECT_EQ(capture.lines().size(), 1u);
}

// Each case puts unusable bytes where the store expects its file, opens it twice and checks three
// things: the original bytes are kept under another name, the first open logs one line, and the
// second finds a healthy store and logs nothing.
TEST_F(SettingsStoreTest, AnUnusableFileIsMovedAsideWithOneLogLineAndAFreshStoreWorks) {
  struct Case {
    const char* name;
    std::string bytes;
    bool staleWal;
  };
  // SQLite's file signature is 16 bytes: 15 characters and a NUL. Without the explicit length the
  // NUL would be dropped and the file would not start like a database.
  std::string header("SQLite format 3\0", 16);
  const Case cases[] = {
      {"garbage bytes", std::string(4096, '\x5a'), false},
      {"text file", "bestScoreNum=12\n", false},
      {"database header then garbage", header + std::string(4080, '\xff'), false},
      {"garbage with a stale -wal beside it", std::string(1000, '\x01'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::path path = dir.path() / "settings.db";
    writeAll(path, c.bytes);
    // SQLite pairs a -wal with its database by name, so one left behind would sit beside the fresh
    // file. It has to be moved as well, which makes two entries below.
    if (c.staleWal) writeAll(dir.path() / "settings.db-wal", "stale wal");
    {
      // The capture has to exist before the store, because the move and its log line happen while
      // the store is being constructed.
      LogCapture capture;
      SettingsStore store(path);
      ASSERT_EQ(capture.lines().size(), 1u);
      EXPECT_THAT(capture.lines()[0], HasSubstr("moved it aside"));
      EXPECT_TRUE(store.isPersistent());
      EXPECT_EQ(store.getInt("bestScoreNum", -1), -1);
      store.setInt("bestScoreNum", 99);
    }
    std::vector<fs::path> aside = movedAside(dir.path());
    ASSERT_EQ(aside.size(), c.staleWal ? 2u : 1u);
    EXPECT_EQ(readAll(aside[0]), c.bytes);  // never deleted, never altered
    if (c.staleWal) {
      EXPECT_EQ(readAll(aside[1]), "stale wal");
    }

    LogCapture quiet;
    SettingsStore reopened(path);
    EXPECT_EQ(reopened.getInt("bestScoreNum", -1), 99);
    EXPECT_TRUE(quiet.lines().empty());
  }
}

// Both files go bad under the same path, so the second copy needs a name of its own or the first
// garbage would be lost.
TEST_F(SettingsStoreTest, ASecondCorruptionDoesNotOverwriteTheFirstCopy) {
  writeAll(file, "first garbage");
  { SettingsStore store(file); }
  writeAll(file, "second garbage");
  writeAll(tmp.path() / "settings.db-wal", "");
  writeAll(tmp.path() / "settings.db-shm", "");
  { SettingsStore store(file); }
  std::vector<fs::path> aside = movedAside(tmp.path());
  std::vector<std::string> contents;
  for (const auto& path : aside) contents.push_back(readAll(path));
  // A superset is enough, since the empty -wal and -shm files may have been moved aside too and
  // would add empty strings to the list.
  EXPECT_THAT(contents, testing::IsSupersetOf({"first garbage", "second garbage"}));
}

// ---- Failure classes: only a file shown not to be a database is moved; every other failure keeps the file,
// reads what it can and tells the player once.

namespace {

// A store that saved bestScoreNum 42 and closed cleanly, as the game leaves it.
void writeGoodStore(const fs::path& path) {
  SettingsStore store(path);
  store.setInt("bestScoreNum", 42);
}

// Another process holding the file: exclusive locking mode keeps even readers out.
struct OtherProcessLock {
  sqlite3* db = nullptr;
  // A second connection in this process plays the other process. The results are not checked here;
  // if the lock were not taken, the test's expectation of a store that cannot save would fail.
  explicit OtherProcessLock(const fs::path& path) {
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
  }
  ~OtherProcessLock() {
    // In exclusive locking mode the lock outlasts the transaction, so the rollback alone does not
    // free the file; closing the connection does.
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
};

// Size and modification time: enough to see a write, and readable without read permission.
using Footprint = std::pair<std::uintmax_t, fs::file_time_type>;
// The error_code overloads do not throw. A missing file gives fixed error values instead, so a
// footprint can be taken in every scenario, even where no file was made.
Footprint footprintOf(const fs::path& path) {
  std::error_code error;
  return {fs::file_size(path, error), fs::last_write_time(path, error)};
}

struct Scenario {
  const char* name;
  std::function<void(const fs::path& dir, const fs::path& file)> prepare;  // makes the file and the fault
  // True expects exactly one copy moved aside. False expects none, and a file that existed must
  // also keep its footprint.
  bool movedAside;
  // The test reads with -1 as the fallback, so -1 here means that nothing could be read, and 42
  // that the good store was.
  int bestScoreRead;      // what the store reads back at open
  const char* toldWhy;    // nullptr: saving works and the player is told nothing
};

}  // namespace

// Every scenario runs the same steps: make the fault, note the footprint, open the store, read,
// save twice, check what the player was told, lift the fault, then look at what is on disk.
TEST(SettingsStoreFailures, EachFailureClassIsMovedAsideOrKeptAndThePlayerToldOnce) {
  std::string header("SQLite format 3\0", 16);
  const Scenario scenarios[] = {
      {"garbage", [](auto&, auto& f) { writeAll(f, std::string(4096, '\x5a')); }, true, -1, nullptr},
      {"header then garbage (integrity)", [&](auto&, auto& f) { writeAll(f, header + std::string(4080, '\xff')); },
       true, -1, nullptr},
      {"a folder in its place", [](auto&, auto& f) { fs::create_directory(f); }, true, -1, nullptr},
      {"a FIFO in its place", [](auto&, auto& f) { mkfifo(f.c_str(), 0600); }, true, -1, nullptr},
      {"unreadable file", [](auto&, auto& f) { writeGoodStore(f); fs::permissions(f, fs::perms::none); }, false,
       -1, "cannot be opened"},
      {"read-only file", [](auto&, auto& f) { writeGoodStore(f); fs::permissions(f, fs::perms::owner_read); },
       false, 42, "cannot be written"},
      {"read-only folder",
       [](auto& d, auto& f) { writeGoodStore(f); fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec); },
       false, 42, "cannot be written"},
      {"folder cannot be created", [](auto& d, auto&) { writeAll(d / "blocker", "x"); }, false, -1,
       "cannot be written"},
      {"read errors", [](auto&, auto& f) { writeGoodStore(f); eng::test::FaultyDisk::readErrors = true; }, false,
       -1, "disk reported an error"},
      {"disk full before the first save", [](auto&, auto&) { eng::test::FaultyDisk::full = true; }, false, -1,
       "disk is full"},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    TempDir tmp;
    // In this scenario the path runs through "blocker", which prepare writes as a regular file, so
    // no folder can be made there.
    const bool blocked = std::string(s.name) == "folder cannot be created";
    const fs::path file = blocked ? tmp.path() / "blocker" / "settings.db" : tmp.path() / "settings.db";
    eng::test::FaultyDisk disk;
    eng::clearShownMessageBoxes();
    s.prepare(tmp.path(), file);
    // Taken after prepare and before the store opens, so a later difference can only come from
    // what happened while the store was in use.
    const Footprint before = footprintOf(file);
    const bool existed = fs::exists(file);
    {
      eng::test::PermissionsApply permissions;
      LogCapture capture;
      SettingsStore store(file);
      EXPECT_EQ(store.getInt("bestScoreNum", -1), s.bestScoreRead);
      // Two separate saves follow, a single write and a transaction. With a lasting fault both
      // fail, yet just one message box may be shown.
      store.setInt("bestScoreNum", 50);
      { SettingsStore::Transaction save(store); store.setString("cellInfo", "1,2,"); }
      EXPECT_EQ(store.getInt("bestScoreNum", -1), 50);  // the run goes on with what the player did
      EXPECT_EQ(store.isPersistent(), s.toldWhy == nullptr);
      std::vector<eng::MessageBoxRecord> boxes = eng::shownMessageBoxes();
      if (s.toldWhy) {
        EXPECT_THAT(store.saveProblem(), HasSubstr(s.toldWhy));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_THAT(boxes[0].text, HasSubstr(s.toldWhy));
        EXPECT_LE(boxes[0].text.size(), 36u) << "one line of the box";
        EXPECT_EQ(boxes[0].title, "Progress cannot be saved");
        EXPECT_FALSE(capture.lines().empty());
      } else {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(store.saveProblem(), "");
      }
    }
    // The fault switches are static and some scenarios leave the folder read-only. Both are undone
    // before the folder is examined and before TempDir has to delete its contents.
    eng::test::FaultyDisk::full = false;
    eng::test::FaultyDisk::readErrors = false;
    fs::permissions(tmp.path(), fs::perms::owner_all);
    EXPECT_EQ(movedAside(tmp.path()).size(), s.movedAside ? 1u : 0u);
    // The blocked folder and the full disk start with no file, so there is no earlier footprint to
    // hold them to.
    if (!s.movedAside && existed) {
      EXPECT_TRUE(footprintOf(file) == before) << "a kept file must not change";
    }
  }
}

// The read-only fallback names the file as a URI: characters a URI gives a meaning must not change the path.
TEST(SettingsStoreFailures, AReadOnlyFolderWithUriCharactersInItsNameIsStillRead) {
  TempDir tmp;
  // Left unescaped in a URI, %41 would decode to "A", the question mark would start the parameters
  // and the hash would end them: the path would stop at "aA" and mode=rw would ask for write
  // access.
  const fs::path folder = tmp.path() / "a%41?mode=rw#b";
  fs::create_directory(folder);
  writeGoodStore(folder / "settings.db");
  // The good store must be written first. From here on the folder can be listed and entered, but
  // no file can be created in it.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  {
    eng::test::PermissionsApply permissions;
    LogCapture capture;
    SettingsStore store(folder / "settings.db");
    EXPECT_FALSE(store.isPersistent());
    EXPECT_EQ(store.getInt("bestScoreNum", 0), 42);
  }
  // Write permission is given back so that TempDir can delete what is inside.
  fs::permissions(folder, fs::perms::owner_all);
}

// A data folder, its store file, a disk that can be made to fail, and no message box shown yet.
class SettingsStoreFaults : public testing::Test {
 protected:
  // The record of shown boxes is shared by the whole process, so boxes from an earlier test would
  // otherwise be counted here.
  void SetUp() override { eng::clearShownMessageBoxes(); }
  TempDir tmp;
  fs::path file = tmp.path() / "settings.db";
  eng::test::FaultyDisk disk;
};

TEST_F(SettingsStoreFaults, AFileLockedByAnotherProcessIsReadAndLeftWhereItIs) {
  writeGoodStore(file);
  {
    // Declared before the store, so it is released after the store has closed. The store therefore
    // meets the lock for its whole life.
    OtherProcessLock other(file);
    LogCapture capture;
    SettingsStore store(file);
    EXPECT_EQ(store.getInt("bestScoreNum", 0), 42);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_THAT(store.saveProblem(), HasSubstr("in use"));
    EXPECT_EQ(eng::shownMessageBoxes().size(), 1u);
  }
  EXPECT_TRUE(movedAside(tmp.path()).empty());
  // With the lock gone, opening the file again gives a store that can save, and the value is still
  // the old one.
  SettingsStore store(file);
  EXPECT_TRUE(store.isPersistent());
  EXPECT_EQ(store.getInt("bestScoreNum", 0), 42);
}

// A zero-byte file is an empty database to SQLite: it is used as it is, nothing moved aside, nobody told.
TEST_F(SettingsStoreFaults, AZeroByteFileBecomesTheStoreWithNothingMovedAside) {
  writeAll(file, "");
  {
    LogCapture capture;
    SettingsStore store(file);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_TRUE(capture.lines().empty());
    store.setInt("bestScoreNum", 7);
  }
  EXPECT_TRUE(movedAside(tmp.path()).empty());
  EXPECT_TRUE(eng::shownMessageBoxes().empty());
  // A new store opened after the first has closed, so the 7 has to come from the file.
  EXPECT_EQ(SettingsStore(file).getInt("bestScoreNum", 0), 7);
}

// A batch large enough to take many page writes fails part way through: the file keeps none of it.
TEST_F(SettingsStoreFaults, AWriteErrorInTheMiddleOfABatchRollsBackTheWholeBatch) {
  {
    SettingsStore store(file);
    store.setInt("bestScoreNum", 42);
    eng::test::FaultyDisk::writesBeforeError = 3;
    {
      LogCapture capture;
      SettingsStore::Transaction save(store);
      // The values alone come to 200 x 200 = 40,000 bytes, about ten pages of SQLite's default
      // 4096 bytes, well beyond the three writes let through.
      for (int i = 0; i < 200; ++i) store.setString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
      store.setInt("bestScoreNum", 60);
    }
    EXPECT_NE(store.saveProblem(), "");
    EXPECT_EQ(eng::test::FaultyDisk::writesBeforeError, 0) << "the batch got part of the way";
    eng::test::FaultyDisk::writesBeforeError = -1;
  }
  // The first store has closed by now, and closing must not have slipped the failed batch in: the
  // score is the earlier 42 and not 60.
  SettingsStore onDisk(file);
  EXPECT_EQ(onDisk.getInt("bestScoreNum", 0), 42);
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(onDisk.contains("key" + std::to_string(i))) << i;
}

TEST_F(SettingsStoreFaults, AFullDiskKeepsTheLastGoodSaveAndTheNextSaveWritesEverything) {
  {
    SettingsStore store(file);
    store.setInt("bestScoreNum", 42);
    store.setString("cellInfo", "old,");
    eng::test::FaultyDisk::full = true;
    {
      LogCapture capture;
      {
        SettingsStore::Transaction save(store);
        store.setString("cellInfo", "new,");
        store.setInt("game_score_save", 7);
      }
      store.setInt("bestScoreNum", 60);
      store.remove("cellInfo");
      EXPECT_EQ(capture.lines().size(), 2u);  // one line for the failure, one for the box; not one per write
    }
    EXPECT_THAT(store.saveProblem(), HasSubstr("disk is full"));
    EXPECT_EQ(eng::shownMessageBoxes().size(), 1u);
    // Four changes failed but they touch three keys: cellInfo was first set and then removed, and
    // it counts once. The others are game_score_save and bestScoreNum.
    EXPECT_EQ(store.unsavedCount(), 3u);
    {
      SettingsStore onDisk(file);  // what a crash now would leave: the last good save, whole
      EXPECT_EQ(onDisk.getInt("bestScoreNum", 0), 42);
      EXPECT_EQ(onDisk.getString("cellInfo", ""), "old,");
      EXPECT_FALSE(onDisk.contains("game_score_save"));
    }
    eng::test::FaultyDisk::full = false;
    store.setInt("playCount", 1);  // the next save carries the ones that failed
    EXPECT_EQ(store.unsavedCount(), 0u);
    EXPECT_EQ(store.saveProblem(), "");
  }
  SettingsStore reopened(file);
  EXPECT_EQ(reopened.getInt("bestScoreNum", 0), 60);
  // The removal is carried by the later save as well, so neither "old," nor "new," is left.
  EXPECT_FALSE(reopened.contains("cellInfo"));
  EXPECT_EQ(reopened.getInt("game_score_save", 0), 7);
  EXPECT_EQ(reopened.getInt("playCount", 0), 1);
  // Neither the failures after the first, the recovery nor the reopening adds a second box.
  EXPECT_EQ(eng::shownMessageBoxes().size(), 1u);
}

TEST_F(SettingsStoreTest, OnlyTheThreeNewestMovedAsideCopiesAreKept) {
  for (int i = 0; i < 5; ++i) {
    writeAll(file, "garbage " + std::to_string(i));
    writeAll(tmp.path() / "settings.db-wal", "wal " + std::to_string(i));
    // Closes at the end of each round, before the next round writes garbage over the file again.
    SettingsStore store(file);
  }
  std::vector<std::string> kept;
  for (const fs::path& path : movedAside(tmp.path())) kept.push_back(readAll(path));
  // Rounds 0 to 4 each move a database and its -wal. The limit of three counts such pairs, so
  // rounds 2, 3 and 4 leave six files.
  EXPECT_THAT(kept, testing::UnorderedElementsAre("garbage 2", "garbage 3", "garbage 4", "wal 2", "wal 3", "wal 4"));
}

TEST_F(SettingsStoreTest, NestedTransactionsCommitOnceWhenTheOutermostEnds) {
  SettingsStore store(file);
  store.setInt("before", 1);
  {
    SettingsStore::Transaction outer(store);
    store.setInt("a", 1);
    {
      // When this inner one ends it must not commit, as the second store below checks while the
      // outer one is still open.
      SettingsStore::Transaction inner(store);
      store.setInt("b", 2);
    }
    EXPECT_EQ(store.getInt("b", 0), 2);  // reads see the pending writes at once
    // A separate store on the same file sees committed data only. It is declared after the outer
    // transaction, so it closes before that one commits.
    SettingsStore onlyCommitted(file);
    EXPECT_EQ(onlyCommitted.getInt("before", 0), 1);
    EXPECT_FALSE(onlyCommitted.contains("a"));
    EXPECT_FALSE(onlyCommitted.contains("b"));
  }
  SettingsStore afterCommit(file);
  EXPECT_EQ(afterCommit.getInt("a", 0), 1);
  EXPECT_EQ(afterCommit.getInt("b", 0), 2);
}

TEST_F(SettingsStoreTest, BackgroundCommitsKeepTheirOrderWithOrdinaryWrites) {
  {
    SettingsStore store(file);
    for (int i = 1; i <= 50; ++i) {
      // Ends with each turn of the loop, handing over one commit per turn, so up to fifty may be
      // waiting when the loop is done.
      SettingsStore::Transaction save(store, /*inBackground=*/true);
      store.setInt("game_score_save", i);
      store.setString("cellInfo", std::to_string(i) + ",");
    }
    EXPECT_EQ(store.getInt("game_score_save", 0), 50);  // reads never wait for the writer
    store.setInt("game_score_save", 51);  // an ordinary write returns once it, and all before it, is in
    SettingsStore onDisk(file);
    EXPECT_EQ(onDisk.getInt("game_score_save", 0), 51);
    // The text was written by the background commits alone. Finding "50," beside 51 shows that the
    // last of them went in before the ordinary write.
    EXPECT_EQ(onDisk.getString("cellInfo", ""), "50,");
    // Declared last, so it ends first: its commit is handed over just before the store closes, and
    // the check after the block fails unless closing waits for it.
    SettingsStore::Transaction last(store, /*inBackground=*/true);
    store.setInt("bestScoreNum", 7);
  }
  EXPECT_EQ(SettingsStore(file).getInt("bestScoreNum", 0), 7) << "closing the store finishes its commits";
}

TEST_F(SettingsStoreFaults, AFailedBackgroundCommitIsToldAtTheNextWriteAndRetried) {
  SettingsStore store(file);
  store.setInt("bestScoreNum", 42);
  eng::test::FaultyDisk::full = true;
  { SettingsStore::Transaction save(store, /*inBackground=*/true); store.setInt("game_score_save", 9); }
  // The commit runs in the background, so its failure may not be known yet when the transaction
  // ends. Without this wait the checks below would race with it.
  store.waitUntilWritten();
  EXPECT_THAT(store.saveProblem(), HasSubstr("disk is full"));
  EXPECT_EQ(eng::shownMessageBoxes().size(), 1u);
  eng::test::FaultyDisk::full = false;
  { SettingsStore::Transaction save(store, /*inBackground=*/true); store.setInt("playCount", 3); }
  store.waitUntilWritten();
  EXPECT_EQ(store.saveProblem(), "");
  SettingsStore onDisk(file);
  // The 9 belonged to the failed commit. It is in the file because the next commit, the one for
  // playCount, took it along.
  EXPECT_EQ(onDisk.getInt("game_score_save", 0), 9);
  EXPECT_EQ(onDisk.getInt("playCount", 0), 3);
}

TEST_F(SettingsStoreTest, TheSharedStoreLivesInTheDataFolderAndReopens) {
  // Set before the shared store is reopened, so that the reopening finds this folder.
  testing_support::ScopedEnv data("BLOCKGRID_DATA_DIR", tmp.path().string());
  SettingsStore::reopenShared();
  EXPECT_EQ(SettingsStore::shared().file(), file);
  SettingsStore::shared().setString("lastDate", "2024-3-8");
  // Reopening again makes the date come from the file instead of from the memory of the store that
  // wrote it.
  SettingsStore::reopenShared();
  EXPECT_EQ(SettingsStore::shared().getString("lastDate", ""), "2024-3-8");
  EXPECT_TRUE(fs::exists(file));
}

// ---- What survives SIGKILL. The child reports progress through a pipe after each write returns.

namespace {

struct Child {
  // Stays -1 if the pipes or the fork fail, which the tests catch by asserting that it is above
  // zero.
  pid_t pid = -1;
  int progress = -1;  // read end: one int per finished step
  int hold = -1;      // write end the child may block on
};

// Runs the body in a forked child and returns the parent's pipe ends. Call it before the parent
// opens a store: an SQLite connection must not be carried across a fork.
template <typename Body>
Child spawn(Body body) {
  int progressPipe[2], holdPipe[2];
  if (pipe(progressPipe) != 0 || pipe(holdPipe) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(progressPipe[0]);
    close(holdPipe[1]);
    body(progressPipe[1], holdPipe[0]);
    // Leaves without running the exit handlers or flushing the buffers the child inherited from
    // the test program.
    _exit(0);
  }
  // The parent must give up its copy of the write end. Otherwise its reads would never see the end
  // of the pipe once the child is dead, and killAfter would hang.
  close(progressPipe[1]);
  close(holdPipe[0]);
  return Child{pid, progressPipe[0], holdPipe[1]};
}

void report(int fd, int value) {
  // An int is far below the size a pipe writes in one piece, so a report arrives whole or not at
  // all. Exit code 3 then shows up in killAfter as a child that was not killed.
  if (write(fd, &value, sizeof value) != sizeof value) _exit(3);
}

// Reads reports until `count` have arrived, kills the child, then collects every report it had sent.
std::vector<int> killAfter(Child& child, size_t count) {
  std::vector<int> seen;
  int value;
  while (seen.size() < count && read(child.progress, &value, sizeof value) == sizeof value) {
    seen.push_back(value);
  }
  // The child goes on working until the signal lands, so more reports may be in the pipe than were
  // asked for. Those steps had returned too and must be held to the same promise.
  kill(child.pid, SIGKILL);
  int status = 0;
  // Waiting first means that no further report can arrive, so the reads that follow empty the pipe
  // and stop at its end.
  waitpid(child.pid, &status, 0);
  while (read(child.progress, &value, sizeof value) == sizeof value) seen.push_back(value);
  close(child.progress);
  close(child.hold);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child finished before the kill";
  return seen;
}

// Round 3 with j 7 gives "r3_7". The underscore keeps round 1, j 12 apart from round 11, j 2.
std::string roundKey(int round, int j) { return "r" + std::to_string(round) + "_" + std::to_string(j); }

}  // namespace

TEST_F(SettingsStoreTest, EveryWriteThatReturnedSurvivesSigkill) {
  fs::path path = file;
  Child child = spawn([path](int progress, int) {
    SettingsStore store(path);
    // The bound is far beyond what runs before the kill; a child that did finish would fail the
    // check in killAfter.
    for (int i = 0; i < 10'000'000; ++i) {
      store.setInt("key" + std::to_string(i), i);
      // Sent only after setInt has returned, so each number received stands for a write that must
      // be found again. A write cut off by the kill is never reported and not checked.
      report(progress, i);
    }
  });
  ASSERT_GT(child.pid, 0);
  std::vector<int> returned = killAfter(child, 300);
  ASSERT_GE(returned.size(), 300u);

  SettingsStore reopened(file);
  for (int i : returned) {
    ASSERT_EQ(reopened.getInt("key" + std::to_string(i), -1), i) << "write " << i << " lost";
  }
}

TEST_F(SettingsStoreTest, ATransactionCutBySigkillLeavesNoneOfItsWrites) {
  fs::path path = file;
  Child child = spawn([path](int progress, int hold) {
    SettingsStore store(path);
    // Committed on its own before the transaction. Finding it later shows that the file survived,
    // so the missing keys were rolled back and not lost with everything else.
    store.setInt("before", 1);
    SettingsStore::Transaction transaction(store);
    for (int j = 0; j < 50; ++j) store.setInt("txn" + std::to_string(j), j);
    report(progress, 50);
    char byte;
    // The parent keeps the other end open and sends nothing, so this blocks until the kill. A read
    // that fails, for instance when interrupted by a signal, is tried again.
    while (read(hold, &byte, 1) < 0) {
    }  // stay inside the transaction until killed
  });
  ASSERT_GT(child.pid, 0);
  killAfter(child, 1);

  SettingsStore reopened(file);
  EXPECT_EQ(reopened.getInt("before", 0), 1);
  for (int j = 0; j < 50; ++j) EXPECT_FALSE(reopened.contains("txn" + std::to_string(j))) << j;
}

TEST_F(SettingsStoreTest, TransactionsKilledAtRandomAreAllOrNothing) {
  constexpr int kPerRound = 20;
  fs::path path = file;
  Child child = spawn([path](int progress, int) {
    SettingsStore store(path);
    for (int round = 0; round < 10'000'000; ++round) {
      {
        SettingsStore::Transaction transaction(store);
        for (int j = 0; j < kPerRound; ++j) store.setInt(roundKey(round, j), round);
      }
      // Placed after the inner block, because the commit happens when the transaction ends. A
      // reported round is therefore a committed one.
      report(progress, round);
    }
  });
  ASSERT_GT(child.pid, 0);
  std::vector<int> committed = killAfter(child, 40);
  ASSERT_FALSE(committed.empty());

  SettingsStore reopened(file);
  int last = committed.back();
  // Looks past the last reported round because the kill can fall between a commit and its report:
  // with last at 57, round 58 may be there in full, with all 20 keys, or not at all.
  for (int round = 0; round <= last + 1000; ++round) {
    int present = 0;
    for (int j = 0; j < kPerRound; ++j) present += reopened.contains(roundKey(round, j));
    if (round <= last) ASSERT_EQ(present, kPerRound) << "committed round " << round << " incomplete";
    else ASSERT_TRUE(present == 0 || present == kPerRound) << "round " << round << " half written";
  }
}
