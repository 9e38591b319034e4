// The desktop's analytics: every event the game reports is appended as one JSON object per line to
// events.jsonl in the state folder (eng::stateDirectory()). The log is capped: a line that would take it past
// kRotateBytes first renames it to events.jsonl.1 (replacing the older one), so at most about two megabytes
// are ever kept. Only a regular file is written; anything else in its place is left alone (and logged once).
// Main thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host::toolkit {

class AnalyticsLog {
 public:
  static constexpr const char* kFileName = "events.jsonl";
  static constexpr size_t kRotateBytes = 1u << 20;

  explicit AnalyticsLog(std::filesystem::path file);

  void event(const std::string& name);
  void eventValue(const std::string& name, int value);
  void pageStart(const std::string& page);
  void pageEnd(const std::string& page);

  const std::filesystem::path& file() const { return file_; }

 private:
  // One line {"time": UTC ISO 8601, "kind": kind, "name": name[, "value": value]}. A failed write is logged.
  void append(const char* kind, const std::string& name, std::optional<int> value);
  bool appendLine(const std::string& text, std::string& problem) const;
  bool rotateBefore(size_t lineBytes);
  void complainOnce(const std::string& problem);  // one log line per run of failures

  std::filesystem::path file_;
  bool complained_ = false;
};

}  // namespace host::toolkit
