// Opening the settings store: judging the file, moving a file that is not a database aside, and reading what
// can be read when the file may not be written.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/SafeFile.h"
#include "engine/core/SettingsSalvage.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/SettingsWriter.h"
#include "engine/core/StoreNotices.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

// Long enough to ride out another instance's checkpoint, short enough not to stall start-up.
constexpr int kBusyTimeoutMs = 1000;
const std::vector<std::string> kSidecars = {"-wal", "-shm"};

bool pathExists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// The only verdicts that let the file be moved aside: the bytes themselves are not a database.
bool showsNotADatabase(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// SQLite would delete a -wal it finds beside a file it cannot read, and would block on a FIFO, so what
// plainly is not a database is judged before SQLite touches anything. An empty file is a database not yet
// written; a file that cannot be opened here is left for SQLite's open to report.
std::optional<std::string> plainlyNotADatabase(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> verdict;
  char header[16] = {};
  if (::fstat(fd, &info) != 0) {
    verdict = std::nullopt;
  } else if (!S_ISREG(info.st_mode)) {
    verdict = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
  } else if (info.st_size > 0) {
    ssize_t got = ::pread(fd, header, sizeof header, 0);
    if (got >= 0 && (got < 16 || std::memcmp(header, "SQLite format 3\0", 16) != 0)) verdict = "no database header";
  }
  ::close(fd);
  return verdict;
}

// What the player is told, in their terms and short enough for one line of the message box.
const store_notice::Notice& reasonFor(int code, bool fileExists) {
  switch (code & 0xff) {
    case SQLITE_FULL: return store_notice::kDiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM: return store_notice::kCannotWrite;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return store_notice::kInUse;
    case SQLITE_CANTOPEN: return fileExists ? store_notice::kCannotOpen : store_notice::kFolderUnwritable;
    case SQLITE_IOERR: return store_notice::kDiskError;
    case SQLITE_NOMEM: return store_notice::kNoMemory;
    default: return store_notice::kCannotWrite;
  }
}

// A path as the file: URI SQLite needs for its query options. Only what a URI gives a meaning ('%', '?', '#')
// is escaped; the normal form has no "//" that would read as a host.
std::string fileUri(const fs::path& path) {
  std::string uri = "file:";
  for (char c : fs::absolute(path).lexically_normal().string()) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri;
}

}  // namespace

int SettingsStore::execute(sqlite3* db, const char* sql, std::string* firstValue) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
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

void SettingsStore::open() {
  std::error_code ignored;  // a missing folder shows up as the open failure below
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ignored);
  if (std::optional<std::string> verdict = plainlyNotADatabase(file_)) {
    replaceUnusableFile(Failure{SQLITE_NOTADB, *verdict});
    return;
  }
  Failure first = tryOpen();
  if (first.ok()) return startWriter();
  if (showsNotADatabase(first.code)) {
    if (!salvage(first, nullptr)) replaceUnusableFile(first);
  } else {
    keepFileAndRunInMemory(first);
  }
}

void SettingsStore::startWriter() {
  writer_ = std::make_unique<SettingsWriter>(db_.get(), upsert_.get(), raise_.get(), delete_.get());
}

void SettingsStore::replaceUnusableFile(const Failure& why) {
  std::string problem;
  std::optional<fs::path> aside = moveAside(file_, kSidecars, &problem);
  if (!aside) {
    log("SettingsStore: '%s' is not a usable database (%s) and cannot be moved aside (%s); settings are kept "
        "in memory only this run",
        file_.c_str(), why.message.c_str(), problem.c_str());
    tellPlayer(store_notice::kDamaged);
    return;
  }
  Failure fresh = tryOpen();
  if (fresh.ok()) {
    startWriter();
    log("SettingsStore: '%s' is not a usable database (%s); moved it aside to '%s' and started a fresh store",
        file_.c_str(), why.message.c_str(), aside->c_str());
    return;
  }
  log("SettingsStore: moved the unusable '%s' (%s) aside to '%s', but cannot open a fresh one (%s); settings "
      "are kept in memory only this run",
      file_.c_str(), why.message.c_str(), aside->c_str(), fresh.message.c_str());
  tellPlayer(reasonFor(fresh.code, false));
}

