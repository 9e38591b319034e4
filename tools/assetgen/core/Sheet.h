// A sprite sheet: named frames packed into one page image plus the property list the engine's frame cache reads.
#pragma once

#include "core/Image.h"
#include "core/Output.h"

#include <string>
#include <vector>

namespace assetgen {

struct SheetFrame {
  std::string name;
  Image image;
};

class Sheet {
 public:
  // `name` is the sheet's base name: "game" becomes img/game.plist and img/game.png, inside `folder` when one is
  // given (a language folder: "spanish" writes spanish/img/...).
  explicit Sheet(std::string name, std::string folder = {}) : name_(std::move(name)), folder_(std::move(folder)) {}

  void add(std::string frameName, Image image);
  const std::string& name() const { return name_; }
  const std::vector<SheetFrame>& frames() const { return frames_; }

  // Packs, composes and writes both files; false (with a log line) on a failure or an overfull page.
  bool write(Output& out) const;

 private:
  std::string name_;
  std::string folder_;
  std::vector<SheetFrame> frames_;
};

inline constexpr int kSheetPadding = 2;
inline constexpr int kSheetMaxSide = 2048;

}  // namespace assetgen
