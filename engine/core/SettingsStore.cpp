// SQLite persistence, the in-memory copy and the recovery from unusable files behind SettingsStore.
#include "engine/core/SettingsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/core/DataPaths.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace eng {

struct SettingsStore::Failure {
  int code = SQLITE_OK;
  std::string message;
  bool ok() const { return code == SQLITE_OK; }
};

namespace {

// Long enough to ride out another instance's checkpoint, short enough not to stall start-up.
constexpr int kBusyTimeoutMs = 1000;
const char* const kSidecars[] = {"-wal", "-shm"};

// Runs a statement to its end; the first column of its first row goes to *firstValue.
int execute(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    if (first && firstValue) {
      const unsigned char* text = sqlite3_column_text(raw, 0);
      *firstValue = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Busy, locked and out-of-memory say nothing about the file itself: such a file must not be moved aside.
bool isTransient(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

bool pathExists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

fs::path withSuffix(const fs::path& path, const std::string& suffix) {
  return fs::path(path.string() + suffix);
}

std::string utcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

// A name for the moved file that overwrites nothing, not even an earlier corrupt copy.
fs::path asideName(const fs::path& file) {
  std::string base = file.string() + ".corrupt-" + utcStamp();
  for (int attempt = 1;; ++attempt) {
    std::string name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    bool taken = pathExists(name);
    for (const char* sidecar : kSidecars) taken = taken || pathExists(name + sidecar);
    if (!taken) return name;
  }
}

// Moves the file and its -wal and -shm together: a stale -wal beside a fresh file would be replayed into it.
bool moveAside(const fs::path& file, fs::path& aside, std::string& problem) {
  aside = asideName(file);
  std::error_code error;
  fs::rename(file, aside, error);
  for (const char* sidecar : kSidecars) {
    if (error) break;
    fs::path from = withSuffix(file, sidecar);
    if (pathExists(from)) fs::rename(from, withSuffix(aside, sidecar), error);
  }
  if (error) problem = error.message();
  return !error;
}

// Text columns may hold NUL bytes, so the length comes from SQLite, not from the terminator.
std::optional<std::string> columnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (!text) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// SQLite would delete a -wal it finds beside a file it cannot read, so a file that plainly is not a
// database is judged before SQLite touches anything. An empty file is a database not yet written.
bool lacksDatabaseHeader(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;  // missing or unreadable: the open itself decides
  char header[16] = {};
  in.read(header, sizeof header);
  if (in.gcount() == 0) return false;
  return in.gcount() < 16 || std::memcmp(header, "SQLite format 3\0", 16) != 0;
}

int clampedInt(int64_t number) {
  if (number > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (number < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(number);
}

int truncatedInt(double number) {
  if (number >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (number <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(number);
}

}  // namespace

void SettingsStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SettingsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

namespace {
std::unique_ptr<SettingsStore>& sharedSlot() {
  static std::unique_ptr<SettingsStore> slot;
  return slot;
}
}  // namespace

SettingsStore& SettingsStore::shared() {
  auto& slot = sharedSlot();
  if (!slot) slot = std::make_unique<SettingsStore>(dataDirectory() / "settings.db");
  return *slot;
}

void SettingsStore::reopenShared() {
  auto& slot = sharedSlot();
  slot.reset();
  slot = std::make_unique<SettingsStore>(dataDirectory() / "settings.db");
}

SettingsStore::SettingsStore(const fs::path& file) : file_(file) { open(); }

SettingsStore::~SettingsStore() = default;

void SettingsStore::open() {
  std::error_code ignored;  // a missing folder shows up as the open failure below
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ignored);
  const char* memoryOnly = "settings are kept in memory only this run";
  Failure first =
      lacksDatabaseHeader(file_) ? Failure{SQLITE_NOTADB, sqlite3_errstr(SQLITE_NOTADB)} : tryOpen();
  if (first.ok()) return;
  if (isTransient(first.code)) {
    log("SettingsStore: '%s' is in use (%s); %s", file_.c_str(), first.message.c_str(), memoryOnly);
    return;
  }
  if (!pathExists(file_)) {
    log("SettingsStore: cannot create '%s' (%s); %s", file_.c_str(), first.message.c_str(), memoryOnly);
    return;
  }
  fs::path aside;
  std::string problem;
  if (!moveAside(file_, aside, problem)) {
    log("SettingsStore: '%s' is not a usable database (%s) and cannot be moved aside (%s); %s", file_.c_str(),
        first.message.c_str(), problem.c_str(), memoryOnly);
    return;
  }
  Failure fresh = tryOpen();
  if (fresh.ok()) {
    log("SettingsStore: '%s' is not a usable database (%s); moved it aside to '%s' and started a fresh store",
        file_.c_str(), first.message.c_str(), aside.c_str());
  } else {
    log("SettingsStore: moved the unusable '%s' (%s) aside to '%s', but cannot open a fresh one (%s); %s",
        file_.c_str(), first.message.c_str(), aside.c_str(), fresh.message.c_str(), memoryOnly);
  }
}

// Journal, durability and schema; then a quick integrity check, so a damaged file is caught at open and not
// by some later write.
SettingsStore::Failure SettingsStore::configure(sqlite3* db) {
  auto failure = [&](int code) { return Failure{code, sqlite3_errmsg(db)}; };
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  std::string mode;
  if (int rc = execute(db, "PRAGMA journal_mode=WAL", &mode); rc != SQLITE_OK) return failure(rc);
  if (int rc = execute(db, "PRAGMA synchronous=FULL"); rc != SQLITE_OK) return failure(rc);
  const char* schema = "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
  if (int rc = execute(db, schema); rc != SQLITE_OK) return failure(rc);
  std::string check;
  if (int rc = execute(db, "PRAGMA quick_check", &check); rc != SQLITE_OK) return failure(rc);
  if (check != "ok") return Failure{SQLITE_CORRUPT, "integrity check: " + check};
  if (mode != "wal") {  // still durable with synchronous=FULL, only slower
    log("SettingsStore: '%s' cannot use WAL here; using journal mode '%s'", file_.c_str(), mode.c_str());
  }
  return Failure{};
}

SettingsStore::Failure SettingsStore::tryOpen() {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Database db(raw);
  auto failure = [&](int code) { return Failure{code, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)}; };
  if (rc != SQLITE_OK) return failure(rc);
  if (Failure setup = configure(raw); !setup.ok()) return setup;

  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  rc = sqlite3_prepare_v3(raw,
                          "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                          "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                          -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  Statement upsertStatement(upsert);
  if (rc != SQLITE_OK) return failure(rc);
  rc = sqlite3_prepare_v3(raw, "DELETE FROM settings WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &remove,
                          nullptr);
  Statement deleteStatement(remove);
  if (rc != SQLITE_OK) return failure(rc);

  Failure loadFailure;
  if (!loadRows(raw, loadFailure)) return loadFailure;
  db_ = std::move(db);
  upsert_ = std::move(upsertStatement);
  delete_ = std::move(deleteStatement);
  return Failure{};
}

bool SettingsStore::loadRows(sqlite3* db, Failure& failure) {
  values_.clear();
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &raw, nullptr);
  Statement select(raw);
  while (rc == SQLITE_OK && (rc = sqlite3_step(raw)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    auto key = columnText(raw, 0);
    if (!key) continue;
    switch (sqlite3_column_type(raw, 1)) {
      case SQLITE_INTEGER: values_[*key] = static_cast<int64_t>(sqlite3_column_int64(raw, 1)); break;
      case SQLITE_FLOAT: values_[*key] = sqlite3_column_double(raw, 1); break;
      case SQLITE_NULL: break;
      default: values_[*key] = columnText(raw, 1).value_or(""); break;  // text, or a blob written by hand
    }
  }
  if (rc == SQLITE_DONE) return true;
  values_.clear();
  failure = Failure{rc, sqlite3_errmsg(db)};
  return false;
}

const SettingsStore::Stored* SettingsStore::find(const std::string& key) const {
  auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second;
}

bool SettingsStore::getBool(const std::string& key, bool fallback) const {
  const Stored* stored = find(key);
  if (!stored || std::holds_alternative<std::string>(*stored)) return fallback;
  if (auto* number = std::get_if<int64_t>(stored)) return *number != 0;
  return std::get<double>(*stored) != 0.0;
}

int SettingsStore::getInt(const std::string& key, int fallback) const {
  const Stored* stored = find(key);
  if (!stored || std::holds_alternative<std::string>(*stored)) return fallback;
  if (auto* number = std::get_if<int64_t>(stored)) return clampedInt(*number);
  return truncatedInt(std::get<double>(*stored));
}

float SettingsStore::getFloat(const std::string& key, float fallback) const {
  const Stored* stored = find(key);
  if (!stored || std::holds_alternative<std::string>(*stored)) return fallback;
  if (auto* number = std::get_if<int64_t>(stored)) return static_cast<float>(*number);
  return static_cast<float>(std::get<double>(*stored));
}

std::string SettingsStore::getString(const std::string& key, const std::string& fallback) const {
  const Stored* stored = find(key);
  auto* text = stored ? std::get_if<std::string>(stored) : nullptr;
  return text ? *text : fallback;
}

bool SettingsStore::contains(const std::string& key) const { return find(key) != nullptr; }

void SettingsStore::setBool(const std::string& key, bool value) { store(key, int64_t{value ? 1 : 0}); }
void SettingsStore::setInt(const std::string& key, int value) { store(key, int64_t{value}); }
void SettingsStore::setString(const std::string& key, const std::string& value) { store(key, value); }

void SettingsStore::setFloat(const std::string& key, float value) {
  if (std::isnan(value)) {
    log("SettingsStore: refused to store NaN under '%s'", key.c_str());
    return;
  }
  store(key, static_cast<double>(value));
}

void SettingsStore::store(const std::string& key, Stored value) {
  if (upsert_) {
    sqlite3_stmt* statement = upsert_.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (auto* number = std::get_if<int64_t>(&value)) sqlite3_bind_int64(statement, 2, *number);
    if (auto* real = std::get_if<double>(&value)) sqlite3_bind_double(statement, 2, *real);
    if (auto* text = std::get_if<std::string>(&value)) {
      sqlite3_bind_text(statement, 2, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    }
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
      log("SettingsStore: cannot save '%s' to '%s': %s", key.c_str(), file_.c_str(),
          sqlite3_errmsg(db_.get()));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
  values_[key] = std::move(value);
}

void SettingsStore::remove(const std::string& key) {
  if (delete_) {
    sqlite3_stmt* statement = delete_.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(statement) != SQLITE_DONE) {
      log("SettingsStore: cannot remove '%s' from '%s': %s", key.c_str(), file_.c_str(),
          sqlite3_errmsg(db_.get()));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
  values_.erase(key);
}

void SettingsStore::beginTransaction() {
  if (transactionDepth_++ > 0 || !db_) return;
  // IMMEDIATE takes the write lock now, so the commit cannot later fail for want of it.
  transactionOpen_ = execute(db_.get(), "BEGIN IMMEDIATE") == SQLITE_OK;
  if (!transactionOpen_) {
    log("SettingsStore: cannot start a transaction on '%s' (%s); its writes are committed one by one",
        file_.c_str(), sqlite3_errmsg(db_.get()));
  }
}

void SettingsStore::endTransaction() {
  if (--transactionDepth_ > 0 || !transactionOpen_) return;
  transactionOpen_ = false;
  if (execute(db_.get(), "COMMIT") != SQLITE_OK) {
    log("SettingsStore: cannot commit to '%s' (%s); the grouped writes are kept for this run only",
        file_.c_str(), sqlite3_errmsg(db_.get()));
    execute(db_.get(), "ROLLBACK");
  }
}

SettingsStore::Transaction::Transaction(SettingsStore& store) : store_(store) { store_.beginTransaction(); }
SettingsStore::Transaction::~Transaction() { store_.endTransaction(); }

}  // namespace eng
