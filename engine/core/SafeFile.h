// Careful file access for everything the game reads from or writes to disk outside the settings store:
// reads that only take regular files of bounded size (a FIFO, a device or a folder in the data folder can
// neither block nor crash start-up), writes that replace a file whole or not at all, and moving a bad file
// aside with only a few such copies kept. Nothing here throws. Any thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct FileRead {
  enum class Status { ok, missing, unreadable };
  Status status = Status::missing;
  std::string bytes;    // the whole file when ok
  std::string problem;  // why it is unreadable, for the log
  bool ok() const { return status == Status::ok; }
};

// Opens without blocking (O_NONBLOCK) and accepts only a regular file of at most maxBytes, read whole.
// A missing file is `missing`; anything else that stops the read (a folder, a FIFO, too big, no permission,
// a read error) is `unreadable` with the reason.
FileRead readRegularFile(const std::filesystem::path& path, size_t maxBytes);

// A file written under a temporary name beside its target and put in place whole by commit(): the data is
// flushed to disk (fsync), renamed over the target, and the folder flushed, so after a crash or a power cut
// the target holds either its old content or the new one. Dropped without commit, the temporary goes.
// A target that exists and is not a regular file (a folder, a device, a FIFO; a link is followed) is refused:
// isOpen() is false and problem() says what it is.
class AtomicFile {
 public:
  explicit AtomicFile(std::filesystem::path target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  // False once any write has failed; later writes do nothing and commit() refuses.
  bool write(const void* data, size_t size);
  // replaceExisting false: fails (and keeps the temporary's content out of place) when the target exists.
  bool commit(bool replaceExisting = true);
  // Why the last step failed, for the log.
  const std::string& problem() const { return problem_; }
  const std::filesystem::path& target() const { return target_; }

 private:
  bool fail(const char* step);
  bool refuseOddTarget();
  void discard();

  std::filesystem::path target_;
  std::string temporary_;
  std::string problem_;
  int fd_ = -1;
  bool failed_ = false;
};

// AtomicFile in one call; false and the reason in *problem when the file could not be replaced.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* problem = nullptr);

// Renames `file` (and each existing `file + sidecar` beside it) to `file.corrupt-<UTC time>[-n]`, never over an
// earlier copy, then deletes the oldest copies beyond kKeptAsideCopies. The new name, or nullopt and the
// reason in *problem.
constexpr size_t kKeptAsideCopies = 3;
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                               const std::vector<std::string>& sidecars, std::string* problem);

// Puts `replacement` (a finished file in the same folder) in place of `file`, keeping `file` and its sidecars
// beside it: as `file.corrupt-<UTC time>` when `prunable` (the replacement holds all it held; the usual three
// newest are kept), else as `file.damaged-<UTC time>`, which is never deleted. The kept name, or nullopt and
// the reason in *problem (a folder that could not be flushed afterwards is told there too, with the name).
std::optional<std::filesystem::path> replaceKeepingAside(const std::filesystem::path& file,
                                                         const std::vector<std::string>& sidecars,
                                                         const std::filesystem::path& replacement, bool prunable,
                                                         std::string* problem);

}  // namespace eng
