// Shared helpers of the asset tests: where the built tree is, its key, the name list and the loaded sheets.
#pragma once

#include "core/AssetReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace assetgen::testing {

inline std::filesystem::path assetsDir() { return BLOCKGRID_ASSETS_DIR; }
inline uint32_t assetKey() { return static_cast<uint32_t>(BLOCKGRID_ASSET_KEY_VALUE); }
inline std::filesystem::path testData() { return BLOCKGRID_TOOLS_TEST_DATA; }

struct NameEntry {
  std::string kind;  // frame, frame-or-file, file, per-language
  std::string name;
  std::map<std::string, std::string> attributes;  // key=value, or a bare word mapped to ""
  int line = 0;
};

inline std::vector<NameEntry> loadNameList() {
  std::vector<NameEntry> entries;
  std::ifstream file(testData() / "asset_names.txt");
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    NameEntry entry;
    entry.line = number;
    words >> entry.kind >> entry.name;
    for (std::string word; words >> word;) {
      const size_t eq = word.find('=');
      entry.attributes[word.substr(0, eq)] = eq == std::string::npos ? "" : word.substr(eq + 1);
    }
    entries.push_back(entry);
  }
  return entries;
}

inline std::vector<int> parseInts(const std::string& csv) {
  std::vector<int> out;
  std::stringstream in(csv);
  for (std::string part; std::getline(in, part, ',');) out.push_back(std::stoi(part));
  return out;
}

// The seven sheets, loaded once per test binary; a sheet that fails to load fails the calling test.
inline const std::vector<LoadedSheet>& sheets() {
  static const std::vector<LoadedSheet> loaded = [] {
    std::vector<LoadedSheet> out;
    for (const std::string& name : kSheetNames) {
      std::string error;
      auto sheet = loadSheet(assetsDir(), name, assetKey(), &error);
      if (sheet) out.push_back(std::move(*sheet));
      else ADD_FAILURE() << error;
    }
    return out;
  }();
  return loaded;
}

inline const FrameInfo* findFrame(const std::string& name, const LoadedSheet** in = nullptr) {
  for (const LoadedSheet& sheet : sheets())
    for (const FrameInfo& frame : sheet.frames)
      if (frame.name == name) {
        if (in) *in = &sheet;
        return &frame;
      }
  return nullptr;
}

inline std::string readText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace assetgen::testing
