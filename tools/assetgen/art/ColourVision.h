// How far apart two colours look, for normal vision and for the three dichromacies: sRGB to CIELAB, the CIEDE2000
// difference, and the full-severity simulation of Machado, Oliveira & Fernandes (2009) applied in linear sRGB.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace assetgen {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<Vision, 4> kAllVisions = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                                      Vision::Tritanopia};
const char* visionName(Vision vision);

struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
};
struct Lab {
  double L = 0, a = 0, b = 0;
};

// An sRGB colour as a viewer with `vision` sees it, in CIELAB (D65).
Lab perceivedLab(Rgb8 colour, Vision vision);
// CIEDE2000 with kL = kC = kH = 1.
double deltaE2000(const Lab& x, const Lab& y);

// The smallest difference between any two of `colours` as seen with `vision`.
double smallestPairDifference(const std::vector<Rgb8>& colours, Vision vision);

}  // namespace assetgen
