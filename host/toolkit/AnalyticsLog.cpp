// Analytics lines. Text from the game is stored as JSON strings; bytes that are not UTF-8 become U+FFFD, so
// every line stays valid JSON whatever the game sends.
#include "host/toolkit/AnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace host::toolkit {

namespace {

std::string utcTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  if (!gmtime_r(&now, &utc)) return "";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::filesystem::path file) : file_(std::move(file)) {}

void AnalyticsLog::event(const std::string& name) { append("event", name, std::nullopt); }
void AnalyticsLog::eventValue(const std::string& name, int value) { append("value", name, value); }
void AnalyticsLog::pageStart(const std::string& page) { append("page_start", page, std::nullopt); }
void AnalyticsLog::pageEnd(const std::string& page) { append("page_end", page, std::nullopt); }

// Appending is already whole-line safe (O_APPEND); what could go wrong is the log growing without end, or a
// FIFO, a device or a folder in its place: none is opened for writing, and a full log whose rotation cannot
// be made takes no more lines.
void AnalyticsLog::append(const char* kind, const std::string& name, std::optional<int> value) {
  nlohmann::json line = {{"time", utcTimestamp()}, {"kind", kind}, {"name", name}};
  if (value) line["value"] = *value;
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
  if (!rotateBefore(text.size())) return;
  std::string problem;
  if (!appendLine(text, problem)) complainOnce(problem);
  else complained_ = false;
}

bool AnalyticsLog::appendLine(const std::string& text, std::string& problem) const {
  struct stat found {};
  if (::stat(file_.c_str(), &found) == 0 && !S_ISREG(found.st_mode)) {
    problem = "not a regular file";
    return false;
  }
  const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    problem = std::strerror(errno);
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (!ok) problem = "not a regular file";
  for (size_t done = 0; ok && done < text.size();) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      problem = std::strerror(errno);
      ok = false;
    } else {
      done += size_t(wrote);
    }
  }
  ::close(fd);
  return ok;
}

// False when the line must not be written: the log is full and could not be rotated.
bool AnalyticsLog::rotateBefore(size_t lineBytes) {
  struct stat info {};
  if (::lstat(file_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;  // appendLine judges it
  if (uint64_t(info.st_size) + lineBytes <= kRotateBytes) return true;
  const std::string old = file_.string() + ".1";
  struct stat oldInfo {};
  const bool oldIsOdd = ::lstat(old.c_str(), &oldInfo) == 0 && !S_ISREG(oldInfo.st_mode);
  if (!oldIsOdd && ::rename(file_.c_str(), old.c_str()) == 0) return true;
  complainOnce(std::string("full, and it cannot be rotated to ") + old + " (" +
               (oldIsOdd ? "not a regular file" : std::strerror(errno)) + ")");
  return false;
}

void AnalyticsLog::complainOnce(const std::string& problem) {
  if (complained_) return;
  complained_ = true;
  eng::log("host: analytics events are not written to %s: %s", file_.c_str(), problem.c_str());
}

}  // namespace host::toolkit
