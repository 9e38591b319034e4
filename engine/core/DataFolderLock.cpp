// The data folder's lock: flock on a small file that also names the process holding it.
#include "engine/core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace eng {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const std::filesystem::path file = folder / kFileName;
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd_ < 0) {
    problem_ = file.string() + ": " + std::strerror(errno);
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
      // the lock holds without the note; only the second copy's message loses the process id
    }
    return;
  }
  if (errno == EWOULDBLOCK) {
    heldByAnother_ = true;
    char text[32] = {};
    if (::pread(fd_, text, sizeof text - 1, 0) > 0) otherProcess_ = static_cast<pid_t>(std::atol(text));
  } else {
    problem_ = file.string() + ": " + std::strerror(errno);
  }
  ::close(fd_);
  fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
