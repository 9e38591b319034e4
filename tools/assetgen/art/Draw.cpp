// Cairo helpers; every routine here is a pure function of its arguments so the art stays reproducible.
#include "art/Draw.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Supplies the colours, gradients, shapes, blur and compositing that pictures are built from.
// Gradient setters only choose the source and path helpers only add to the current path, so the
// caller fills or strokes afterwards. Pixels are reached both through cairo and directly: Painter
// flushes its surface when destroyed, while blur flushes before reading rows and marks the image
// dirty after writing them. That is why silhouette closes its Painter before it blurs. Random
// placement in sparkles comes from a local ArtRandom, so equal seeds repeat the same picture.
Color rgb(uint32_t hex, double alpha) {
  return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
}

// Alpha is blended as well, and t is not clamped: 0 gives a, 1 gives b, and values outside that
// range extrapolate.
Color mix(Color a, Color b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The white target borrows c's alpha, so mixing changes the colour but not the opacity.
Color lighten(Color c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Color darken(Color c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
Color withAlpha(Color c, double alpha) { return {c.r, c.g, c.b, alpha}; }

Painter::Painter(Image& target) : cr_(cairo_create(target.surface())) {
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Painter::~Painter() {
  // Pending drawing must reach the pixels before the context goes, since rows may be read directly
  // next.
  cairo_surface_flush(cairo_get_target(cr_));
  cairo_destroy(cr_);
}

void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

namespace {
void applyPattern(cairo_t* cr, cairo_pattern_t* pattern, const std::vector<Stop>& stops) {
  for (const Stop& s : stops) cairo_pattern_add_color_stop_rgba(pattern, s.at, s.color.r, s.color.g, s.color.b, s.color.a);
  cairo_set_source(cr, pattern);
  // The context holds its own reference after cairo_set_source, so this drops only ours; without
  // it every gradient would leak.
  cairo_pattern_destroy(pattern);
}
}  // namespace

void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const std::vector<Stop>& stops) {
  applyPattern(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

void setRadial(cairo_t* cr, double cx, double cy, double r0, double r1, const std::vector<Stop>& stops) {
  applyPattern(cr, cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1), stops);
}

void paintStretchedRadial(cairo_t* cr, int w, int h, const std::vector<Stop>& stops) {
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h / 2.0);
  // Scaling by half the size makes radius 1 touch all four edges. The corners lie beyond it and
  // take the last stop's colour. Both w and h must be non-zero, or cairo rejects the matrix.
  cairo_scale(cr, w / 2.0, h / 2.0);
  setRadial(cr, 0, 0, 0, 1, stops);
  cairo_paint(cr);
  cairo_restore(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is capped at half the shorter side so the corner arcs can't overlap: a 100 x 20 box
  // asked for 24 gets 10.
  r = std::max(0.0, std::min({r, w / 2, h / 2}));
  // Without a new sub-path, cairo would draw a line from the current point to the first arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  // Restoring before the caller strokes keeps the ellipse in the path but gives the pen an even
  // width all round.
  cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg) {
  cairo_new_sub_path(cr);
  // y grows downwards, so -90 degrees points straight up.
  const double start = -M_PI / 2 + rotationDeg * M_PI / 180;
  // Even steps are tips and odd ones valleys; five points make ten vertices 36 degrees apart.
  for (int i = 0; i < points * 2; ++i) {
    const double a = start + i * M_PI / points;
    const double r = (i % 2 == 0) ? outer : inner;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void roundStarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rounding) {
  // Tips are pulled in by `rounding` and re-bulged with a curve through the original tip direction.
  cairo_new_sub_path(cr);
  const double start = -M_PI / 2;
  const int n = points * 2;
  auto at = [&](int i, double r) {
    const double a = start + i * M_PI / points;
    return std::pair<double, double>{cx + r * std::cos(a), cy + r * std::sin(a)};
  };
  for (int i = 0; i < n; ++i) {
    const bool tip = (i % 2 == 0);
    const double r = tip ? outer : inner;
    if (!tip) {
      auto [x, y] = at(i, r);
      cairo_line_to(cr, x, y);
      continue;
    }
    // Each tip becomes two shoulder points, da radians either side of its axis. With outer 43 and
    // rounding 5, da is about 0.116 and the shoulders sit at radius 37.
    const double da = rounding / outer;
    const double a = start + i * M_PI / points;
    const double r1 = outer - rounding * 1.2;
    const double x0 = cx + r1 * std::cos(a - da), y0 = cy + r1 * std::sin(a - da);
    const double x1 = cx + r1 * std::cos(a + da), y1 = cy + r1 * std::sin(a + da);
    const double xt = cx + outer * std::cos(a), yt = cy + outer * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x0, y0);
    else
      cairo_line_to(cr, x0, y0);
    // Both control points lie on the sharp tip, so the curve bulges three quarters of the way
    // towards it without touching it.
    cairo_curve_to(cr, xt, yt, xt, yt, x1, y1);
  }
  cairo_close_path(cr);
}

namespace {

// One horizontal and one vertical box pass over premultiplied pixels.
void boxPass(std::vector<float>& channel, int w, int h, int r, std::vector<float>& scratch) {
  scratch.resize(channel.size());
  const float scale = 1.0f / static_cast<float>(2 * r + 1);
  for (int y = 0; y < h; ++y) {
    const float* src = &channel[static_cast<size_t>(y) * w];
    float* dst = &scratch[static_cast<size_t>(y) * w];
    float sum = 0;
    // Pixels outside the image count as 0 but the divisor stays 2r + 1, which makes edges fade:
    // with r = 1, a solid 255 row gives 170 at its ends.
    for (int x = -r; x <= r; ++x) sum += (x >= 0 && x < w) ? src[x] : 0.0f;
    for (int x = 0; x < w; ++x) {
      dst[x] = sum * scale;
      const int add = x + r + 1, remove = x - r;
      // Sliding the window adds one pixel and drops one, so the cost per pixel doesn't grow with
      // r.
      sum += (add < w ? src[add] : 0.0f) - (remove >= 0 ? src[remove] : 0.0f);
    }
  }
  // Columns read the finished horizontal result from scratch and write back to channel, so this
  // can't be merged into the loop above.
  for (int x = 0; x < w; ++x) {
    float sum = 0;
    for (int y = -r; y <= r; ++y) sum += (y >= 0 && y < h) ? scratch[static_cast<size_t>(y) * w + x] : 0.0f;
    for (int y = 0; y < h; ++y) {
      channel[static_cast<size_t>(y) * w + x] = sum * scale;
      const int add = y + r + 1, remove = y - r;
      sum += (add < h ? scratch[static_cast<size_t>(add) * w + x] : 0.0f) -
             (remove >= 0 ? scratch[static_cast<size_t>(remove) * w + x] : 0.0f);
    }
  }
}

}  // namespace

void blur(Image& image, int radius) {
  if (radius <= 0 || image.empty()) return;
  image.flush();
  const int w = image.width(), h = image.height();
  // Each of the three passes uses half the radius: 10 gives 5, an 11-pixel window. The minimum of
  // 1 keeps a radius of 1 from doing nothing.
  const int pass = std::max(1, radius / 2);
  std::vector<float> channels[4];
  for (auto& c : channels) c.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // Each pixel is one 32-bit word with alpha in the top byte, hence channel 3 is alpha below.
    const uint32_t* row = image.row(y);
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) channels[c][static_cast<size_t>(y) * w + x] = static_cast<float>((row[x] >> (c * 8)) & 0xff);
  }
  std::vector<float> scratch;
  for (auto& c : channels)
    for (int i = 0; i < 3; ++i) boxPass(c, w, h, pass, scratch);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = image.row(y);
    for (int x = 0; x < w; ++x) {
      uint32_t px = 0;
      const float alpha = std::clamp(channels[3][static_cast<size_t>(y) * w + x], 0.0f, 255.0f);
      for (int c = 0; c < 4; ++c) {
        float v = std::clamp(channels[c][static_cast<size_t>(y) * w + x], 0.0f, 255.0f);
        if (c < 3) v = std::min(v, alpha);  // premultiplied colour never exceeds alpha
        // Rounding preserves order, so a colour capped at alpha still doesn't exceed it as a byte.
        px |= static_cast<uint32_t>(std::lround(v)) << (c * 8);
      }
      row[x] = px;
    }
  }
  image.markDirty();
}

void drawImage(cairo_t* cr, const Image& image, double x, double y, double alpha) {
  cairo_save(cr);
  cairo_set_source_surface(cr, image.surface(), x, y);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

Image silhouette(const Image& image, Color color, int blurRadius) {
  // The result is no larger than the input, so blur that spreads past the border is lost; leave a
  // margin in the image.
  Image out(image.width(), image.height());
  {
    Painter p(out);
    setColor(p, color);
    // Only the image's alpha is used here, as a stencil for the colour.
    cairo_mask_surface(p, image.surface(), 0, 0);
  }
  blur(out, blurRadius);
  return out;
}

void sparkles(cairo_t* cr, double x, double y, double w, double h, int count, uint32_t seed, Color color, double minR,
              double maxR) {
  ArtRandom random(seed);
  for (int i = 0; i < count; ++i) {
    // Each sparkle takes its random values in a fixed order; adding or moving a draw changes the
    // sparkles after it.
    const double cx = x + random.uniform(0, w), cy = y + random.uniform(0, h);
    const double r = random.uniform(minR, maxR);
    const double a = color.a * random.uniform(0.35, 1.0);
    // The glow reaches three times r, so sparkles near the border spill outside the rectangle.
    setRadial(cr, cx, cy, 0, r * 3, {{0, withAlpha(color, a)}, {0.25, withAlpha(color, a * 0.35)}, {1, withAlpha(color, 0)}});
    circle(cr, cx, cy, r * 3);
    cairo_fill(cr);
  }
}

// A state of 0 would stay 0 forever, which is why the constructor replaces a zero seed with 1.
uint32_t ArtRandom::next() {
  // xorshift32: tiny, fast and identical on every platform.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// Dividing by 2^32 keeps the fraction below 1.
double ArtRandom::uniform(double lo, double hi) { return lo + (hi - lo) * (next() / 4294967296.0); }

}  // namespace assetgen
