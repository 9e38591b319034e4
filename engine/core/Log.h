// The engine's diagnostic log: one line per call, to stderr and to an optional sink that tests capture.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace eng {

// Formats like printf and writes the result as one line. Line breaks inside the message become spaces,
// so a message built from outside text can never forge a second line. Safe to call from any thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logv(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Receives each formatted line without its newline, in addition to stderr. An empty sink means stderr only.
// The sink runs on the logging thread and must not call setLogSink.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

// Whether lines also go to stderr (the default). Off for runs that log thousands of lines a second on purpose
// (fuzz targets), where only the sink, if any, sees them.
void setLogToStderr(bool on);

}  // namespace eng
