// Writes go to a temporary name first and are renamed into place, so a crash never leaves a half-written asset.
#include "core/Output.h"

#include "core/Log.h"
#include "core/Scramble.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace assetgen {

// Stores encoded images, plain bytes and links under one root and records the relative name of
// each one that succeeds. Images are encoded, scrambled with the key and handed to writeBytes,
// while text reaches it unscrambled. The mutex guards only the name set, so threads can encode and
// write different files in parallel. finish compares that set with the previous manifest and reads
// it without the lock, so it must run after the last write has returned.
Output::Output(fs::path root, uint32_t key) : root_(std::move(root)), key_(key) {}

bool Output::writeBytes(const std::string& relPath, const Bytes& bytes) {
  const fs::path target = root_ / relPath;
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  if (error) {
    logLine("cannot create folder %s: %s", target.parent_path().c_str(), error.message().c_str());
    return false;
  }
  // Sits beside the target, as in "english/ad_title.png.tmp", so the rename stays within one
  // folder.
  const fs::path temporary = target.string() + ".tmp";
  {
    // The inner scope closes the stream, flushing its buffer, before the rename below.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      logLine("cannot write %s", temporary.c_str());
      return false;
    }
  }
  fs::rename(temporary, target, error);
  if (error) {
    logLine("cannot move %s into place: %s", target.c_str(), error.message().c_str());
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  written_.insert(relPath);
  return true;
}

bool Output::writeText(const std::string& relPath, const std::string& text) {
  return writeBytes(relPath, Bytes(text.begin(), text.end()));
}

bool Output::writePng(const std::string& relPath, const Image& image) {
  const Bytes png = encodePng(image);
  if (png.empty()) {
    logLine("cannot encode %s as PNG", relPath.c_str());
    return false;
  }
  return writeBytes(relPath, scramble(png, key_));
}

bool Output::writeJpeg(const std::string& relPath, const Image& image, int quality) {
  const Bytes jpeg = encodeJpeg(image, quality);
  if (jpeg.empty()) {
    logLine("cannot encode %s as JPEG", relPath.c_str());
    return false;
  }
  return writeBytes(relPath, scramble(jpeg, key_));
}

bool Output::writeSymlink(const std::string& relPath, const fs::path& target) {
  const fs::path link = root_ / relPath;
  std::error_code error;
  fs::create_directories(link.parent_path(), error);
  const fs::path temporary = link.string() + ".tmp";
  // create_symlink fails if the name exists, so a leftover from an interrupted run goes first;
  // removing a missing file is no error.
  fs::remove(temporary, error);
  if (!error) fs::create_symlink(target, temporary, error);
  if (!error) fs::rename(temporary, link, error);
  if (error) {
    logLine("cannot link %s to %s: %s", link.c_str(), target.c_str(), error.message().c_str());
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  written_.insert(relPath);
  return true;
}

bool Output::finish() {
  const fs::path manifest = root_ / kManifestName;
  Bytes previous;
  // Without a readable manifest, as on a first run, nothing is swept.
  if (readFile(manifest, previous)) {
    std::istringstream lines(std::string(previous.begin(), previous.end()));
    std::string line;
    while (std::getline(lines, line)) {
      // Only names this tool wrote itself are ever removed, and never outside the root.
      if (line.empty() || line.find("..") != std::string::npos || line.front() == '/') continue;
      // A name whose write failed in this run is not in the set, so its older copy is removed too.
      if (written_.count(line)) continue;
      std::error_code error;
      fs::remove(root_ / line, error);
    }
  }
  std::string text;
  // The set iterates in sorted order, so the manifest doesn't depend on which thread finished
  // first.
  for (const std::string& name : written_) text += name + "\n";
  const fs::path temporary = manifest.string() + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file) {
      logLine("cannot write %s", temporary.c_str());
      return false;
    }
  }
  std::error_code error;
  // Replacing the manifest last keeps the old list available if the sweep is interrupted.
  fs::rename(temporary, manifest, error);
  return !error;
}

bool readFile(const fs::path& path, Bytes& out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  // An empty file gives empty bytes and true; if opening fails, `out` keeps its old contents.
  out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

}  // namespace assetgen
