// Packs rectangles into the smallest page (sides in steps of 64 pixels) that holds them all (max-rects, best
// short side fit).
#pragma once

#include <vector>

namespace assetgen {

struct PackSize {
  int w = 0;
  int h = 0;
};

struct PackPlacement {
  int x = 0;  // top-left of the rectangle itself; `padding` pixels around it stay free
  int y = 0;
};

struct PackResult {
  bool ok = false;
  int pageW = 0;
  int pageH = 0;
  std::vector<PackPlacement> placements;  // same order as the input
};

// Rectangles keep `padding` pixels between each other and half of it from the page edge.
// Fails (ok = false) when they cannot fit a maxSide x maxSide page.
PackResult packRects(const std::vector<PackSize>& sizes, int padding, int maxSide);

}  // namespace assetgen
