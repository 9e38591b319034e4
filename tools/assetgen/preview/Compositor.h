// Draws frames, nine-slices, bitmap-font labels and text onto a 720 x 1280 canvas the way the engine places nodes:
// canvas units with the origin at the bottom left, positions at a node's anchor point.
#pragma once

#include "core/Image.h"
#include "fonts/BitmapFont.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace assetgen {

// Every image of the written tree, loaded on demand and kept.
class AssetLibrary {
 public:
  AssetLibrary(std::filesystem::path root, uint32_t key, std::vector<std::string>& errors);
  const Image* frame(const std::string& name);  // sheet frame
  const Image* file(const std::string& path);   // image file relative to the root
  const Image* any(const std::string& name);    // frame, else file (as the game's lookup does)
  struct Font {
    FntFile fnt;
    Image page;
  };
  const Font* font(const std::string& path);  // e.g. "fonts/fnt_add_score.fnt"
  // The English text of a dialog key (the key itself when missing, which the mock-up then shows).
  std::string text(const std::string& key);

 private:
  std::filesystem::path root_;
  uint32_t key_;
  std::vector<std::string>& errors_;
  std::map<std::string, Image> frames_;
  std::map<std::string, Image> files_;
  std::map<std::string, std::unique_ptr<Font>> fonts_;
};

struct Box {
  double x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size, canvas units
  double cx() const { return x + w / 2; }
  double cy() const { return y + h / 2; }
  // A point at fractions of the box (a child's position in its parent's content).
  std::pair<double, double> at(double fx, double fy) const { return {x + fx * w, y + fy * h}; }
};

struct Place {
  double ax = 0.5, ay = 0.5;  // anchor
  double scale = 1;
  double rotation = 0;        // degrees, clockwise
  double opacity = 1;
  bool flipX = false;
  bool flipY = false;
};

class Compositor {
 public:
  Compositor(AssetLibrary& library, int width = 720, int height = 1280);
  Image& image() { return canvas_; }
  AssetLibrary& library() { return library_; }

  Box sprite(const std::string& name, double x, double y, const Place& place = {});
  Box sprite(const std::string& name, std::pair<double, double> at, const Place& place = {}) {
    return sprite(name, at.first, at.second, place);
  }
  Box image(const Image* image, double x, double y, const Place& place);
  // Nine-slice with cap insets (left, top, centre width, centre height) in image pixels, stretched to w x h.
  Box nineSlice(const std::string& name, double insetX, double insetY, double insetW, double insetH, double w, double h,
                double x, double y, const Place& place = {});
  Box label(const std::string& fontPath, const std::string& text, double x, double y, const Place& place = {});
  // Plain system-font text (stand-in for the engine's TrueType labels), centred at (x, y).
  void text(const std::string& text, double x, double y, double size, uint32_t rgb, double boxWidth = 0);
  // Only draw inside this canvas rectangle until popClip().
  void pushClip(const Box& box);
  void popClip();
  void fill(uint32_t rgb, double alpha);

 private:
  cairo_t* begin(const Box& box, const Place& place);
  AssetLibrary& library_;
  Image canvas_;
  cairo_t* cr_;
  int height_;

 public:
  ~Compositor();
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;
};

}  // namespace assetgen
