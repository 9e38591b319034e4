// Picture copies into the pictures folder.
#include "host/toolkit/PictureFolder.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace host::toolkit {

namespace {

constexpr int kMostNumberedCopies = 999;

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

}  // namespace

std::filesystem::path picturesDirectory() {
  if (const char* configured = std::getenv("XDG_PICTURES_DIR"); configured && *configured) {
    std::filesystem::path folder(configured);
    if (folder.is_absolute()) return folder;
  }
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / "Pictures";
  return {};
}

bool copyIntoFolder(const std::filesystem::path& source, const std::string& name, const std::filesystem::path& folder) {
  if (!isPlainFileName(name)) {
    eng::log("host: copyToPhoto refused the name '%s': it must be a plain file name", name.c_str());
    return false;
  }
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_regular_file(source, error)) {
    eng::log("host: copyToPhoto: '%s' is not a picture file, or there is no pictures folder", source.c_str());
    return false;
  }
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path target = freeTarget(folder, name);
  if (target.empty()) {
    eng::log("host: copyToPhoto: too many pictures named '%s' in %s", name.c_str(), folder.c_str());
    return false;
  }
  std::filesystem::copy_file(source, target, std::filesystem::copy_options::none, error);
  if (error) {
    eng::log("host: copyToPhoto: could not copy to %s (%s)", target.c_str(), error.message().c_str());
    return false;
  }
  eng::log("host: picture stored as %s", target.c_str());
  return true;
}

}  // namespace host::toolkit
