// Conversion between XML property lists and Value, on top of TinyXML-2.
#include "engine/core/Plist.h"

#include <tinyxml2.h>

#include <charconv>
#include <cstring>

#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"

namespace eng::plist {
namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

// Turns XML property lists into Value trees and back. Reading parses the whole text with
// TinyXML-2, then Reader descends recursively from the single value under the root. The first
// failure is kept in its error string and an empty optional travels back up, so no partial tree
// gets out; parse and readFile each use a fresh Reader and log that error. Writing recurses
// between writeValue and writeContainer, which append to one string and share a flag for dropped
// NUL bytes that write logs once at the end.
constexpr int kMaxDepth = 100;

// The text as a number when all of it (bar surrounding white space and a leading '+') is one.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view text) {
  const char* space = " \t\n";
  size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(space) - first + 1);
  // from_chars takes a leading minus but no plus, so the plus is stripped by hand. "+7" gives 7,
  // while "+" and "+-7" are refused; without the second test "+-7" would read as -7.
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-') return std::nullopt;
  }
  Number number{};
  auto result = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars stops quietly at the first character it cannot use: "12px" yields 12 with no error,
  // and only the end pointer shows the leftover. A number too large for the type sets ec instead.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return number;
}

// Outside text quoted in a log line, clipped so a huge value cannot flood the log.
std::string clipped(const std::string& text) { return text.size() <= 40 ? text : text.substr(0, 40) + "..."; }

struct Reader {
  std::string error;  // the first problem found; empty while the document is sound

  // Returns nullopt so a caller can report and return in one statement. `where` may be null, as
  // when the XML did not parse, and then no line number is added.
  std::optional<Value> fail(const XMLNode* where, const std::string& problem) {
    if (error.empty()) error = problem + (where ? " (line " + std::to_string(where->GetLineNum()) + ")" : "");
    return std::nullopt;
  }

  // The element's text with comments skipped; nullopt if it holds elements.
  std::optional<std::string> textOf(const XMLElement& element) {
    std::string text;
    for (const XMLNode* child = element.FirstChild(); child; child = child->NextSibling()) {
      if (child->ToElement()) {
        fail(child, std::string("<") + element.Name() + "> must hold only text");
        return std::nullopt;
      }
      // A comment splits text into several nodes, so the pieces are joined: "1<!-- x -->2" reads
      // as "12".
      if (child->ToText()) text += child->Value();
    }
    return text;
  }

  std::optional<Value> integer(const XMLElement& element) {
    auto text = textOf(element);
    if (!text) return std::nullopt;
    auto number = wholeNumber<int>(*text);
    if (!number) {
      return fail(&element, "<integer> '" + clipped(*text) + "' is not a whole number in the int range");
    }
    return Value(*number);
  }

  std::optional<Value> real(const XMLElement& element) {
    auto text = textOf(element);
    if (!text) return std::nullopt;
    auto number = wholeNumber<double>(*text);
    if (!number) return fail(&element, "<real> '" + clipped(*text) + "' is not a number");
    return Value(*number);
  }

  // Every child of a container must be an element; text between them is a sign of a broken document.
  bool onlyElements(const XMLElement& container) {
    for (const XMLNode* child = container.FirstChild(); child; child = child->NextSibling()) {
      // Indentation between elements does not trip this, because TinyXML-2 in its default mode
      // creates no text node for literal white space alone. Comments pass too.
      if (child->ToText()) {
        fail(child, std::string("stray text in <") + container.Name() + ">");
        return false;
      }
    }
    return true;
  }

  std::optional<Value> array(const XMLElement& element, int depth) {
    if (!onlyElements(element)) return std::nullopt;
    ValueVector items;
    for (const XMLElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
      auto item = value(*child, depth + 1);
      if (!item) return std::nullopt;
      items.push_back(std::move(*item));
    }
    return Value(std::move(items));
  }

  std::optional<Value> dict(const XMLElement& element, int depth) {
    if (!onlyElements(element)) return std::nullopt;
    ValueMap entries;
    for (const XMLElement* key = element.FirstChildElement(); key; key = key->NextSiblingElement()) {
      if (std::strcmp(key->Name(), "key") != 0) {
        return fail(key, "<dict> expects <key>, found <" + std::string(key->Name()) + ">");
      }
      auto name = textOf(*key);
      if (!name) return std::nullopt;
      const XMLElement* item = key->NextSiblingElement();
      if (!item) return fail(key, "<key>" + clipped(*name) + "</key> has no value");
      // A key followed directly by another key fails here, since value() knows no <key> element.
      auto parsed = value(*item, depth + 1);
      if (!parsed) return std::nullopt;
      // When a key is repeated, the later value replaces the earlier one.
      entries[*name] = std::move(*parsed);
      // Steps onto the value so that the loop's own advance lands on the next key. With key,
      // value, key, value, the body runs for the first and third elements.
      key = item;
    }
    return Value(std::move(entries));
  }

  std::optional<Value> flag(const XMLElement& element, bool state) {
    // Any child node counts as content, so even a comment inside the element is refused.
    if (element.FirstChild()) return fail(&element, std::string("<") + element.Name() + "/> must be empty");
    return Value(state);
  }

