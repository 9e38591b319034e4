// Drawing primitives over cairo shared by every art family: colours, gradients, shapes, blur and compositing.
#pragma once

#include "core/Image.h"

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace assetgen {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
};

Color rgb(uint32_t hex, double alpha = 1.0);
Color mix(Color a, Color b, double t);
Color lighten(Color c, double t);  // towards white
Color darken(Color c, double t);   // towards black
Color withAlpha(Color c, double alpha);

struct Stop {
  double at;
  Color color;
};

// Owns a cairo context drawing on an Image; antialiasing is fixed so output never depends on user settings.
class Painter {
 public:
  explicit Painter(Image& target);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;
  cairo_t* cr() const { return cr_; }
  operator cairo_t*() const { return cr_; }

 private:
  cairo_t* cr_;
};

void setColor(cairo_t* cr, Color c);
void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const std::vector<Stop>& stops);
void setRadial(cairo_t* cr, double cx, double cy, double r0, double r1, const std::vector<Stop>& stops);
// Paints the whole w x h surface with a radial gradient stretched to an ellipse that touches its edges.
void paintStretchedRadial(cairo_t* cr, int w, int h, const std::vector<Stop>& stops);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Star with `points` tips, first tip straight up rotated by `rotationDeg`.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg = 0);
// Same star with rounded tips (a softer, toy-like look).
void roundStarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rounding);

// Three box-blur passes approximate a Gaussian of about `radius` pixels; alpha edges fade into transparency.
void blur(Image& image, int radius);
// Paints `image` at (x, y) with the given opacity.
void drawImage(cairo_t* cr, const Image& image, double x, double y, double alpha = 1.0);
// The image's alpha silhouette in one colour, blurred.
Image silhouette(const Image& image, Color color, int blurRadius);
// Sprinkles small soft sparkles (deterministic for a seed) into the rectangle.
void sparkles(cairo_t* cr, double x, double y, double w, double h, int count, uint32_t seed, Color color,
              double minR, double maxR);

// Tiny deterministic generator for art decisions (never the engine's random stream).
class ArtRandom {
 public:
  explicit ArtRandom(uint32_t seed) : state_(seed ? seed : 1u) {}
  uint32_t next();
  double uniform(double lo, double hi);

 private:
  uint32_t state_;
};

}  // namespace assetgen
