// Resolution of the data and cache folders from the environment.
#include "engine/core/DataPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

// Each public function picks a base folder from the environment, appends this name and hands the
// path to ensureDirectory, which makes the folder when it is missing. BLOCKGRID_DATA_DIR is used
// as the whole folder instead, with no name appended; it redirects stateDirectory as well, but not
// cacheDirectory.
const char* kAppFolder = "blockgrid";

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// The XDG rules ignore relative paths in these variables: they would depend on the current folder.
std::string xdgVariable(const char* name) {
  std::string value = environment(name);
  return fs::path(value).is_absolute() ? value : std::string();
}

fs::path homeDirectory() {
  std::string home = environment("HOME");
  if (!home.empty()) return home;
  // Without HOME the user database is asked; the entry can be null, or its folder null or empty,
  // and then the temporary folder serves.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
    return entry->pw_dir;
  std::error_code error;
  fs::path fallback = fs::temp_directory_path(error);
  return error ? fs::path("/tmp") : fallback;
}

fs::path ensureDirectory(const fs::path& dir) {
  std::error_code error;
  if (fs::is_directory(dir, error)) return dir;
  fs::create_directories(dir.parent_path(), error);
  // create_directory returns false without an error when the folder already exists, so permissions
  // are narrowed only on a folder made here. Parents made above keep the default permissions.
  if (!error && fs::create_directory(dir, error)) {
    std::error_code ignored;  // a folder we cannot narrow is still usable
    fs::permissions(dir, fs::perms::owner_all, ignored);
  }
  if (error || !fs::is_directory(dir)) {
    log("DataPaths: cannot create the folder '%s': %s", dir.c_str(),
        error ? error.message().c_str() : "a file is in the way");
  }
  return dir;
}

}  // namespace

fs::path dataDirectory() {
  std::string chosen = environment("BLOCKGRID_DATA_DIR");
  if (!chosen.empty()) {
    std::error_code error;
    fs::path absolute = fs::absolute(chosen, error).lexically_normal();
    if (error) absolute = chosen;
    // "/run/data/" has an empty file name, so it becomes "/run/data". Otherwise its parent_path
    // would be the folder itself, and ensureDirectory would create it as a parent and never narrow
    // it.
    if (absolute.has_parent_path() && absolute.filename().empty()) absolute = absolute.parent_path();
    return ensureDirectory(absolute);
  }
  std::string xdg = xdgVariable("XDG_DATA_HOME");
  fs::path base = xdg.empty() ? homeDirectory() / ".local" / "share" : fs::path(xdg);
  return ensureDirectory(base / kAppFolder);
}

fs::path stateDirectory() {
  if (!environment("BLOCKGRID_DATA_DIR").empty()) return dataDirectory();
  std::string xdg = xdgVariable("XDG_STATE_HOME");
  fs::path base = xdg.empty() ? homeDirectory() / ".local" / "state" : fs::path(xdg);
  return ensureDirectory(base / kAppFolder);
}

fs::path cacheDirectory() {
  std::string xdg = xdgVariable("XDG_CACHE_HOME");
  fs::path base = xdg.empty() ? homeDirectory() / ".cache" : fs::path(xdg);
  return ensureDirectory(base / kAppFolder);
}

}  // namespace eng
