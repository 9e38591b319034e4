// Temporary folders, asset folders on the loader's search path, environment overrides and log capture shared by
// the engine tests.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileLoader.h"
#include "support/LogCapture.h"

namespace testing_support {

// A fresh folder under the system temp folder, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "blockgrid-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A fresh folder (with `subfolder` made inside it) that is the shared file loader's only search path while it
// lives, for tests that write the asset files they load. The loader is left with no search path.
class AssetFolder {
 public:
  explicit AssetFolder(const std::string& subfolder) {
    std::filesystem::create_directories(dir_.path() / subfolder);
    eng::FileLoader::shared().setSearchPaths({dir_.path().string()});
  }
  ~AssetFolder() { eng::FileLoader::shared().setSearchPaths({}); }
  AssetFolder(const AssetFolder&) = delete;
  AssetFolder& operator=(const AssetFolder&) = delete;
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;  // removed after the loader has let go of it
};

// Sets (or, with nullopt, unsets) one environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    if (const char* old = getenv(name_.c_str())) old_ = old;
    if (value) setenv(name_.c_str(), value->c_str(), 1);
    else unsetenv(name_.c_str());
  }
  ~ScopedEnv() {
    if (old_) setenv(name_.c_str(), old_->c_str(), 1);
    else unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

using eng::test::LogCapture;

}  // namespace testing_support
