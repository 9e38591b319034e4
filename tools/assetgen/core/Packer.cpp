// Max-rects packing: free space is kept as maximal rectangles; each item goes where its shorter leftover side is least.
#include "core/Packer.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace assetgen {
namespace {

constexpr int kPageStep = 64;

struct Rect {
  int x, y, w, h;
  bool contains(const Rect& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
  bool intersects(const Rect& o) const { return o.x < x + w && o.x + o.w > x && o.y < y + h && o.y + o.h > y; }
};

class MaxRects {
 public:
  MaxRects(int w, int h) { free_.push_back({0, 0, w, h}); }

  bool insert(int w, int h, Rect& placed) {
    int bestShort = INT_MAX, bestLong = INT_MAX;
    bool found = false;
    for (const Rect& f : free_) {
      if (f.w < w || f.h < h) continue;
      const int shortSide = std::min(f.w - w, f.h - h);
      const int longSide = std::max(f.w - w, f.h - h);
      if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
        placed = {f.x, f.y, w, h};
        bestShort = shortSide;
        bestLong = longSide;
        found = true;
      }
    }
    if (found) occupy(placed);
    return found;
  }

 private:
  void occupy(const Rect& used) {
    std::vector<Rect> next;
    for (const Rect& f : free_) {
      if (!f.intersects(used)) {
        next.push_back(f);
        continue;
      }
      if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
      if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
      if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
      if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    free_.clear();
    for (size_t i = 0; i < next.size(); ++i) {
      bool redundant = false;
      for (size_t j = 0; j < next.size() && !redundant; ++j)
        if (i != j && next[j].contains(next[i]) && (!next[i].contains(next[j]) || j < i)) redundant = true;
      if (!redundant) free_.push_back(next[i]);
    }
  }

  std::vector<Rect> free_;
};

bool tryPage(const std::vector<PackSize>& sizes, const std::vector<size_t>& order, int padding, int pageW, int pageH,
             std::vector<PackPlacement>& out) {
  const int half = padding / 2;
  MaxRects bins(pageW - 2 * half + padding, pageH - 2 * half + padding);
  out.assign(sizes.size(), {});
  for (size_t index : order) {
    Rect placed{};
    if (!bins.insert(sizes[index].w + padding, sizes[index].h + padding, placed)) return false;
    out[index] = {placed.x + half, placed.y + half};
  }
  return true;
}

}  // namespace

PackResult packRects(const std::vector<PackSize>& sizes, int padding, int maxSide) {
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  // Big items first; ties broken by input order so the layout never depends on the sort's whims.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int sa = std::max(sizes[a].w, sizes[a].h), sb = std::max(sizes[b].w, sizes[b].h);
    if (sa != sb) return sa > sb;
    return sizes[a].w * sizes[a].h > sizes[b].w * sizes[b].h;
  });
  // Pages need not be powers of two (frames are drawn clamped and without mipmaps), so sides go in steps of
  // kPageStep: a page wastes at most a strip that wide, and a texture costs its area in memory.
  long long itemArea = 0;
  for (const PackSize& s : sizes) itemArea += (long long)(s.w + padding) * (s.h + padding);
  std::vector<std::pair<int, int>> pages;
  for (int w = kPageStep; w <= maxSide; w += kPageStep)
    for (int h = kPageStep; h <= maxSide; h += kPageStep)
      if (std::max(w, h) <= 2 * std::min(w, h) && (long long)w * h >= itemArea) pages.emplace_back(w, h);
  std::stable_sort(pages.begin(), pages.end(), [](auto a, auto b) {
    if (a.first * a.second != b.first * b.second) return a.first * a.second < b.first * b.second;
    return a.first > b.first;  // prefer wide pages at equal area
  });
  PackResult result;
  for (auto [w, h] : pages) {
    if (tryPage(sizes, order, padding, w, h, result.placements)) {
      result.ok = true;
      result.pageW = w;
      result.pageH = h;
      return result;
    }
  }
  result.placements.clear();
  return result;
}

}  // namespace assetgen
