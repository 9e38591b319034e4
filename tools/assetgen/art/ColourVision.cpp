// Colour-difference maths after Sharma, Wu & Dalal's CIEDE2000 notes; simulation matrices from Machado et al.,
// severity 1.0. The simulated linear colour is clipped to the sRGB cube before it is converted to CIELAB.
#include "art/ColourVision.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Rows produce output red, green and blue. In all three matrices each row sums to about 1, so
// white and greys pass through almost unchanged.
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};
constexpr double kPi = 3.14159265358979323846;

double toLinear(uint8_t channel) {
  const double c = channel / 255.0;
  // The matrices further down work on linear light, so the sRGB curve is undone first. Channel 128
  // is 0.502 encoded and about 0.216 linear.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::array<double, 3> simulate(std::array<double, 3> rgb, Vision vision) {
  const Matrix* m = vision == Vision::Protanopia     ? &kProtanopia
                    : vision == Vision::Deuteranopia ? &kDeuteranopia
                    : vision == Vision::Tritanopia   ? &kTritanopia
                                                     : nullptr;
  // Normal vision has no matrix and skips the clamp too; toLinear already yields 0..1.
  if (!m) return rgb;
  std::array<double, 3> out{};
  // Saturated colours can leave the cube: pure green under protanopia gives red 1.053 and blue
  // -0.048, clamped to 1 and 0.
  for (int i = 0; i < 3; ++i)
    out[i] = std::clamp((*m)[i][0] * rgb[0] + (*m)[i][1] * rgb[1] + (*m)[i][2] * rgb[2], 0.0, 1.0);
  return out;
}

Lab linearToLab(const std::array<double, 3>& c) {
  const double x = 0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2];
  const double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
  const double z = 0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2];
  // Near zero the cube root becomes infinitely steep, so a straight segment replaces it. The two
  // meet at t = 216/24389, where both give 6/29, and t = 0 gives 16/116, which makes L exactly 0
  // for black.
  auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
  const double fx = f(x / 0.95047), fy = f(y / 1.0), fz = f(z / 1.08883);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double degrees(double radians) { return radians * 180.0 / kPi; }
double radians(double degrees) { return degrees * kPi / 180.0; }

// Hue angle in degrees, 0..360; 0 for a neutral colour.
double hueAngle(double b, double a) {
  if (a == 0 && b == 0) return 0;
  const double h = degrees(std::atan2(b, a));
  // atan2 returns -180..180, so -90 becomes 270.
  return h < 0 ? h + 360.0 : h;
}

}  // namespace

const char* visionName(Vision vision) {
  switch (vision) {
    case Vision::Normal: return "normal vision";
    case Vision::Protanopia: return "protanopia";
    case Vision::Deuteranopia: return "deuteranopia";
    case Vision::Tritanopia: return "tritanopia";
  }
  return "?";
}

Lab perceivedLab(Rgb8 colour, Vision vision) {
  return linearToLab(simulate({toLinear(colour.r), toLinear(colour.g), toLinear(colour.b)}, vision));
}

double deltaE2000(const Lab& x, const Lab& y) {
  const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
  const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
  // Stretches the a axis for weak colours: g nears 0.5 close to grey, is about 0.146 at a mean
  // chroma of 25 and fades to 0 for vivid colours.
  const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7.0))));
  const double a1 = (1.0 + g) * x.a, a2 = (1.0 + g) * y.a;
  const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
  const double hp1 = hueAngle(x.b, a1), hp2 = hueAngle(y.b, a2);

  const double dL = y.L - x.L, dC = cp2 - cp1;
  double dh = 0;
  // A grey has no meaningful hue, so the hue difference stays 0 if either chroma is 0.
  if (cp1 * cp2 != 0) {
    dh = hp2 - hp1;
    // Go the short way round the circle: hues 350 and 10 differ by -340, which becomes 20.
    if (dh > 180) dh -= 360;
    else if (dh < -180) dh += 360;
  }
  const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2.0));

  const double lMean = (x.L + y.L) / 2.0, cpMean = (cp1 + cp2) / 2.0;
  // If one colour is grey the sum is left undivided: its hue counts as 0, so the sum is already
  // the other colour's hue.
  double hMean = hp1 + hp2;
  if (cp1 * cp2 != 0) {
    // Hues 350 and 10 must average to 0, not 180: they are 340 apart and sum to 360, so the last
    // branch gives (360 - 360) / 2.
    if (std::fabs(hp1 - hp2) <= 180) hMean /= 2.0;
    else hMean = hMean < 360 ? (hMean + 360) / 2.0 : (hMean - 360) / 2.0;
  }
  const double t = 1 - 0.17 * std::cos(radians(hMean - 30)) + 0.24 * std::cos(radians(2 * hMean)) +
                   0.32 * std::cos(radians(3 * hMean + 6)) - 0.20 * std::cos(radians(4 * hMean - 63));
  // A bell curve centred on hue 275 that limits the rotation term rt to blues; far from there rt
  // is almost 0.
  const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  const double cpMean7 = std::pow(cpMean, 7.0);
  const double rc = 2 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7.0)));
  const double l50 = (lMean - 50) * (lMean - 50);
  // Lightness differences count in full at a mean L of 50 and less towards black or white: at 100,
  // sl is about 1.75.
  const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
  const double sc = 1 + 0.045 * cpMean;
  const double sh = 1 + 0.015 * cpMean * t;
  const double rt = -std::sin(radians(2 * dTheta)) * rc;
  const double l = dL / sl, c = dC / sc, h = dH / sh;
  return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

double smallestPairDifference(const std::vector<Rgb8>& colours, Vision vision) {
  // With fewer than two colours no pair is compared and this large value is returned; a repeated
  // colour gives 0.
  double smallest = 1e9;
  for (size_t i = 0; i < colours.size(); ++i)
    for (size_t j = i + 1; j < colours.size(); ++j)
      smallest = std::min(smallest, deltaE2000(perceivedLab(colours[i], vision), perceivedLab(colours[j], vision)));
  return smallest;
}

}  // namespace assetgen
