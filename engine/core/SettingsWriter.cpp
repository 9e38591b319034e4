// The settings writer thread: one commit per batch, failed batches kept and retried with the next.
#include "engine/core/SettingsWriter.h"

#include <sqlite3.h>

namespace eng {

namespace {
constexpr size_t kSpareBatches = 4;  // a move commits two (its save, the statistics) while older ones are written
constexpr size_t kBatchRoom = 64;    // changes: more than one save makes
constexpr size_t kKeyRoom = 48;
constexpr size_t kTextRoom = 256;    // a saved board
}  // namespace

// Batches with room made now, so the first saves of a run cost the main thread no allocation either.
SettingsWriter::SettingsWriter(sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* raise, sqlite3_stmt* remove)
    : db_(db), upsert_(upsert), raise_(raise), remove_(remove) {
  queue_.reserve(kSpareBatches + 1);
  spare_.reserve(kSpareBatches + 1);
  for (size_t b = 0; b < kSpareBatches; ++b) {
    Batch batch;
    for (size_t i = 0; i < kBatchRoom; ++i) {
      Item& item = batch.add();
      item.key.reserve(kKeyRoom);
      item.change.text.reserve(kTextRoom);
    }
    spare_.push_back(std::move(batch));
  }
  thread_ = std::thread([this] { run(); });
}

SettingsWriter::~SettingsWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

SettingsWriter::Batch SettingsWriter::takeBatch() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (spare_.empty()) return Batch();
  Batch batch = std::move(spare_.back());
  spare_.pop_back();
  batch.clear();
  return batch;
}

void SettingsWriter::submit(Batch batch, bool wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  queue_.push_back(std::move(batch));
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
    Batch batch = std::move(queue_.front());
    queue_.erase(queue_.begin());
    lock.unlock();
    for (const Item& item : batch) pending_[item.key] = item.change;
    std::string message;
    const int rc = writePending(message);
    Status status;
    if (rc == SQLITE_OK) {
      pending_.clear();
    } else {
      status = Status{true, rc, std::move(message), pending_.size()};
    }
    lock.lock();
    spare_.push_back(std::move(batch));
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

void SettingsWriter::Change::set(const Value* value) {
  if (!value) {
    kind = Kind::Removed;
  } else if (auto* number = std::get_if<int64_t>(value)) {
    kind = Kind::Integer;
    integer = *number;
  } else if (auto* fraction = std::get_if<double>(value)) {
    kind = Kind::Real;
    real = *fraction;
  } else {
    kind = Kind::Text;
    text.assign(std::get<std::string>(*value));
  }
}

int SettingsWriter::writeOne(const std::string& key, const Change& change) {
  const bool removed = change.kind == Change::Kind::Removed;
  sqlite3_stmt* statement = removed ? remove_ : change.neverLower ? raise_ : upsert_;
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  switch (change.kind) {
    case Change::Kind::Removed: break;
    case Change::Kind::Integer: sqlite3_bind_int64(statement, 2, change.integer); break;
    case Change::Kind::Real: sqlite3_bind_double(statement, 2, change.real); break;
    case Change::Kind::Text:
      sqlite3_bind_text(statement, 2, change.text.data(), static_cast<int>(change.text.size()), SQLITE_STATIC);
      break;
  }
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace eng
