// Reading past damage: a table scan stops at the first bad page, so the table is read from both ends and then
// through the key index, which reaches rows in another order; the first value found for a key is kept.
#include "engine/core/SettingsSalvage.h"

#include <sqlite3.h>

#include <memory>
#include <optional>

namespace eng::salvage {

namespace {

// Reads the rows a damaged settings database still yields and writes rows into a new database
// file. readRows opens the file read-only and runs readPass up to four times over one shared
// Found, each pass adding only keys that earlier passes missed. writeDatabase is independent of
// that reading: it takes finished Rows and commits them in a single transaction. SQLite errors
// come back as text in `problem`.
struct Closer {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, Closer>;

std::optional<std::string> columnText(sqlite3_stmt* statement, int column) {
  // Fetch the text before the byte count: the text call may convert the value, and the count then
  // matches the converted form.
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (!text) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(statement, column)));
}

// One pass; true when it reached the end without an error.
bool readPass(sqlite3* db, const char* sql, Found& found) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) found.tableFound = true;
  while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    // Back to OK so the loop condition can step again; after the loop rc holds SQLITE_DONE or the
    // error that ended the pass.
    rc = SQLITE_OK;
    std::optional<std::string> key = columnText(statement, 0);
    if (!key || found.rows.count(*key)) continue;
    switch (sqlite3_column_type(statement, 1)) {
      case SQLITE_INTEGER: found.rows[*key] = int64_t{sqlite3_column_int64(statement, 1)}; break;
      case SQLITE_FLOAT: found.rows[*key] = sqlite3_column_double(statement, 1); break;
      // A NULL is dropped because the fresh table declares value NOT NULL and would reject it.
      case SQLITE_NULL: break;
      default: found.rows[*key] = columnText(statement, 1).value_or(""); break;
    }
  }
  // Keeps the first pass's error, since later passes often fail on the same damage. It is read
  // before finalize, while it still belongs to this statement.
  if (rc != SQLITE_DONE && found.problem.empty()) found.problem = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE;
}

int execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

}  // namespace

Found readRows(const std::filesystem::path& file) {
  Found found;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // Owned before rc is checked, because a failed open can still return a handle that has to be
  // closed.
  Database db(raw);
  if (rc != SQLITE_OK) {
    found.problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return found;
  }
  sqlite3_busy_timeout(raw, 1000);
  found.complete = readPass(raw, "SELECT key, value FROM settings NOT INDEXED", found);
  if (found.complete) return found;
  // With rows 1 to 100 and a bad page holding 40 to 45, the forward scan gives 1 to 39 and this
  // one 100 down to 46.
  readPass(raw, "SELECT key, value FROM settings NOT INDEXED ORDER BY rowid DESC", found);
  readPass(raw, "SELECT key, value FROM settings ORDER BY key", found);
  readPass(raw, "SELECT key, value FROM settings ORDER BY key DESC", found);
  return found;
}

bool writeDatabase(const std::filesystem::path& target, const Rows& rows, std::string& problem) {
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE;
  int rc = sqlite3_open_v2(target.c_str(), &raw, flags, nullptr);
  Database db(raw);
  auto failed = [&] {
    problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return false;
  };
  if (rc != SQLITE_OK) return failed();
  // A plain rollback journal, gone once committed: the finished file stands alone and can be renamed.
  if ((rc = execute(raw, "PRAGMA synchronous=FULL")) != SQLITE_OK) return failed();
  // One transaction for table and rows: any early return below closes the connection uncommitted,
  // which rolls everything back.
  if ((rc = execute(raw, "BEGIN")) != SQLITE_OK) return failed();
  rc = execute(raw, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
  if (rc != SQLITE_OK) return failed();
  sqlite3_stmt* insert = nullptr;
  rc = sqlite3_prepare_v2(raw, "INSERT INTO settings (key, value) VALUES (?1, ?2)", -1, &insert, nullptr);
  for (auto it = rows.begin(); rc == SQLITE_OK && it != rows.end(); ++it) {
    const auto& [key, value] = *it;
    // SQLITE_STATIC makes no copy; that holds because `rows` outlives the step that reads the
    // binding.
    sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (auto* whole = std::get_if<int64_t>(&value)) sqlite3_bind_int64(insert, 2, *whole);
    if (auto* real = std::get_if<double>(&value)) sqlite3_bind_double(insert, 2, *real);
    if (auto* text = std::get_if<std::string>(&value)) sqlite3_bind_text(insert, 2, text->data(), int(text->size()), SQLITE_STATIC);
    rc = sqlite3_step(insert);
    rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  if (rc != SQLITE_OK) return failed();
  if ((rc = execute(raw, "COMMIT")) != SQLITE_OK) return failed();
  return true;
}

}  // namespace eng::salvage
