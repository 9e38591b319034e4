// Search-path lookup, whole-file reads and the decode hook of FileLoader.
#include "engine/core/FileLoader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/DataPaths.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

// "PNG", ".png" and "png" all name the same table entry.
std::string normalizedExtension(std::string ext) {
  // Drops one leading dot, so the ".png" that path::extension() yields and a plain "png" passed to
  // setDecodeKey end up as the same key. The lambda takes unsigned char because tolower is
  // undefined for negative char values.
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

bool isRegularFile(const fs::path& path) {
  // The error_code overload turns a missing or unreachable path into false; the overload without
  // it would throw.
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// Reads the whole file into a buffer with one spare zero byte past the data (see DecodeFunction). Only a
// regular file of bounded size is read, so a FIFO or a device in an asset folder cannot block a loader.
std::optional<std::vector<unsigned char>> readWhole(const std::string& path, std::string& problem) {
  FileRead read = readRegularFile(path, FileLoader::kMaxFileBytes);
  if (!read.ok()) {
    problem = read.status == FileRead::Status::missing ? "cannot open it" : read.problem;
    return std::nullopt;
  }
  std::vector<unsigned char> bytes;
  // Room for one byte more than the data. assign keeps this capacity, so the push_back in
  // decodeInPlace does not have to reallocate.
  bytes.reserve(read.bytes.size() + 1);
  bytes.assign(read.bytes.begin(), read.bytes.end());
  return bytes;
}

}  // namespace

FileLoader& FileLoader::shared() {
  static FileLoader loader;
  return loader;
}

void FileLoader::setSearchPaths(std::vector<std::string> paths) {
  std::unique_lock lock(mutex_);
  searchPaths_ = std::move(paths);
  searchPathsVersion_.fetch_add(1, std::memory_order_release);
}

void FileLoader::addSearchPath(const std::string& path, bool front) {
  std::unique_lock lock(mutex_);
  searchPaths_.insert(front ? searchPaths_.begin() : searchPaths_.end(), path);
  searchPathsVersion_.fetch_add(1, std::memory_order_release);
}

const std::vector<std::string>& FileLoader::searchPaths() const { return searchPaths_; }

std::string FileLoader::fullPathFor(const std::string& name) const {
  if (name.empty()) return "";
  // An absolute name comes back without a look at the disk, which is why exists() tests the
  // returned path again.
  if (fs::path(name).is_absolute()) return name;
  std::shared_lock lock(mutex_);
  if (searchPaths_.empty()) return isRegularFile(name) ? name : "";
  for (const std::string& root : searchPaths_) {
    // An empty root stands for the current folder. Roots are tried in list order and the first hit
    // wins, so a file under an earlier root hides one of the same name under a later root.
    fs::path candidate = root.empty() ? fs::path(name) : fs::path(root) / name;
    if (isRegularFile(candidate)) return candidate.string();
  }
  return "";
}

bool FileLoader::exists(const std::string& name) const {
  std::string path = fullPathFor(name);
  return !path.empty() && isRegularFile(path);
}

std::optional<std::vector<unsigned char>> FileLoader::readBytes(const std::string& name) const {
  std::string path = fullPathFor(name);
  if (path.empty()) {
    log("FileLoader: '%s' is not in any search path", name.c_str());
    return std::nullopt;
  }
  std::string problem;
  auto bytes = readWhole(path, problem);
  if (!bytes) {
    log("FileLoader: cannot read '%s': %s", path.c_str(), problem.c_str());
    return std::nullopt;
  }
  // fullPathFor has given up its shared lock by now. That matters because decodeInPlace locks the
  // same mutex, and a thread must not lock a shared_mutex it already holds.
  if (!decodeInPlace(path, *bytes)) return std::nullopt;
  return bytes;
}

std::optional<std::string> FileLoader::readText(const std::string& name) const {
  auto bytes = readBytes(name);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool FileLoader::decodeInPlace(const std::string& path, std::vector<unsigned char>& bytes) const {
  DecodeFunction fn = nullptr;
  int key = 0;
  {
    // The hook and its key are copied under the lock and the hook runs after it is released, so a
    // slow decoder does not hold up the setters. With no hook, or no key for this extension, the
    // bytes stay as read.
    std::shared_lock lock(mutex_);
    auto found = decodeKeys_.find(normalizedExtension(fs::path(path).extension().string()));
    if (!decode_ || found == decodeKeys_.end()) return true;
    fn = decode_;
    key = found->second;
  }
  size_t size = bytes.size();
  bytes.push_back(0);  // the spare byte, within the capacity reserved by readWhole
  fn(path, bytes.data(), &size, key);
  // With the spare byte, a 10-byte file has bytes.size() 11 here: a returned size of 0 to 10
  // passes, 11 or more is refused. Past this check the resize below can only shrink, and it cuts
  // the spare byte off again.
  if (size >= bytes.size()) {
    log("FileLoader: the decoder grew '%s' from %zu to %zu bytes; file rejected", path.c_str(),
        bytes.size() - 1, size);
    return false;
  }
  bytes.resize(size);
  return true;
}

void FileLoader::setDecodeFunction(DecodeFunction fn) {
  std::unique_lock lock(mutex_);
  decode_ = fn;
}

void FileLoader::setDecodeKey(const std::string& extension, int key) {
  std::string ext = normalizedExtension(extension);
  std::unique_lock lock(mutex_);
  decodeKeys_[ext] = key;
}

void FileLoader::clearDecodeKeys() {
  std::unique_lock lock(mutex_);
  decodeKeys_.clear();
}

std::string FileLoader::writableDirectory() const {
  std::string dir = dataDirectory().string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace eng
