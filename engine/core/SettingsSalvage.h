// Salvaging a damaged settings database: every row that can still be read, by the table itself from either
// end and through its key index, copied into a fresh database file. Part of SettingsStore.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace eng::salvage {

using Value = std::variant<int64_t, double, std::string>;
using Rows = std::map<std::string, Value>;

struct Found {
  Rows rows;
  bool tableFound = false;  // the settings table could be read at all
  bool complete = false;    // the whole table was read: nothing of the file is lost with it
  std::string problem;    // the first error met, for the log
};

// Opens `file` read-only (its -wal included) and reads what it can; never writes to it.
Found readRows(const std::filesystem::path& file);

// Writes `rows` into a new database at `target` (which must not exist), synced to disk; false and why.
bool writeDatabase(const std::filesystem::path& target, const Rows& rows, std::string& problem);

}  // namespace eng::salvage
