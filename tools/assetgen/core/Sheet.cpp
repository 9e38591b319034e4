// Sheet composition: frames are copied untrimmed and unrotated, each edge pixel repeated once into the padding
// so filtering at a frame's border never pulls in a neighbour or transparent gap.
#include "core/Sheet.h"

#include "core/Log.h"
#include "core/Packer.h"
#include "core/Plist.h"

#include <algorithm>

namespace assetgen {
namespace {

// Combines named frames into one texture page and a property list that says where each frame lies.
// Sheet::write sorts the frames, lets packRects place them, copies each with its border and hands
// both results to Output. The sorted frames, their sizes and the placements share one index, so
// their orders must stay aligned. The padding of 2 gives each frame one border pixel per side, so
// neighbouring borders touch but do not overlap.
void blitWithBleed(Image& page, const Image& frame, int px, int py) {
  frame.flush();
  page.flush();
  const int w = frame.width(), h = frame.height();
  const int pageW = page.width(), pageH = page.height();
  for (int y = -1; y <= h; ++y) {
    const int ty = py + y;
    if (ty < 0 || ty >= pageH) continue;
    const uint32_t* src = frame.row(std::clamp(y, 0, h - 1));
    uint32_t* dst = page.row(ty);
    for (int x = -1; x <= w; ++x) {
      const int tx = px + x;
      if (tx < 0 || tx >= pageW) continue;
      // Clamping repeats the edges: for a frame 3 wide, x runs from -1 to 3 and reads columns 0,
      // 0, 1, 2, 2. Corners are filled the same way.
      dst[tx] = src[std::clamp(x, 0, w - 1)];
    }
  }
  page.markDirty();
}

// Frames are stored untrimmed, so the offsets are zero and the source size equals the packed size.
PlistValue frameEntry(int x, int y, int w, int h) {
  return PlistDict{{"x", x},           {"y", y},           {"w", w},         {"h", h},
                   {"offsetX", 0},     {"offsetY", 0},     {"sourceW", w},   {"sourceH", h},
                   {"rotated", false}};
}

}  // namespace

void Sheet::add(std::string frameName, Image image) { frames_.push_back({std::move(frameName), std::move(image)}); }

bool Sheet::write(Output& out) const {
  std::vector<const SheetFrame*> sorted;
  for (const SheetFrame& f : frames_) sorted.push_back(&f);
  // With distinct names, sorting makes the page and the list independent of the order of the add
  // calls.
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });
  std::vector<PackSize> sizes;
  for (const SheetFrame* f : sorted) {
    // Must come before blitting, where a zero size would give the clamp an upper bound of -1.
    if (f->image.empty() || f->image.width() <= 0 || f->image.height() <= 0) {
      logLine("sheet %s: frame %s has no image", name_.c_str(), f->name.c_str());
      return false;
    }
    sizes.push_back({f->image.width(), f->image.height()});
  }
  const PackResult packed = packRects(sizes, kSheetPadding, kSheetMaxSide);
  if (!packed.ok) {
    logLine("sheet %s: %zu frames do not fit a %d x %d page", name_.c_str(), sorted.size(), kSheetMaxSide,
            kSheetMaxSide);
    return false;
  }
  Image page(packed.pageW, packed.pageH);
  PlistDict frames;
  for (size_t i = 0; i < sorted.size(); ++i) {
    const auto& at = packed.placements[i];
    blitWithBleed(page, sorted[i]->image, at.x, at.y);
    frames.emplace_back(sorted[i]->name, frameEntry(at.x, at.y, sizes[i].w, sizes[i].h));
  }
  const std::string texture = name_ + ".png";
  PlistDict root{{"texture", texture},
                 {"width", packed.pageW},
                 {"height", packed.pageH},
                 {"frames", PlistValue(std::move(frames))}};
  const std::string dir = (folder_.empty() ? std::string() : folder_ + "/") + "img/";
  // The property list is written only after the texture succeeded.
  return out.writePng(dir + texture, page) && out.writeText(dir + name_ + ".plist", writePlist(PlistValue(root)));
}

}  // namespace assetgen
