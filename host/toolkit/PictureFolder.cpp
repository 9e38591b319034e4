// Picture copies into the pictures folder.
#include "host/toolkit/PictureFolder.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace host::toolkit {

namespace {

constexpr int kMostNumberedCopies = 999;
constexpr size_t kMaxPictureBytes = 64u << 20;
constexpr size_t kMaxUserDirsBytes = 64u << 10;  // a dozen lines in practice

bool isPlainFileName(const std::string& name) {
  static const std::string kSeparatorsAndNul("/\\\0", 3);
  return !name.empty() && name != "." && name != ".." && name.find_first_of(kSeparatorsAndNul) == std::string::npos;
}

// The first of name, name-2, name-3, ... that does not exist yet; empty when all are taken.
std::filesystem::path freeTarget(const std::filesystem::path& folder, const std::string& name) {
  std::error_code error;
  std::filesystem::path target = folder / name;
  if (!std::filesystem::exists(target, error)) return target;
  const std::filesystem::path plain(name);
  for (int n = 2; n <= kMostNumberedCopies; ++n) {
    target = folder / (plain.stem().string() + "-" + std::to_string(n) + plain.extension().string());
    if (!std::filesystem::exists(target, error)) return target;
  }
  return {};
}

std::filesystem::path homeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::filesystem::path(home) : std::filesystem::path();
}

// One line of user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Pictures" or ="/absolute/path"; anything else is not
// a folder the file's own rules allow, and is skipped.
std::optional<std::filesystem::path> picturesLine(const std::string& line, const std::filesystem::path& home) {
  const std::string key = "XDG_PICTURES_DIR=";
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos || line.compare(start, key.size(), key) != 0) return std::nullopt;
  std::string value = line.substr(start + key.size());
  value = value.substr(0, value.find_last_not_of(" \t\r") + 1);
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
  value = value.substr(1, value.size() - 2);
  if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
    if (home.empty()) return std::nullopt;
    const std::string rest = value.substr(std::min<size_t>(value.size(), 6));
    return rest.empty() ? home : home / rest;
  }
  if (!value.empty() && value.front() == '/') return std::filesystem::path(value);
  return std::nullopt;
}

}  // namespace

std::filesystem::path picturesFolderFromUserDirs(const std::filesystem::path& file, const std::filesystem::path& home) {
  // The file is the desktop's, so it may be anything: a FIFO must not block, a link to a device not fill memory.
  const eng::FileRead read = eng::readRegularFile(file, kMaxUserDirsBytes);
  if (read.status == eng::FileRead::Status::unreadable) {
    eng::log("host: %s is not read (%s); pictures go to the default folder", file.c_str(), read.problem.c_str());
  }
  return read.ok() ? picturesFolderFromUserDirsText(read.bytes, home) : std::filesystem::path();
}

std::filesystem::path picturesFolderFromUserDirsText(const std::string& text, const std::filesystem::path& home) {
  std::istringstream in(text);
  std::filesystem::path found;
  for (std::string line; std::getline(in, line);) {
    if (auto folder = picturesLine(line, home)) found = *folder;  // the last assignment wins, as in a shell
  }
  // A folder set to the home folder itself means "no pictures folder" in that file's convention.
  if (!found.empty() && found.lexically_normal() == home.lexically_normal()) return {};
  return found;
}

std::filesystem::path picturesDirectory() {
  if (const char* configured = std::getenv("XDG_PICTURES_DIR"); configured && *configured) {
    std::filesystem::path folder(configured);
    if (folder.is_absolute()) return folder;
  }
  const std::filesystem::path home = homeFolder();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path configHome =
      config && *config && config[0] == '/' ? std::filesystem::path(config) : home / ".config";
  if (!configHome.empty()) {
    const std::filesystem::path folder = picturesFolderFromUserDirs(configHome / "user-dirs.dirs", home);
    if (!folder.empty()) return folder;
  }
  if (!home.empty()) return home / "Pictures";
  return {};
}

bool copyIntoFolder(const std::filesystem::path& source, const std::string& name, const std::filesystem::path& folder) {
  if (!isPlainFileName(name)) {
    eng::log("host: copyToPhoto refused the name '%s': it must be a plain file name", name.c_str());
    return false;
  }
  const eng::FileRead picture = eng::readRegularFile(source, kMaxPictureBytes);
  if (folder.empty() || !picture.ok()) {
    eng::log("host: copyToPhoto: '%s' is not a picture file (%s), or there is no pictures folder", source.c_str(),
             picture.problem.c_str());
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path target = freeTarget(folder, name);
  if (target.empty()) {
    eng::log("host: copyToPhoto: too many pictures named '%s' in %s", name.c_str(), folder.c_str());
    return false;
  }
  // Written whole beside the target and linked into place, which fails rather than replace a picture that
  // appeared meanwhile.
  eng::AtomicFile copy(target);
  if (!copy.write(picture.bytes.data(), picture.bytes.size()) || !copy.commit(/*replaceExisting=*/false)) {
    eng::log("host: copyToPhoto: could not copy to %s (%s)", target.c_str(), copy.problem().c_str());
    return false;
  }
  eng::log("host: picture stored as %s", target.c_str());
  return true;
}

}  // namespace host::toolkit
