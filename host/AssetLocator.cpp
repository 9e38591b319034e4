// The asset search: explicit places first, then the build folder or the install prefix.
#include "host/AssetLocator.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <system_error>

namespace host {

namespace {

// The folder `relative` names from the binary's own folder; empty when either is unknown.
std::filesystem::path besideBinary(const std::filesystem::path& executable, const std::filesystem::path& relative) {
  // Works on the path text alone: a binary at /opt/build/bin/game with ".." gives /opt/build/,
  // whether or not that folder exists.
  if (executable.empty() || relative.empty()) return {};
  return (executable.parent_path() / relative).lexically_normal();
}

bool isBuildFolder(const std::filesystem::path& folder) {
  // The error_code overload makes a folder that cannot be examined count as no match instead of
  // throwing.
  std::error_code error;
  return !folder.empty() && std::filesystem::is_regular_file(folder / "CMakeCache.txt", error);
}

std::string quotedList(const std::vector<std::filesystem::path>& folders) {
  std::string text;
  for (const std::filesystem::path& folder : folders) text += (text.empty() ? "" : ", ") + folder.string();
  return text;
}

}  // namespace

bool isAssetTree(const std::filesystem::path& folder) {
  std::error_code error;
  return !folder.empty() && std::filesystem::is_regular_file(folder / "english" / "strings.plist", error);
}

AssetSearch findAssets(const AssetPlaces& places) {
  const std::pair<std::string, const char*> explicitPlaces[] = {{places.flag, "--assets"},
                                                                {places.environment, "BLOCKGRID_ASSETS"}};
  for (const auto& [given, name] : explicitPlaces) {
    if (given.empty()) continue;
    // Made absolute so that the result still names the same folder if the working directory
    // changes later.
    if (isAssetTree(given)) return {std::filesystem::absolute(given), ""};
    return {{}, "no asset tree in '" + given + "' (given by " + name + ")"};
  }
  std::vector<std::filesystem::path> order;
  const std::filesystem::path buildRoot = besideBinary(places.executable, places.buildRoot);
  // Without the cache file the build folder is not even a candidate, so it does not appear in the
  // error's list either.
  if (isBuildFolder(buildRoot)) order.push_back(buildRoot / "assets");
  order.push_back(besideBinary(places.executable, places.installed));
  std::vector<std::filesystem::path> tried;
  for (const std::filesystem::path& folder : order) {
    // An unknown binary or an unset relative path gives an empty candidate, skipped here so that
    // the message lists only real folders.
    if (folder.empty()) continue;
    if (isAssetTree(folder)) return {folder, ""};
    tried.push_back(folder);
  }
  return {{}, "no asset tree found (looked in " + quotedList(tried) +
                  "); reinstall the game, or give --assets DIR or BLOCKGRID_ASSETS"};
}

AssetPlaces assetPlaces(const std::string& flag) {
  AssetPlaces places;
  places.flag = flag;
  if (const char* value = std::getenv("BLOCKGRID_ASSETS")) places.environment = value;
  char self[PATH_MAX] = {};
  // readlink adds no terminator, so the string is built from the returned length. If the call
  // fails, executable stays empty, both candidates relative to it drop out, and only the flag and
  // the environment can name a tree.
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length > 0) places.executable = std::filesystem::path(std::string(self, static_cast<size_t>(length)));
  places.buildRoot = BLOCKGRID_BUILD_ROOT_FROM_BIN;
  places.installed = BLOCKGRID_INSTALLED_ASSETS_FROM_BIN;
  return places;
}

}  // namespace host
