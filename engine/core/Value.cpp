// Conversions and deep copies of Value.
#include "engine/core/Value.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace eng {
namespace {

// Converts, copies and compares loosely typed values held in a variant. The readers switch on the
// stored type; text passes through leadingNumber, and asInt and asFloat build on asDouble.
// Containers sit behind unique_ptr, so copyOf clones them, and their elements are cloned in turn
// through the copy constructor. These shared constants stand in for an absent container or key,
// which lets the readers return references in every case.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const Value kNull;

// Returns a view into the caller's text, so it must not outlive it. For " 12 " the first kept
// index is 1 and the last is 2, giving a length of 2 - 1 + 1 = 2. Blank text gives an empty view.
std::string_view trimmed(std::string_view text) {
  const char* space = " \t\n\r";
  size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The leading number of a text ("12.5kg" -> 12.5), or 0; never throws, never reads the locale.
double leadingNumber(std::string_view text) {
  text = trimmed(text);
  // from_chars does not accept a leading plus sign, so "+5" would otherwise read as 0.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double number = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), number);
  // Text with no number and numbers out of range, such as "1e999", both report an error and read
  // as 0. Characters after the number are ignored.
  return result.ec == std::errc() ? number : 0.0;
}

int clampedInt(double number) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(number)) return 0;
  // Converting a double outside the int range is undefined, so the limits are applied first: 3e9
  // gives 2147483647. Within the range the cast drops the fraction, so -2.7 gives -2.
  if (number >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (number <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(number);
}

std::string shortestText(double number) {
  char buffer[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same double: 0.1
  // gives "0.1" and 2.0 gives "2". The buffer is ample for that form. No terminator is written, so
  // the end pointer sets the length.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

}  // namespace

Value::Value() = default;
Value::Value(bool value) : data_(value) {}
Value::Value(int value) : data_(value) {}
Value::Value(double value) : data_(value) {}
// Widening is exact but shows the float's rounding: 0.1f becomes text as 0.10000000149011612.
Value::Value(float value) : data_(static_cast<double>(value)) {}
// Null becomes an empty string, since std::string must not be built from a null pointer.
Value::Value(const char* value) : data_(std::string(value ? value : "")) {}
Value::Value(std::string value) : data_(std::move(value)) {}
Value::Value(ValueVector value) : data_(std::make_unique<ValueVector>(std::move(value))) {}
Value::Value(ValueMap value) : data_(std::make_unique<ValueMap>(std::move(value))) {}
Value::Value(const Value& other) : data_(copyOf(other.data_)) {}
// A moved-from value is null, never a container without storage.
Value::Value(Value&& other) noexcept : data_(std::move(other.data_)) { other.data_ = std::monostate{}; }
Value::~Value() = default;

Value& Value::operator=(const Value& other) {
  // The copy is complete before data_ changes, so a value can be assigned from an element inside
  // itself.
  if (this != &other) data_ = copyOf(other.data_);
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  // Without this check a self-move would end with the value set to null.
  if (this != &other) {
    data_ = std::move(other.data_);
    other.data_ = std::monostate{};
  }
  return *this;
}

Value::Data Value::copyOf(const Data& data) {
  if (auto* vector = std::get_if<std::unique_ptr<ValueVector>>(&data)) {
    // The first star gives the unique_ptr, the second the container. The pointer is never null,
    // because moves reset their source to monostate.
    return std::make_unique<ValueVector>(**vector);
  }
  if (auto* map = std::get_if<std::unique_ptr<ValueMap>>(&data)) {
    return std::make_unique<ValueMap>(**map);
  }
  return std::visit(
      [](const auto& plain) -> Data {
        using T = std::decay_t<decltype(plain)>;
        // visit instantiates the lambda for every alternative, including the unique_ptrs, whose
        // copy would not compile; this test keeps that branch out.
        if constexpr (std::is_copy_constructible_v<T>) {
          return plain;
        } else {
          return std::monostate{};  // unreachable: the containers are handled above
        }
      },
      data);
}

Value::Type Value::type() const { return static_cast<Type>(data_.index()); }

bool Value::asBool() const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(data_);
    case Type::Integer: return std::get<int>(data_) != 0;
    case Type::Double: return std::get<double>(data_) != 0.0;
    case Type::String: {
      std::string_view text = trimmed(std::get<std::string>(data_));
      // The length is checked first because the view has no terminator of its own. It also demands
      // the whole word: "YES" is true, while "yes!" falls through to leadingNumber and is false.
      if (text.size() == 4 && strncasecmp(text.data(), "true", 4) == 0) return true;
      if (text.size() == 3 && strncasecmp(text.data(), "yes", 3) == 0) return true;
      return leadingNumber(text) != 0.0;
    }
    default: return false;
  }
}

int Value::asInt() const {
  if (type() == Type::Integer) return std::get<int>(data_);
  // Other types go through asDouble: "12.5kg" becomes 12.5 and then 12, and true becomes 1.
  return clampedInt(asDouble());
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(data_) ? 1.0 : 0.0;
    case Type::Integer: return std::get<int>(data_);
    case Type::Double: return std::get<double>(data_);
    case Type::String: return leadingNumber(std::get<std::string>(data_));
    default: return 0.0;
  }
}

std::string Value::asString() const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(data_) ? "true" : "false";
    case Type::Integer: return std::to_string(std::get<int>(data_));
    case Type::Double: return shortestText(std::get<double>(data_));
    case Type::String: return std::get<std::string>(data_);
    default: return "";
  }
}

const ValueVector& Value::asValueVector() const {
  auto* vector = std::get_if<std::unique_ptr<ValueVector>>(&data_);
  return vector ? **vector : kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
  auto* map = std::get_if<std::unique_ptr<ValueMap>>(&data_);
  return map ? **map : kEmptyMap;
}

// Lookups can be chained without checks: a missing key gives kNull, whose own get finds an empty
// map and gives kNull again. The reference to a found entry is valid only while the map keeps that
// entry.
const Value& Value::get(const std::string& key) const {
  const ValueMap& map = asValueMap();
  auto found = map.find(key);
  return found == map.end() ? kNull : found->second;
}

bool Value::operator==(const Value& other) const {
  // No conversion takes place here, so the integer 1 and the double 1.0 are not equal.
  if (type() != other.type()) return false;
  switch (type()) {
    case Type::Null: return true;
    case Type::Bool: return std::get<bool>(data_) == std::get<bool>(other.data_);
    case Type::Integer: return std::get<int>(data_) == std::get<int>(other.data_);
    case Type::Double: {
      double a = std::get<double>(data_), b = std::get<double>(other.data_);
      return a == b || (std::isnan(a) && std::isnan(b));  // equal as data: a stored NaN reads back equal
    }
    case Type::String: return std::get<std::string>(data_) == std::get<std::string>(other.data_);
    // The containers compare their elements with this same operator, so nested values are compared
    // to their full depth.
    case Type::Vector: return asValueVector() == other.asValueVector();
    case Type::Map: return asValueMap() == other.asValueMap();
  }
  return false;
}

}  // namespace eng
