// A small property-list value tree with an XML writer and reader (the reader serves the preview and the tests).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace assetgen {

class PlistValue;
// Keys keep insertion order, so a writer decides the order of the file and output stays stable.
using PlistDict = std::vector<std::pair<std::string, PlistValue>>;
using PlistArray = std::vector<PlistValue>;

class PlistValue {
 public:
  using Storage = std::variant<std::string, int64_t, double, bool, PlistDict, PlistArray>;

  PlistValue() : value_(std::string()) {}
  PlistValue(const char* s) : value_(std::string(s)) {}
  PlistValue(std::string s) : value_(std::move(s)) {}
  PlistValue(int v) : value_(static_cast<int64_t>(v)) {}
  PlistValue(int64_t v) : value_(v) {}
  PlistValue(double v) : value_(v) {}
  PlistValue(bool v) : value_(v) {}
  PlistValue(PlistDict d) : value_(std::move(d)) {}
  PlistValue(PlistArray a) : value_(std::move(a)) {}

  const Storage& storage() const { return value_; }
  bool isDict() const { return std::holds_alternative<PlistDict>(value_); }
  const PlistDict* dict() const { return std::get_if<PlistDict>(&value_); }
  const PlistArray* array() const { return std::get_if<PlistArray>(&value_); }
  const std::string* string() const { return std::get_if<std::string>(&value_); }
  std::optional<int64_t> integer() const;
  std::optional<double> number() const;  // integer or real
  std::optional<bool> boolean() const;
  // Dictionary member by key, or null when absent or not a dictionary.
  const PlistValue* find(const std::string& key) const;

 private:
  Storage value_;
};

std::string writePlist(const PlistValue& root);
// Empty optional on malformed XML or a document that is no property list.
std::optional<PlistValue> parsePlist(const std::string& xml);
std::string xmlEscape(const std::string& text);
// Shortest stable decimal form used for every real the generator writes ("0.25", "-1", "12.5").
std::string formatReal(double value);

}  // namespace assetgen