namespace {

std::optional<SettingsStore::Salvage>& pendingSalvage() {
  static std::optional<SettingsStore::Salvage> pending;
  return pending;
}

SettingsStore::SalvageTeller& salvageTeller() {
  static SettingsStore::SalvageTeller teller;
  return teller;
}

void tellSalvage(const SettingsStore::Salvage& salvage) {
  if (salvageTeller()) {
    salvageTeller()(salvage);
  } else {
    pendingSalvage() = salvage;
  }
}

void removeWithJournal(const fs::path& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
  fs::remove(file.string() + "-journal", ignored);
}

}  // namespace

void SettingsStore::setSalvageTeller(SalvageTeller teller) {
  salvageTeller() = std::move(teller);
  if (salvageTeller() && pendingSalvage()) {
    const Salvage salvage = *pendingSalvage();
    pendingSalvage().reset();
    salvageTeller()(salvage);
  }
}

bool SettingsStore::salvage(const Failure& why, const std::map<std::string, Stored, std::less<>>* current) {
  salvage::Found found;
  if (current) {
    found.rows = salvage::Rows(current->begin(), current->end());
    found.tableFound = found.complete = true;
  } else {
    found = salvage::readRows(file_);
  }
  if (!found.tableFound) return false;  // not even the table can be read: nothing to salvage
  // A fixed name: the folder belongs to one running copy, and a leftover of a crash is simply replaced.
  const fs::path fresh = file_.string() + ".salvage";
  removeWithJournal(fresh);
  std::string problem;
  std::optional<fs::path> kept;
  if (salvage::writeDatabase(fresh, found.rows, problem)) {
    kept = replaceKeepingAside(file_, kSidecars, fresh, found.complete, &problem);
  }
  if (!kept) {
    removeWithJournal(fresh);
    log("SettingsStore: '%s' is damaged (%s) and could not be salvaged (%s)", file_.c_str(), why.message.c_str(),
        problem.c_str());
    return false;
  }
  Failure reopened = tryOpen();
  if (!reopened.ok()) {
    log("SettingsStore: salvaged '%s', but cannot open it again (%s); settings are kept in memory only this run",
        file_.c_str(), reopened.message.c_str());
    tellPlayer(reasonFor(reopened.code, true));
    return true;
  }
  startWriter();
  log("SettingsStore: '%s' is damaged (%s); %zu settings%s were copied into a fresh store, and the damaged file "
      "is kept as '%s'%s",
      file_.c_str(), why.message.c_str(), found.rows.size(), found.complete ? " (all of them)" : "",
      kept->c_str(), found.complete ? "" : (" (" + found.problem + " while reading it)").c_str());
  tellSalvage(Salvage{found.rows.size(), found.complete});
  return true;
}

void SettingsStore::closeDatabase() {
  writer_.reset();  // tries what is queued one last time, then stops
  upsert_.reset();
  raise_.reset();
  delete_.reset();
  db_.reset();
}

// Everything this run holds is in values_ (all the file held at open, and every change since), so the fresh
// file is written from memory: nothing is read again from the damaged one.
void SettingsStore::salvageAfterFailedCommit(const Failure& why) {
  const std::map<std::string, Stored, std::less<>> current = values_;
  closeDatabase();
  dirtyCount_ = 0;
  writesFailing_ = false;
  if (!salvage(why, &current)) {
    log("SettingsStore: settings are kept in memory only this run");
    tellPlayer(store_notice::kDamaged);
  }
  values_ = current;  // what this run reads on, saved or not
}

