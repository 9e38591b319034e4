// XML property-list writing and reading (reading through TinyXML-2).
#include "core/Plist.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace assetgen {

// Gives typed access to a property-list value and converts whole trees to and from XML. A typed
// read returns empty on a mismatch, except that number also takes an integer. The writer recurses
// on the stored type, and the reader recurses on element names. An unknown element or a broken key
// and value pair anywhere makes the entire parse fail, so callers never get a partial tree. Both
// directions keep dictionary entries in their order.
std::optional<int64_t> PlistValue::integer() const {
  if (auto* v = std::get_if<int64_t>(&value_)) return *v;
  return std::nullopt;
}

std::optional<double> PlistValue::number() const {
  if (auto* v = std::get_if<int64_t>(&value_)) return static_cast<double>(*v);
  if (auto* v = std::get_if<double>(&value_)) return *v;
  return std::nullopt;
}

std::optional<bool> PlistValue::boolean() const {
  if (auto* v = std::get_if<bool>(&value_)) return *v;
  return std::nullopt;
}

// Scans in order, so the first of several equal keys wins. The pointer refers into this value and
// lasts only as long as the dictionary is neither changed nor destroyed.
const PlistValue* PlistValue::find(const std::string& key) const {
  const PlistDict* d = dict();
  if (!d) return nullptr;
  for (const auto& [k, v] : *d)
    if (k == key) return &v;
  return nullptr;
}

// Each input character is looked at once, so the ampersands added here are not escaped again. Text
// that arrives already escaped is escaped a second time, so callers pass it raw.
std::string xmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string formatReal(double value) {
  // Smaller magnitudes would print as zero but keep their sign: -0.0000004 gives "-0.000000".
  if (std::fabs(value) < 5e-7) value = 0.0;  // never write "-0"
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6f", value);
  std::string s(buffer);
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The zero stripping stops at the point, which protects whole numbers: 100 goes from
  // "100.000000" to "100." and then "100", while 0.25 goes from "0.250000" to "0.25".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

namespace {

// Appends the value as complete lines. Two spaces are used per level, so a dictionary at depth 1
// has its own tags indented by 2 and its keys and values by 4.
void writeValue(const PlistValue& value, int depth, std::string& out) {
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  const auto& storage = value.storage();
  if (auto* s = std::get_if<std::string>(&storage)) {
    out += indent + "<string>" + xmlEscape(*s) + "</string>\n";
  } else if (auto* i = std::get_if<int64_t>(&storage)) {
    out += indent + "<integer>" + std::to_string(*i) + "</integer>\n";
  } else if (auto* r = std::get_if<double>(&storage)) {
    out += indent + "<real>" + formatReal(*r) + "</real>\n";
  } else if (auto* b = std::get_if<bool>(&storage)) {
    out += indent + (*b ? "<true/>\n" : "<false/>\n");
  } else if (auto* d = std::get_if<PlistDict>(&storage)) {
    out += indent + "<dict>\n";
    for (const auto& [k, v] : *d) {
      out += indent + "  <key>" + xmlEscape(k) + "</key>\n";
      writeValue(v, depth + 1, out);
    }
    out += indent + "</dict>\n";
  } else if (auto* a = std::get_if<PlistArray>(&storage)) {
    out += indent + "<array>\n";
    for (const auto& v : *a) writeValue(v, depth + 1, out);
    out += indent + "</array>\n";
  }
}

std::optional<PlistValue> readValue(const tinyxml2::XMLElement* element) {
  const std::string tag = element->Name();
  // TinyXML-2 returns null for an element without text, so an empty string element reads as an
  // empty string.
  const char* text = element->GetText();
  const std::string body = text ? text : "";
  if (tag == "string") return PlistValue(body);
  // A body without a leading number gives 0 here and does not fail the parse.
  if (tag == "integer") return PlistValue(static_cast<int64_t>(std::strtoll(body.c_str(), nullptr, 10)));
  if (tag == "real") return PlistValue(std::strtod(body.c_str(), nullptr));
  if (tag == "true") return PlistValue(true);
  if (tag == "false") return PlistValue(false);
  if (tag == "array") {
    PlistArray items;
    for (auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
      auto item = readValue(child);
      if (!item) return std::nullopt;
      items.push_back(std::move(*item));
    }
    return PlistValue(std::move(items));
  }
  if (tag == "dict") {
    PlistDict entries;
    for (auto* key = element->FirstChildElement(); key; key = key->NextSiblingElement()) {
      if (std::string(key->Name()) != "key") return std::nullopt;
      auto* valueElement = key->NextSiblingElement();
      if (!valueElement) return std::nullopt;
      auto item = readValue(valueElement);
      if (!item) return std::nullopt;
      entries.emplace_back(key->GetText() ? key->GetText() : "", std::move(*item));
      // Steps onto the value so that the loop's own advance lands on the next key: with children
      // k1, v1, k2, v2 the loop body sees k1 and then k2.
      key = valueElement;
    }
    return PlistValue(std::move(entries));
  }
  return std::nullopt;
}

}  // namespace

std::string writePlist(const PlistValue& root) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<plist version=\"1.0\">\n";
  writeValue(root, 0, out);
  out += "</plist>\n";
  return out;
}

std::optional<PlistValue> parsePlist(const std::string& xml) {
  tinyxml2::XMLDocument document;
  if (document.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) return std::nullopt;
  const tinyxml2::XMLElement* root = document.FirstChildElement("plist");
  // Only the first element inside the plist element is read as the root value.
  if (!root || !root->FirstChildElement()) return std::nullopt;
  return readValue(root->FirstChildElement());
}

}  // namespace assetgen
