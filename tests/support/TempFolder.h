// A fresh temporary folder that an environment variable (the data folder, the cache folder) points at while
// a test runs; the variable gets its earlier value back and the folder goes, with everything in it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace eng::test {

class TempFolder {
 public:
  explicit TempFolder(std::string variable) : variable_(std::move(variable)) {}
  ~TempFolder() { remove(); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Makes "<temp>/<prefix>-XXXXXX" and points the variable at it; false when the folder cannot be made.
  bool create(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return false;
    if (const char* earlier = getenv(variable_.c_str())) earlier_ = earlier;
    path_ = pattern;
    setenv(variable_.c_str(), path_.c_str(), 1);
    return true;
  }

  void remove() {
    if (path_.empty()) return;
    if (earlier_) {
      setenv(variable_.c_str(), earlier_->c_str(), 1);
    } else {
      unsetenv(variable_.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
    earlier_.reset();
  }

  const std::filesystem::path& path() const { return path_; }

 private:
  std::string variable_;
  std::filesystem::path path_;
  std::optional<std::string> earlier_;
};

// The data folder every settings-store test gets.
inline constexpr const char* kDataDirVariable = "BLOCKGRID_DATA_DIR";

}  // namespace eng::test
