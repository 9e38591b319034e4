// Finds asset files through an ordered list of search paths, reads them whole and runs the decode hook on
// the extensions that asked for it. Reads may run on loader threads; configure it from the main thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

namespace eng {

// Called on every file whose extension has a key, before anything else sees the bytes. It may reduce
// *size (never grow it). One spare byte lies at buffer[*size] so a decoder may terminate text in place.
using DecodeFunction = void (*)(const std::string& path, unsigned char* buffer, size_t* size, int key);

class FileLoader {
 public:
  // The largest file read: far above any asset, far below what would stall a start-up.
  static constexpr size_t kMaxFileBytes = 64u << 20;

  static FileLoader& shared();

  // With no search paths, relative names are looked up in the current folder.
  void setSearchPaths(std::vector<std::string> paths);
  void addSearchPath(const std::string& path, bool front = false);
  // Main thread only: the reference is not guarded against a concurrent change.
  const std::vector<std::string>& searchPaths() const;
  // Changes whenever the search paths do: callers that keep resolved paths drop them then.
  uint64_t searchPathsVersion() const { return searchPathsVersion_.load(std::memory_order_acquire); }

  // Absolute names as is; else the first search path holding a regular file of that name; "" if none.
  std::string fullPathFor(const std::string& name) const;
  bool exists(const std::string& name) const;

  // Whole-file reads with the decode hook applied; nullopt and one log line when the file is missing, not a
  // regular file, bigger than kMaxFileBytes, unreadable, or the hook misbehaves.
  std::optional<std::vector<unsigned char>> readBytes(const std::string& name) const;
  std::optional<std::string> readText(const std::string& name) const;

  void setDecodeFunction(DecodeFunction fn);
  // Extension without the dot ("png"), matched case-insensitively.
  void setDecodeKey(const std::string& extension, int key);
  void clearDecodeKeys();

  std::string writableDirectory() const;  // dataDirectory() with a trailing '/'

 private:
  bool decodeInPlace(const std::string& path, std::vector<unsigned char>& bytes) const;

  mutable std::shared_mutex mutex_;
  std::vector<std::string> searchPaths_;
  std::atomic<uint64_t> searchPathsVersion_{0};
  std::map<std::string, int> decodeKeys_;  // lower-case extension -> key
  DecodeFunction decode_ = nullptr;
};

}  // namespace eng
