// The desktop's analytics: every event the game reports is appended as one JSON object per line to
// events.jsonl in the state folder (eng::stateDirectory()). The log is capped: a line that would take it past
// kRotateBytes first renames it to events.jsonl.1 (replacing the older one), so at most about two megabytes
// are ever kept. Main thread only.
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
  void rotateBefore(size_t lineBytes);

  std::filesystem::path file_;
};

}  // namespace host::toolkit
