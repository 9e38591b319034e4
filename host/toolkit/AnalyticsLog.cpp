// Analytics lines. Text from the game is stored as JSON strings; bytes that are not UTF-8 become U+FFFD, so
// every line stays valid JSON whatever the game sends.
#include "host/toolkit/AnalyticsLog.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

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

// Appending is already whole-line safe (O_APPEND); what could go wrong is the log growing without end.
void AnalyticsLog::append(const char* kind, const std::string& name, std::optional<int> value) {
  nlohmann::json line = {{"time", utcTimestamp()}, {"kind", kind}, {"name", name}};
  if (value) line["value"] = *value;
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
  rotateBefore(text.size());
  std::ofstream out(file_, std::ios::binary | std::ios::app);
  out << text;
  out.flush();
  if (!out) eng::log("host: analytics event '%s' could not be written to %s", kind, file_.c_str());
}

void AnalyticsLog::rotateBefore(size_t lineBytes) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file_, error);
  if (error || size + lineBytes <= kRotateBytes) return;
  std::filesystem::rename(file_, file_.string() + ".1", error);
  if (error) eng::log("host: analytics log %s could not be rotated (%s)", file_.c_str(), error.message().c_str());
}

}  // namespace host::toolkit