  std::optional<Value> value(const XMLElement& element, int depth) {
    // Bounds the recursion through array() and dict(). The top value is at depth 1 and leaves
    // count as well: an integer inside 99 nested arrays is at depth 100 and passes, inside 100 it
    // is at 101 and fails.
    if (depth > kMaxDepth) return fail(&element, "nesting deeper than " + std::to_string(kMaxDepth));
    const char* name = element.Name();
    if (std::strcmp(name, "dict") == 0) return dict(element, depth);
    if (std::strcmp(name, "array") == 0) return array(element, depth);
    if (std::strcmp(name, "string") == 0) {
      auto text = textOf(element);
      return text ? std::optional<Value>(Value(std::move(*text))) : std::nullopt;
    }
    if (std::strcmp(name, "integer") == 0) return integer(element);
    if (std::strcmp(name, "real") == 0) return real(element);
    if (std::strcmp(name, "true") == 0) return flag(element, true);
    if (std::strcmp(name, "false") == 0) return flag(element, false);
    return fail(&element, "unknown element <" + std::string(name) + ">");
  }

  std::optional<Value> document(std::string_view xml) {
    // The tree lives only for this call, which is enough because names and text are copied into
    // the Value and the error string.
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
      return fail(nullptr, std::string("not well-formed XML: ") + doc.ErrorStr());
    }
    const XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "plist") != 0) {
      return fail(root, "the root element is not <plist>");
    }
    if (!onlyElements(*root)) return std::nullopt;
    const XMLElement* top = root->FirstChildElement();
    if (!top) return fail(root, "<plist> holds no value");
    if (top->NextSiblingElement()) {
      return fail(top->NextSiblingElement(), "<plist> holds more than one value");
    }
    return value(*top, 1);
  }
};

// XML text for a string: markup characters as entities, and characters the parser would not hand back
// as written (carriage returns, other control characters, a text of white space only) as numeric references.
std::string escaped(const std::string& text) {
  bool onlySpace = text.find_first_not_of(" \t\n\r") == std::string::npos;
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Unsigned, so that the bytes of multi-byte UTF-8 characters compare as 0x80 and above and are
    // copied through; as negative chars they would look like control characters.
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\0': break;
      default: {
        // In "a b" the space stays as it is, but a text of two spaces becomes "&#32;&#32;", since
        // the parser would discard it otherwise. A carriage return becomes "&#13;" in either case.
        bool literal = onlySpace ? byte > 0x20 : (byte >= 0x20 || c == '\n' || c == '\t');
        out += literal ? std::string(1, c) : "&#" + std::to_string(byte) + ";";
      }
    }
  }
  return out;
}

std::string realText(double number) {
  char buffer[64];
  // Gives the shortest text that reads back as the same double, whatever the locale. 3.0 comes out
  // as "3" and is still a double on reading, because the tag decides the type. No terminator is
  // written, hence the end pointer below.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

void writeValue(const Value& value, int depth, std::string& out, bool& droppedNul);

// Expects the caller to have indented the current line already, so the opening tag gets no tabs.
// `depth` is the number of tabs before the closing tag; entries get one more.
void writeContainer(const Value& value, int depth, std::string& out, bool& droppedNul) {
  bool isMap = value.type() == Value::Type::Map;
  const char* tag = isMap ? "dict" : "array";
  size_t count = isMap ? value.asValueMap().size() : value.asValueVector().size();
  if (count == 0) {
    out += std::string("<") + tag + "/>\n";
    return;
  }
  std::string indent(static_cast<size_t>(depth) + 1, '\t');
  out += std::string("<") + tag + ">\n";
  if (isMap) {
    for (const auto& [key, item] : value.asValueMap()) {
      // Has to look at the raw key, because escaped() drops the NUL without reporting it.
      droppedNul |= key.find('\0') != std::string::npos;
      out += indent + "<key>" + escaped(key) + "</key>\n" + indent;
      writeValue(item, depth + 1, out, droppedNul);
    }
  } else {
    for (const Value& item : value.asValueVector()) {
      out += indent;
      writeValue(item, depth + 1, out, droppedNul);
    }
  }
  out += std::string(static_cast<size_t>(depth), '\t') + "</" + tag + ">\n";
}

void writeValue(const Value& value, int depth, std::string& out, bool& droppedNul) {
  switch (value.type()) {
    // A null does not survive a round trip: it reads back as an empty string value.
    case Value::Type::Null: out += "<string></string>\n"; break;
    case Value::Type::Bool: out += value.asBool() ? "<true/>\n" : "<false/>\n"; break;
    case Value::Type::Integer: out += "<integer>" + std::to_string(value.asInt()) + "</integer>\n"; break;
    case Value::Type::Double: out += "<real>" + realText(value.asDouble()) + "</real>\n"; break;
    case Value::Type::String: {
      std::string text = value.asString();
      droppedNul |= text.find('\0') != std::string::npos;
      out += "<string>" + escaped(text) + "</string>\n";
      break;
    }
    case Value::Type::Vector:
    case Value::Type::Map: writeContainer(value, depth, out, droppedNul); break;
  }
}

}  // namespace

std::optional<Value> parse(std::string_view xml) {
  Reader reader;
  auto result = reader.document(xml);
  if (!result) log("plist: malformed input: %s", reader.error.c_str());
  return result;
}

std::optional<Value> readFile(const std::string& name) {
  auto text = FileLoader::shared().readText(name);
  if (!text) return std::nullopt;  // FileLoader has said why
  Reader reader;
  auto result = reader.document(*text);
  if (!result) log("plist: '%s' is malformed: %s", name.c_str(), reader.error.c_str());
  return result;
}

std::string write(const Value& root) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
  bool droppedNul = false;
  writeValue(root, 0, out, droppedNul);
  out += "</plist>\n";
  if (droppedNul) log("plist: NUL bytes cannot be written and were dropped");
  return out;
}

}  // namespace eng::plist
