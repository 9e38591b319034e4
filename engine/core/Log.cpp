// The engine's diagnostic log: formatting, the stderr line and the test sink.
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {
namespace {

// The mutex, the flag and the sink are function-local statics, built on first use, so a log call
// made while other globals are still being constructed finds them ready.
std::mutex& logMutex() {
  static std::mutex mutex;
  return mutex;
}

bool& toStderr() {
  static bool on = true;
  return on;
}

LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

std::string format(const char* fmt, va_list args) {
  // The first vsnprintf only measures, and it uses up its va_list, so it gets a copy and args
  // stays fresh for the second. A result of "12 items" measures 8 and needs 9 bytes with the
  // terminator.
  va_list measure;
  va_copy(measure, args);
  int length = std::vsnprintf(nullptr, 0, fmt, measure);
  va_end(measure);
  if (length < 0) return fmt;  // an encoding error: the bare format still says where the call came from
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
  return std::string(buffer.data(), static_cast<size_t>(length));
}

std::string asOneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

void logv(const char* fmt, va_list args) {
  // Formatting happens before the lock. The sink runs inside it, and the mutex is not recursive,
  // so a sink must not log either.
  std::string line = asOneLine(format(fmt, args));
  std::lock_guard<std::mutex> lock(logMutex());
  if (toStderr()) std::fprintf(stderr, "%s\n", line.c_str());
  if (currentSink()) currentSink()(line);
}

void log(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  logv(fmt, args);
  va_end(args);
}

void setLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(logMutex());
  currentSink() = std::move(sink);
}

void setLogToStderr(bool on) {
  std::lock_guard<std::mutex> lock(logMutex());
  toStderr() = on;
}

}  // namespace eng
