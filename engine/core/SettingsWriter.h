// The settings store's writer: a thread of its own that owns the use of the store's SQLite connection after
// open and writes each handed-over batch of changes in one commit, in order. A batch that fails (disk full)
// stays pending and is written together with the next one, so the file always holds the last good commit.
// Part of SettingsStore; nothing else uses it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SettingsWriter {
 public:
  using Value = std::variant<int64_t, double, std::string>;
  struct Change {
    std::optional<Value> value;  // nullopt: the key is removed
    bool neverLower = false;     // a number kept only when it is above what the file holds
    bool operator==(const Change&) const = default;
  };
  using Changes = std::map<std::string, Change>;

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

  // Queues a batch; with `wait`, returns once it (and everything before it) has been tried.
  void submit(Changes changes, bool wait);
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
  std::deque<Changes> queue_;
  uint64_t submitted_ = 0;
  uint64_t done_ = 0;
  bool stopping_ = false;
  Status status_;
  std::thread thread_;  // last: started once everything above is ready
};

}  // namespace eng
