// One running copy of the game per data folder: an exclusive lock on <folder>/lock, held while the object
// lives. The kernel lets go of it when the process ends, however it ends, so a crashed run never blocks the
// next one. Main thread, before the settings store opens.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace eng {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "lock";

  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Another running copy holds the folder: this one must not use it.
  bool heldByAnother() const { return heldByAnother_; }
  // That copy's process id as it wrote it, or 0 when it cannot be read.
  pid_t otherProcess() const { return otherProcess_; }
  // Why no lock could be taken at all (a read-only folder, say): the run goes on without one; empty otherwise.
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  bool heldByAnother_ = false;
  pid_t otherProcess_ = 0;
  std::string problem_;
};

}  // namespace eng
