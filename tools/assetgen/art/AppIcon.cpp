// The desktop icon, drawn at every hicolor size from the logo's own pieces: its jewels on the night panel with
// a gold rim. Each size is drawn, not scaled, so the small ones stay crisp; below 48 px the facets and the
// rim's inner line would only blur, so they are left out. Written unscrambled: the desktop reads these files.
#include "art/Families.h"
#include "art/Style.h"

#include <string>

namespace assetgen {
namespace {

// A corner of a board nearly cleared: an L of three, a bar of three, one empty square for the next piece.
struct IconCell {
  int column, row, colour;
};
const IconCell kCells[] = {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {2, 0, 5}, {2, 1, 5}, {2, 2, 5}, {0, 2, 6}, {1, 0, 3}};

Image appIcon(int size) {
  Image img(size, size);
  Painter p(img);
  const double s = size;
  const bool detailed = size >= 48;
  const double inset = s * 0.04, radius = s * 0.2;
  roundedRect(p, inset, inset, s - 2 * inset, s - 2 * inset, radius);
  setLinear(p, 0, 0, 0, s, {{0, palette::kNightTop}, {0.6, palette::kNightMid}, {1, palette::kNightBottom}});
  cairo_fill(p);
  if (detailed) {
    goldRing(p, inset, inset, s - 2 * inset, s - 2 * inset, radius, s * 0.045);
  } else {
    roundedRect(p, inset, inset, s - 2 * inset, s - 2 * inset, radius);
    cairo_set_line_width(p, std::max(1.0, s * 0.06));
    setColor(p, palette::kGold);
    cairo_stroke(p);
  }
  const double cell = s * 0.24, gap = s * 0.015, grid = 3 * cell + 2 * gap;
  const double left = (s - grid) / 2, top = (s - grid) / 2;
  for (const IconCell& c : kCells) {
    paintJewel(p, left + c.column * (cell + gap), top + c.row * (cell + gap), cell, blockColor(c.colour),
               detailed ? c.colour : 0);
  }
  return img;
}

}  // namespace

const std::vector<int>& appIconSizes() {
  static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
  return sizes;
}

bool writeAppIcons(Output& out) {
  // Named after the application id, as the desktop entry and metainfo name it and sandboxed packaging requires.
  const std::string file = "org.blockgrid.Blockgrid.png";
  bool ok = true;
  for (int size : appIconSizes()) {
    const std::string folder = "hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/";
    ok = out.writeBytes(folder + file, encodePng(appIcon(size))) && ok;
  }
  return ok;
}

}  // namespace assetgen