// The file may be perfectly good: it is read as far as it can be and never touched.
void SettingsStore::keepFileAndRunInMemory(const Failure& why) {
  const bool exists = pathExists(file_);
  Failure readFailure;
  const bool read = exists && readWithoutWriting(readFailure);
  const store_notice::Notice& reason = reasonFor(why.code, exists);
  if (!exists) {
    log("SettingsStore: cannot create '%s' (%s); settings are kept in memory only this run", file_.c_str(),
        why.message.c_str());
  } else if (read) {
    log("SettingsStore: '%s' cannot be written (%s: %s); read %zu settings from it, changes are kept in memory "
        "only this run",
        file_.c_str(), reason.english, why.message.c_str(), values_.size());
  } else {
    log("SettingsStore: '%s' cannot be used (%s: %s; reading it: %s); it is left as it is and settings are kept "
        "in memory only this run",
        file_.c_str(), reason.english, why.message.c_str(), readFailure.message.c_str());
  }
  tellPlayer(reason);
}

// Read-only first; then as an immutable file, which needs neither the -shm beside it (a read-only folder)
// nor any lock (another process holding the file).
bool SettingsStore::readWithoutWriting(Failure& failure) {
  const std::string uri = fileUri(file_);
  const std::string attempts[] = {uri + "?mode=ro", uri + "?mode=ro&immutable=1"};
  for (const std::string& name : attempts) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) {
      failure = Failure{rc, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)};
      continue;
    }
    sqlite3_busy_timeout(raw, 0);  // a locked file is the reason we are here: do not wait for it again
    if (loadRows(raw, failure)) return true;
  }
  return false;
}

void SettingsStore::tellPlayer(const store_notice::Notice& why) {
  saveProblem_ = why.english;
  if (playerTold_) return;
  playerTold_ = true;
  messageBox(why.english, store_notice::kTitle.english);
}

// An integrity check, so a damaged file is caught at open and not by some later write; then journal,
// durability and schema. A file SQLite could open only for reading cannot keep progress.
SettingsStore::Failure SettingsStore::configure(sqlite3* db) {
  auto failure = [&](int code) { return Failure{code, sqlite3_errmsg(db)}; };
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (sqlite3_db_readonly(db, "main") == 1) return Failure{SQLITE_READONLY, "the file is read-only"};
  // Checked before anything is written, so a damaged file is moved aside exactly as it was found.
  std::string check;
  // The full check: a damaged index passes the quick one, and every later commit would then fail.
  if (int rc = execute(db, "PRAGMA integrity_check", &check); rc != SQLITE_OK) return failure(rc);
  if (check != "ok") return Failure{SQLITE_CORRUPT, "integrity check: " + check};
  std::string mode;
  if (int rc = execute(db, "PRAGMA journal_mode=WAL", &mode); rc != SQLITE_OK) return failure(rc);
  if (int rc = execute(db, "PRAGMA synchronous=FULL"); rc != SQLITE_OK) return failure(rc);
  const char* schema = "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
  if (int rc = execute(db, schema); rc != SQLITE_OK) return failure(rc);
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
  // A number already in the file that is larger stays; text there (never a best score) is replaced.
  sqlite3_stmt* raise = nullptr;
  rc = sqlite3_prepare_v3(raw,
                          "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
                          "CASE WHEN typeof(settings.value) IN ('integer', 'real') AND settings.value > excluded.value "
                          "THEN settings.value ELSE excluded.value END",
                          -1, SQLITE_PREPARE_PERSISTENT, &raise, nullptr);
  Statement raiseStatement(raise);
  if (rc != SQLITE_OK) return failure(rc);

  Failure loadFailure;
  if (!loadRows(raw, loadFailure)) return loadFailure;
  db_ = std::move(db);
  upsert_ = std::move(upsertStatement);
  raise_ = std::move(raiseStatement);
  delete_ = std::move(deleteStatement);
  return Failure{};
}

}  // namespace eng
