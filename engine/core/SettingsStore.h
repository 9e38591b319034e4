// The key-value settings store: booleans, integers, floats and strings by key, in one SQLite file (WAL).
// Reads come from an in-memory copy loaded at open; each write is committed before it returns (inside a
// Transaction: when the outermost one ends), except a background Transaction's, which its writer thread
// commits a moment later. Main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

namespace store_notice {
struct Notice;
}

class SettingsWriter;

// Keys are plain data of any content: they only ever reach SQLite as bound parameters.
//
// Reading a key with another type than it was written with: bools, ints and floats convert to each other
// (a float read as an int is truncated toward zero; a bool is an int 0 or 1; an int beyond the int range is
// clamped), but text never converts to a number nor a number to text: that mismatch means the key is used
// for two things, so the caller's fallback is returned rather than a value guessed from the other type.
//
// A damaged database (SQLite's NOTADB or CORRUPT, a failed integrity check) is salvaged into a fresh file (see
// Salvage below). Only a file shown not to be a database at all (no database header, not a regular file, no
// table that can be read) is renamed aside (settings.db.corrupt-<UTC time>, with its -wal and -shm beside it;
// the three newest such copies are kept) and a fresh store started. Any other failure (disk full, read error,
// no permission, a read-only file or folder, locked by another process) never moves the file: what can be
// read is read, the store runs in memory for this run, and the player is told once (a message box) and the
// log once why progress cannot be saved.
//
// Writes reach the file in order, through one writer thread (SettingsWriter); a write or a Transaction that
// fails (disk full) leaves the file as it was after the last good commit, and everything not yet written is
// tried again with the next write.
class SettingsStore {
 public:
  static SettingsStore& shared();  // opens dataDirectory()/settings.db on first use
  // Closes the shared store and opens it again (on the current dataDirectory()). No Transaction on the
  // shared store may be alive.
  static void reopenShared();

  explicit SettingsStore(const std::filesystem::path& file);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // An absent key yields the fallback. Reading takes a view, so a key written out costs no allocation.
  bool getBool(std::string_view key, bool fallback) const;
  int getInt(std::string_view key, int fallback) const;
  float getFloat(std::string_view key, float fallback) const;
  std::string getString(const std::string& key, const std::string& fallback) const;
  bool contains(std::string_view key) const;

  // A failed write (disk full) keeps the value for this run and is retried with the next write (see above).
  // Keys and texts are taken by view, and a save that writes the keys it wrote before reuses their storage.
  void setBool(std::string_view key, bool value);
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);  // NaN is refused (logged): SQLite cannot keep it
  void setString(std::string_view key, std::string_view value);
  void remove(std::string_view key);
  // For values that must never go down (a best score): keeps `value` only where it is larger than the number
  // held, here and in the file at the moment of the commit, so another copy of the game writing the same file
  // cannot lower it either. What is read afterwards is the larger of the two this copy knows.
  void raiseInt(std::string_view key, int value);

  // False when the store runs in memory only (see above).
  bool isPersistent() const { return writer_ != nullptr; }
  // Why progress cannot be saved, as told to the player; empty while everything written reaches the file.
  // A failed background commit shows here (and is told) at the next write.
  const std::string& saveProblem() const { return saveProblem_; }
  // Values written but not yet in the file (a failed save waiting for its retry, a background commit).
  size_t unsavedCount() const;
  // Returns once everything written so far has been tried (background Transactions included).
  void waitUntilWritten();
  const std::filesystem::path& file() const { return file_; }

  // A store found damaged (a failed integrity check at open, or a commit failing with a corruption error) is
  // salvaged: every row that can still be read goes into a fresh file that replaces it; the damaged file is
  // kept beside it (settings.db.damaged-<UTC time>, never deleted, when some of it could not be read). The
  // player is told once through the teller, which the host installs once it can speak the player's language;
  // a salvage made before that is told when it is installed.
  struct Salvage {
    size_t kept = 0;        // settings and records in the fresh file
    bool complete = false;  // everything the damaged file held
  };
  using SalvageTeller = std::function<void(const Salvage&)>;
  static void setSalvageTeller(SalvageTeller teller);

  // Groups the writes made while it lives into one commit, so after a crash either all of them are in the
  // file or none. Nestable: inner scopes join the outermost, which writes and commits when it is destroyed.
  // An outermost background Transaction hands its commit to the writer thread and returns at once (saves
  // that must not cost a frame); a crash in the next moment keeps the store's previous commit.
  // The store must outlive it.
  class Transaction {
   public:
    explicit Transaction(SettingsStore& store, bool inBackground = false);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    SettingsStore& store_;
  };

 private:
  using Stored = std::variant<int64_t, double, std::string>;
  struct DatabaseCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
  struct Failure {
    int code = 0;  // an SQLite result code; 0 is SQLITE_OK
    std::string message;
    bool ok() const { return code == 0; }
  };

  // Opening and recovery (SettingsStoreOpen.cpp).
  void open();
  Failure tryOpen();
  Failure configure(sqlite3* db);
  bool loadRows(sqlite3* db, Failure& failure);
  void startWriter();
  void replaceUnusableFile(const Failure& why);
  // Replaces the damaged file by what can be read of it, or by `current` (this run's values) when given;
  // false when nothing was changed.
  bool salvage(const Failure& why, const std::map<std::string, Stored, std::less<>>* current);
  void salvageAfterFailedCommit(const Failure& why);
  void closeDatabase();
  void keepFileAndRunInMemory(const Failure& why);
  bool readWithoutWriting(Failure& failure);
  void tellPlayer(const store_notice::Notice& why);
  static int execute(sqlite3* db, const char* sql, std::string* firstValue = nullptr);

  // Values and writes (SettingsStore.cpp).
  const Stored* find(std::string_view key) const;
  void store(std::string_view key, Stored value, bool neverLower = false);
  // The key's new value (or absence) is not in the file yet.
  void markDirty(std::string_view key, bool neverLower);
  bool isDirty(std::string_view key) const;
  void endWrite();
  void beginTransaction(bool inBackground);
  void endTransaction();
  void flush(bool inBackground);
  void noticeWriteFailures();

  std::filesystem::path file_;
  std::map<std::string, Stored, std::less<>> values_;
  // Keys whose value in values_ (or absence) is not in the file yet: the first dirtyCount_ entries; the rest
  // keep their storage for the next save. A transaction writes a few dozen keys, so a walk finds them.
  struct DirtyKey {
    std::string key;
    bool rising = false;  // written by raiseInt
  };
  std::vector<DirtyKey> dirty_;
  size_t dirtyCount_ = 0;
  using ValueNode = std::map<std::string, Stored, std::less<>>::node_type;
  // Map nodes made at open, each with room for a key and a text, taken by keys written for the first time
  // (a fresh install's first saves) and given back by removed keys.
  std::vector<ValueNode> spareNodes_;
  void prepareSpares();
  // values_'s entry for a key not held yet, from a spare node where there is one.
  std::map<std::string, Stored, std::less<>>::iterator insertKey(std::string_view key);
  Database db_;  // declared before the statements so they are finalized first
  Statement upsert_;
  Statement raise_;
  Statement delete_;
  std::unique_ptr<SettingsWriter> writer_;  // after the handles it uses, so it stops before they close
  int transactionDepth_ = 0;
  bool backgroundTransaction_ = false;  // how the outermost Transaction commits
  bool writesFailing_ = false;  // the last commit failed; logged once until one succeeds
  bool playerTold_ = false;
  std::string saveProblem_;
};

}  // namespace eng
