// Bounded non-blocking reads, whole-file replacement through fsync and rename, and moving bad files aside.
#include "engine/core/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace eng {

namespace {

// Reads a file whole under a size limit, replaces a file through a temporary, and renames a file
// to a stamped name. Failed system calls become text through errno, which must be read before
// another call changes it, and the text travels back beside a status, a bool or nullopt. A writer
// is constructed, written to, then committed once; after a failed step it refuses further work. A
// move picks an unused name, renames the file and its sidecars, then prunes.
std::string errnoText(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

// Owns one descriptor and closes it at scope end; a negative value means the open failed. A copy
// would close the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads to the end, refusing more than maxBytes (the file may grow while it is read).
bool readAll(int fd, size_t maxBytes, std::string& bytes, std::string& problem) {
  char chunk[65536];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem = errnoText("read");
      return false;
    }
    if (got == 0) return true;
    // Checked before appending, so bytes never exceeds the limit: with 100000 allowed, a first
    // chunk of 65536 fits and a second of 34465 is refused.
    if (bytes.size() + size_t(got) > maxBytes) {
      problem = "larger than " + std::to_string(maxBytes) + " bytes";
      return false;
    }
    bytes.append(chunk, size_t(got));
  }
}

// The folder's own entry is flushed, so a rename in it survives a power cut.
bool syncFolder(const fs::path& folder, std::string& problem) {
  // A bare file name has an empty parent path, which stands for the current folder.
  Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || ::fsync(dir.get()) != 0) {
    problem = errnoText("flushing the folder");
    return false;
  }
  return true;
}

// Fixed width with the largest unit first, so comparing two stamps as text compares their times;
// asideOrder relies on the length.
std::string utcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

// Looks at the link itself, so a symlink whose target is gone still counts as occupying the name.
bool pathExists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// "<stamp>" or "<stamp>-<n>" after the ".corrupt-" prefix: ordered by time, then by n (so -10 follows -9).
std::pair<std::string, long> asideOrder(const std::string& rest) {
  constexpr size_t kStampLength = 15;  // YYYYmmdd-HHMMSS
  // A name without a number ranks as 1, matching freshAsideName, which leaves the first copy of a
  // second bare and calls the next one -2.
  if (rest.size() > kStampLength + 1 && rest[kStampLength] == '-')
    return {rest.substr(0, kStampLength), std::strtol(rest.c_str() + kStampLength + 1, nullptr, 10)};
  return {rest, 1};
}

using AsideCopies = std::vector<std::pair<std::pair<std::string, long>, fs::path>>;

constexpr const char* kPrunedMark = ".corrupt-";
constexpr const char* kKeptMark = ".damaged-";

// The copies moved aside from `file` under `mark` (their sidecars not counted), oldest first.
AsideCopies listAsideCopies(const fs::path& file, const std::vector<std::string>& sidecars,
                            const char* mark = kPrunedMark) {
  const std::string prefix = file.filename().string() + mark;
  AsideCopies copies;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(file.parent_path().empty() ? "." : file.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    if (std::any_of(sidecars.begin(), sidecars.end(), [&](const std::string& s) { return endsWith(name, s); }))
      continue;
    copies.emplace_back(asideOrder(name.substr(prefix.size())), entry.path());
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

// A name after every earlier copy, so the newest copy is never the one pruned, even within one second.
std::string freshAsideName(const fs::path& file, const std::vector<std::string>& sidecars,
                           const char* mark = kPrunedMark) {
  const std::string stamp = utcStamp();
  long attempt = 1;
  for (const auto& [order, path] : listAsideCopies(file, sidecars, mark)) {
    if (order.first == stamp) attempt = std::max(attempt, order.second + 1);
  }
  const std::string base = file.string() + mark + stamp;
  for (;; ++attempt) {
    std::string name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    bool taken = pathExists(name);
    for (const std::string& sidecar : sidecars) taken = taken || pathExists(name + sidecar);
    if (!taken) return name;
  }
}

void pruneAsideCopies(const fs::path& file, const std::vector<std::string>& sidecars) {
  AsideCopies copies = listAsideCopies(file, sidecars);
  std::error_code error;
  // Adding on the left avoids unsigned wrap-around when there are few copies. With five copies and
  // three kept, indexes 0 and 1, the oldest, go.
  for (size_t i = 0; i + kKeptAsideCopies < copies.size(); ++i) {
    const fs::path& old = copies[i].second;
    fs::remove_all(old, error);
    for (const std::string& sidecar : sidecars) fs::remove(old.string() + sidecar, error);
  }
}

}  // namespace

FileRead readRegularFile(const fs::path& path, size_t maxBytes) {
  FileRead result;
  // The type is known only after opening, and a plain open of a FIFO would wait for a writer.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return result;
    result.status = FileRead::Status::unreadable;
    result.problem = errnoText("open");
    return result;
  }
  // Unreadable until proven otherwise: the branches below only supply the reason, and a complete
  // read alone turns it into ok.
  result.status = FileRead::Status::unreadable;
  struct stat info {};
  // Asks the open descriptor, not the path, so the thing checked is the thing read even if the
  // path is replaced meanwhile.
  if (::fstat(fd.get(), &info) != 0) {
    result.problem = errnoText("stat");
  } else if (!S_ISREG(info.st_mode)) {
    result.problem = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
  } else if (uint64_t(info.st_size) > maxBytes) {
    result.problem = "larger than " + std::to_string(maxBytes) + " bytes";
  } else if (readAll(fd.get(), maxBytes, result.bytes, result.problem)) {
    result.status = FileRead::Status::ok;
    return result;
  }
  // Drops what was read before a failure, so a caller never gets part of a file.
  result.bytes.clear();
  return result;
}

