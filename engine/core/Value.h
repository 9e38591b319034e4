// A loosely typed value (null, bool, int, double, string, vector, map): the content of property lists.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

// The as*() readers never fail: numbers and bools convert to each other, text converts by its leading number
// ("12.5kg" -> 12 as an int; "true" and "yes" are also true), and anything else (null, containers, text
// without a number) reads as 0, false or "". Containers read as an empty container unless the value is one.
class Value {
 public:
  enum class Type { Null, Bool, Integer, Double, String, Vector, Map };

  Value();
  Value(bool value);
  Value(int value);
  Value(double value);
  Value(float value);
  Value(const char* value);  // without it a string literal would pick the bool constructor
  Value(std::string value);
  Value(ValueVector value);
  Value(ValueMap value);
  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();

  Type type() const;
  bool isNull() const { return type() == Type::Null; }

  bool asBool() const;
  int asInt() const;  // doubles are truncated toward zero and clamped to the int range
  float asFloat() const;
  double asDouble() const;
  std::string asString() const;  // numbers in their shortest exact form, bools as "true"/"false"
  const ValueVector& asValueVector() const;
  const ValueMap& asValueMap() const;

  // The entry of a map under `key`; a null value when this is not a map or has no such key.
  const Value& get(const std::string& key) const;

  bool operator==(const Value& other) const;

 private:
  // The alternatives follow the order of Type: type() is the variant's index.
  using Data = std::variant<std::monostate, bool, int, double, std::string, std::unique_ptr<ValueVector>,
                            std::unique_ptr<ValueMap>>;
  static Data copyOf(const Data& data);
  Data data_;
};

}  // namespace eng
