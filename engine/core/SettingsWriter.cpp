// The settings writer thread: one commit per batch, failed batches kept and retried with the next.
#include "engine/core/SettingsWriter.h"

#include <sqlite3.h>

namespace eng {

SettingsWriter::SettingsWriter(sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* raise, sqlite3_stmt* remove)
    : db_(db), upsert_(upsert), raise_(raise), remove_(remove), thread_([this] { run(); }) {}

SettingsWriter::~SettingsWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SettingsWriter::submit(Changes changes, bool wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  queue_.push_back(std::move(changes));
  const uint64_t ticket = ++submitted_;
  wake_.notify_all();
  if (wait) tried_.wait(lock, [&] { return done_ >= ticket; });
}

SettingsWriter::Status SettingsWriter::status() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_;
}

// Batches are taken one at a time, so a commit never holds more than one save beyond a failed one.
void SettingsWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and everything has been tried
    Changes batch = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    for (auto& [key, value] : batch) pending_[key] = std::move(value);
    std::string message;
    const int rc = writePending(message);
    Status status;
    if (rc == SQLITE_OK) {
      pending_.clear();
    } else {
      status = Status{true, rc, std::move(message), pending_.size()};
    }
    lock.lock();
    status_ = std::move(status);
    ++done_;
    tried_.notify_all();
  }
}

int SettingsWriter::writePending(std::string& message) {
  if (pending_.empty()) return SQLITE_OK;
  const bool batch = pending_.size() > 1;
  // IMMEDIATE takes the write lock now, so the commit cannot later fail for want of it.
  int rc = batch ? sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_OK;
  for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) rc = writeOne(it->first, it->second);
  if (rc == SQLITE_OK && batch) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return rc;
  // Read first: a rollback that works resets the connection's message to "not an error".
  message = sqlite3_errmsg(db_);
  // SQLite may already have rolled back by itself (disk full, I/O error); otherwise it is done here.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

int SettingsWriter::writeOne(const std::string& key, const Change& change) {
  const std::optional<Value>& value = change.value;
  sqlite3_stmt* statement = !value ? remove_ : change.neverLower ? raise_ : upsert_;
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (value) {
    if (auto* number = std::get_if<int64_t>(&*value)) sqlite3_bind_int64(statement, 2, *number);
    if (auto* real = std::get_if<double>(&*value)) sqlite3_bind_double(statement, 2, *real);
    if (auto* text = std::get_if<std::string>(&*value)) {
      sqlite3_bind_text(statement, 2, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    }
  }
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace eng
