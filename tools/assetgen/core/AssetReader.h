// Reads the written tree back the way the game does: unscramble, decode, parse sheet property lists.
#pragma once

#include "core/Image.h"
#include "core/Plist.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

inline const std::vector<std::string> kSheetNames = {"common", "game", "gameover", "languageEn", "main", "result", "reward"};
// The sheet that exists once per language folder instead of in the root.
inline const std::string kLanguageSheet = "languageEn";

struct FrameInfo {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;
  int offsetX = 0, offsetY = 0, sourceW = 0, sourceH = 0;
  bool rotated = false;
};

struct LoadedSheet {
  std::string name;
  std::string texture;
  int width = 0, height = 0;
  std::vector<FrameInfo> frames;  // in file order
  Image page;                     // empty when the page image did not decode
};

// Unscrambles and decodes a PNG or JPEG file; empty Image on any failure.
Image loadImageFile(const std::filesystem::path& path, uint32_t key);
// Parses img/<name>.plist and loads its page; `error` says what failed. The language sheet is read from the
// `language` folder, as the game's search path finds it.
std::optional<LoadedSheet> loadSheet(const std::filesystem::path& root, const std::string& name, uint32_t key,
                                     std::string* error, const std::string& language = "english");
// The frame's pixels cut from the page (unrotated, as stored).
Image cropFrame(const LoadedSheet& sheet, const FrameInfo& frame);
std::optional<PlistValue> loadPlistFile(const std::filesystem::path& path);

}  // namespace assetgen
