// The generator's diagnostics: one line per call on stderr, safe to call from worker threads.
#pragma once

namespace assetgen {

void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace assetgen
