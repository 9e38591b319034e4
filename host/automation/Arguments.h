// Reading a command's arguments: each getter gives the value, or leaves a clear error for the reply.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace host::automation {

// Turns the fields of one JSON command into checked C++ values. A getter returns the value, or an
// empty optional after recording an error, so a caller can read several arguments in a row, test
// ok() once and send failure() as the reply. The optionals may be dereferenced only once ok() has
// held.
inline nlohmann::json fail(const std::string& error) { return {{"ok", false}, {"error", error}}; }

class Arguments {
 public:
  explicit Arguments(const nlohmann::json& command) : command_(command) {}

  // A number in [low, high]; `fallback` when absent (no fallback: required).
  std::optional<double> number(const char* name, double low, double high,
                               std::optional<double> fallback = std::nullopt) {
    if (!command_.contains(name)) {
      // With a fallback, absence is no error and ok() stays true; a value that is present but bad
      // still fails.
      if (!fallback) missing(name, "a number");
      return fallback;
    }
    const nlohmann::json& value = command_[name];
    if (!value.is_number() || value.get<double>() < low || value.get<double>() > high) {
      setError(std::string("'") + name + "' must be a number from " + text(low) + " to " + text(high));
      return std::nullopt;
    }
    return value.get<double>();
  }

  std::optional<int> whole(const char* name, int low, int high) {
    if (!command_.contains(name)) return missing(name, "a whole number"), std::nullopt;
    const nlohmann::json& value = command_[name];
    // The JSON type counts, not just the value: 2 passes, 2.0 is refused.
    if (!value.is_number_integer() || value.get<long long>() < low || value.get<long long>() > high) {
      setError(std::string("'") + name + "' must be a whole number from " + text(low) + " to " + text(high));
      return std::nullopt;
    }
    return static_cast<int>(value.get<long long>());
  }

  std::optional<std::string> string(const char* name) {
    if (!command_.contains(name)) return missing(name, "a text"), std::nullopt;
    if (!command_[name].is_string() || command_[name].get<std::string>().empty()) {
      setError(std::string("'") + name + "' must be a non-empty text");
      return std::nullopt;
    }
    return command_[name].get<std::string>();
  }

  bool has(const char* name) const { return command_.contains(name); }
  bool ok() const { return error_.empty(); }
  nlohmann::json failure() const { return fail(error_); }

 private:
  static std::string text(double value) {
    std::string s = std::to_string(value);
    // to_string writes six decimals: 3600 becomes "3600.000000", then "3600.", then "3600"; 0.5
    // ends as "0.5".
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  void missing(const char* name, const char* what) { setError(std::string("missing '") + name + "' (" + what + ")"); }
  void setError(const std::string& error) {
    // The first error stays, so the reply names the earliest bad argument.
    if (error_.empty()) error_ = error;
  }

  // A reference, not a copy: the command must outlive this object.
  const nlohmann::json& command_;
  std::string error_;
};

}  // namespace host::automation
