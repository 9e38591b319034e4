// The asset tree being written: creates folders, scrambles images, and remembers every file for the stale-file sweep.
#pragma once

#include "core/Image.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

namespace assetgen {

class Output {
 public:
  Output(std::filesystem::path root, uint32_t key);

  // Paths are relative to the root and use '/'; each call logs one line and returns false on failure.
  bool writeBytes(const std::string& relPath, const Bytes& bytes);
  bool writeText(const std::string& relPath, const std::string& text);
  bool writePng(const std::string& relPath, const Image& image);  // scrambled
  bool writeJpeg(const std::string& relPath, const Image& image, int quality);  // scrambled
  // A symbolic link to a file outside the tree (a system font), swept like the files.
  bool writeSymlink(const std::string& relPath, const std::filesystem::path& target);

  // Removes files an earlier run wrote that this run did not (listed in the manifest), then writes the new manifest.
  bool finish();

  const std::filesystem::path& root() const { return root_; }
  uint32_t key() const { return key_; }

 private:
  std::filesystem::path root_;
  uint32_t key_;
  std::mutex mutex_;
  std::set<std::string> written_;
};

// Reads a whole file; false when it cannot be read.
bool readFile(const std::filesystem::path& path, Bytes& out);

inline constexpr const char* kManifestName = ".assetgen-files";

}  // namespace assetgen