AtomicFile::AtomicFile(fs::path target) : target_(std::move(target)) {
  if (refuseOddTarget()) return;
  temporary_ = target_.string() + ".tmp-XXXXXX";
  fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    fail("creating a temporary file");
    return;
  }
  ::fchmod(fd_, 0644);  // mkstemp's 0600 would make a picture or a board unreadable to the player's other tools
}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::fail(const char* step) {
  problem_ = errnoText(step);
  failed_ = true;
  return false;
}

// An open fd_ also marks that the temporary is still ours to delete; after commit has taken it,
// this does nothing.
void AtomicFile::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
  }
}

// Only a regular file (or nothing) is replaced: a rename over a device, a FIFO or a socket would put a file in
// its place, and over a folder it fails only after the work is done. Links are followed to see what they name.
bool AtomicFile::refuseOddTarget() {
  struct stat info {};
  if (::stat(target_.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return false;
  const char* what = S_ISDIR(info.st_mode)    ? "a folder"
                     : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                     : S_ISFIFO(info.st_mode) ? "a FIFO"
                                              : "not a regular file";
  problem_ = "'" + target_.string() + "' is " + what + "; only a regular file or a new one is written";
  failed_ = true;
  return true;
}

bool AtomicFile::write(const void* data, size_t size) {
  if (failed_ || fd_ < 0) return false;
  const char* next = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t done = ::write(fd_, next, size);
    if (done < 0 && errno == EINTR) continue;
    // Zero counts as failure too, since retrying without progress could loop forever. A short
    // write just continues: 4 of 10 bytes done leaves 6.
    if (done <= 0) return fail("writing");
    next += done;
    size -= size_t(done);
  }
  return true;
}

bool AtomicFile::commit(bool replaceExisting) {
  if (failed_ || fd_ < 0) return false;
  if (refuseOddTarget()) {  // it may have appeared while the file was written
    discard();
    return false;
  }
  if (::fsync(fd_) != 0) return fail("flushing");
  int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) {
    fail("closing");
    ::unlink(temporary_.c_str());
    return false;
  }
  // link() refuses an existing target, where rename() would replace it.
  const bool placed = replaceExisting ? ::rename(temporary_.c_str(), target_.c_str()) == 0
                                      : ::link(temporary_.c_str(), target_.c_str()) == 0;
  if (!placed) {
    fail(replaceExisting ? "renaming into place" : "linking into place");
    ::unlink(temporary_.c_str());
    return false;
  }
  if (!replaceExisting) ::unlink(temporary_.c_str());
  return syncFolder(target_.parent_path(), problem_);
}

bool writeFileAtomically(const fs::path& target, std::string_view bytes, std::string* problem) {
  AtomicFile file(target);
  // If creation failed, write returns false at once and the constructor's reason is still the one
  // reported.
  bool ok = file.write(bytes.data(), bytes.size()) && file.commit();
  if (!ok && problem) *problem = file.problem();
  return ok;
}

std::optional<fs::path> moveAside(const fs::path& file, const std::vector<std::string>& sidecars,
                                  std::string* problem) {
  const std::string aside = freshAsideName(file, sidecars);
  // The sidecars go with the file: a stale -wal beside a fresh database would be replayed into it.
  std::error_code error;
  // The main file goes first; if that fails, the loop stops before touching a sidecar.
  fs::rename(file, aside, error);
  for (const std::string& sidecar : sidecars) {
    if (error) break;
    const fs::path from = file.string() + sidecar;
    if (pathExists(from)) fs::rename(from, aside + sidecar, error);
  }
  if (error) {
    if (problem) *problem = error.message();
    return std::nullopt;
  }
  // Runs only after a complete move, so a failed one costs no earlier copy, and the new copy
  // counts among those kept.
  pruneAsideCopies(file, sidecars);
  return fs::path(aside);
}

std::optional<fs::path> replaceKeepingAside(const fs::path& file, const std::vector<std::string>& sidecars,
                                           const fs::path& replacement, bool prunable, std::string* problem) {
  const std::string aside = freshAsideName(file, sidecars, prunable ? kPrunedMark : kKeptMark);
  auto failed = [&](const char* step) {
    if (problem) *problem = errnoText(step);
    return std::nullopt;
  };
  // A second name for the damaged file first, so the path never stands empty: a crash before the last
  // rename leaves the damaged file in place, to be salvaged again.
  // (A file system without hard links gets a plain rename instead.)
  if (::link(file.c_str(), aside.c_str()) != 0 && ::rename(file.c_str(), aside.c_str()) != 0)
    return failed("keeping the damaged file");
  for (const std::string& sidecar : sidecars) {
    const std::string from = file.string() + sidecar;
    if (pathExists(from) && ::rename(from.c_str(), (aside + sidecar).c_str()) != 0) return failed("moving a sidecar");
  }
  if (::rename(replacement.c_str(), file.c_str()) != 0) return failed("renaming the replacement into place");
  // Done either way: a folder that cannot be flushed only leaves the rename to the next flush of the disk.
  std::string folderProblem;
  if (!syncFolder(file.parent_path(), folderProblem) && problem) *problem = folderProblem;
  pruneAsideCopies(file, sidecars);
  return fs::path(aside);
}

}  // namespace eng
