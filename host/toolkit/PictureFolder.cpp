// Picture copies into the pictures folder.
#include "host/toolkit/PictureFolder.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace host::toolkit {

namespace {

constexpr int kMostNumberedCopies = 999;
constexpr size_t kMaxPictureBytes = 64u << 20;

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
