// The settings store's writer: a thread of its own that owns the use of the store's SQLite connection after
// open and writes each handed-over batch of changes in one commit, in order. A batch that fails (disk full)
// stays pending and is written together with the next one, so the file always holds the last good commit.
// Part of SettingsStore; nothing else uses it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SettingsWriter {
 public:
  using Value = std::variant<int64_t, double, std::string>;
  // The value in fields of its own rather than a variant, so a reused change keeps its text's storage
  // whatever it held last.
  struct Change {
    enum class Kind { Removed, Integer, Real, Text };
    Kind kind = Kind::Removed;
    int64_t integer = 0;
    double real = 0;
    std::string text;
    bool neverLower = false;  // a number kept only when it is above what the file holds
    void set(const Value* value);  // null: the key is removed
  };
  using Changes = std::map<std::string, Change>;
  struct Item {
    std::string key;
    Change change;
  };
  // One commit's changes, in the order written. Batches go back and forth between the two threads and keep
  // their items' storage, so a save that writes the keys of the last one allocates nothing on the main thread.
  class Batch {
   public:
    Item& add() {
      if (used_ == items_.size()) items_.emplace_back();
      return items_[used_++];
    }
    const Item* begin() const { return items_.data(); }
    const Item* end() const { return items_.data() + used_; }
    size_t size() const { return used_; }
    void clear() { used_ = 0; }

   private:
    std::vector<Item> items_;
    size_t used_ = 0;
  };

  struct Status {
    bool failing = false;  // the last batch could not be written
    int code = 0;          // its SQLite result code
    std::string message;
    size_t unsaved = 0;  // changes waiting for the next attempt
  };

  // The connection and statements stay owned by the caller and must outlive the writer.
  SettingsWriter(sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* raise, sqlite3_stmt* remove);
  // Writes what is still queued, then stops.
  ~SettingsWriter();
  SettingsWriter(const SettingsWriter&) = delete;
  SettingsWriter& operator=(const SettingsWriter&) = delete;

  // An empty batch to fill, one handed back by the writer where there is one.
  Batch takeBatch();
  // Queues a batch; with `wait`, returns once it (and everything before it) has been tried.
  void submit(Batch batch, bool wait);
  Status status() const;

 private:
  void run();
  // Writer thread: pending_ in one commit; the SQLite result code, and its message when it failed.
  int writePending(std::string& message);
  int writeOne(const std::string& key, const Change& change);

  sqlite3* db_;
  sqlite3_stmt* upsert_;
  sqlite3_stmt* raise_;
  sqlite3_stmt* remove_;
  Changes pending_;  // writer thread only: merged batches not yet in the file

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable tried_;
  std::vector<Batch> queue_;  // oldest first
  std::vector<Batch> spare_;  // written, emptied, waiting to be filled again
  uint64_t submitted_ = 0;
  uint64_t done_ = 0;
  bool stopping_ = false;
  Status status_;
  std::thread thread_;  // started by the constructor once everything above is ready
};

}  // namespace eng
