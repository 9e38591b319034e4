// Survival controls: the star gauge (a disc that fills upwards), its ring, the rotate arrows, the glow halves,
// the uses badge, the circle under a turnable piece, and the video button over an unplaceable 3 x 3 piece.
#include "art/Families.h"
#include "art/Icons.h"
#include "art/Style.h"

#include <cmath>

namespace assetgen {
namespace {

constexpr int kGauge = 76;

Image gaugeFill() {
  Image img(kGauge, kGauge);
  Painter p(img);
  const double c = kGauge / 2.0;
  circle(p, c, c, c - 1);
  setLinear(p, 0, 0, 0, kGauge, {{0, rgb(0xfff4a8)}, {0.5, rgb(0xffc530)}, {1, rgb(0xff7a12)}});
  cairo_fill(p);
  // Bubbles and a surface sheen make it read as a filling liquid.
  sparkles(p, 10, 20, kGauge - 20, kGauge - 30, 9, 77, rgb(0xffffff, 0.7), 1.2, 2.4);
  ellipse(p, c - 10, c - 22, 16, 8);
  setColor(p, rgb(0xffffff, 0.45));
  cairo_fill(p);
  return img;
}

Image gaugeRing() {
  const int s = 94;
  Image img(s, s);
  Painter p(img);
  const double c = s / 2.0;
  cairo_set_fill_rule(p, CAIRO_FILL_RULE_EVEN_ODD);
  circle(p, c, c, c - 2);
  circle(p, c, c, kGauge / 2.0 - 1);
  setColor(p, palette::kGoldEdge);
  cairo_fill(p);
  circle(p, c, c, c - 4);
  circle(p, c, c, kGauge / 2.0 + 1);
  setGold(p, 4, s - 4);
  cairo_fill(p);
  circle(p, c, c, kGauge / 2.0 + 1);
  setColor(p, rgb(0x2a1300, 0.8));
  cairo_set_line_width(p, 2);
  cairo_stroke(p);
  return img;
}

Image arrows(bool lit) {
  const int s = lit ? 72 : 60;
  Image img(s, s);
  if (lit) {
    Image glow(s, s);
    {
      Painter g(glow);
      paintIcon(g, Icon::Rotate, s / 2.0, s / 2.0, s * 0.7, {rgb(0xfff3a0), rgb(0xfff3a0), 0.12, 0});
    }
    blur(glow, 6);
    Painter p(img);
    drawImage(p, glow, 0, 0);
    paintIcon(p, Icon::Rotate, s / 2.0, s / 2.0, s * 0.66, {rgb(0xffffff), rgb(0xd2560a), 0.08, 0.4});
  } else {
    Painter p(img);
    paintIcon(p, Icon::Rotate, s / 2.0, s / 2.0, s * 0.7, {rgb(0xfff0d8, 0.85), rgb(0x7a3a08, 0.8), 0.07, 0.3});
  }
  return img;
}

// Left half of a glowing ring of radius 52 around a point 50 pixels right of the sprite's centre; the arc stops
// short of the image's edges so its glow fades out instead of being cut.
Image glowHalf() {
  const int w = 84, h = 136;
  const double cx = w / 2.0 + 50, cy = h / 2.0;
  Image img(w, h);
  {
    Painter p(img);
    cairo_new_path(p);
    cairo_arc(p, cx, cy, 52, 0.66 * M_PI, 1.34 * M_PI);
    setColor(p, rgb(0xffd86a, 0.95));
    cairo_set_line_width(p, 12);
    cairo_stroke(p);
  }
  blur(img, 7);
  Painter p(img);
  cairo_new_path(p);
  cairo_arc(p, cx, cy, 52, 0.72 * M_PI, 1.28 * M_PI);
  setColor(p, rgb(0xfffbe0, 0.9));
  cairo_set_line_width(p, 3.5);
  cairo_stroke(p);
  return img;
}

// The uses counter is drawn 19 pixels below the badge's centre, so the disc sits low with a pointer above it.
Image usesBadge() {
  const int w = 52, h = 92;
  Image img(w, h);
  Painter p(img);
  const double cx = w / 2.0, cy = h / 2.0 + 19;
  cairo_new_path(p);
  cairo_move_to(p, cx - 9, cy - 18);
  cairo_line_to(p, cx, cy - 34);
  cairo_line_to(p, cx + 9, cy - 18);
  cairo_close_path(p);
  circle(p, cx, cy, 21);
  setColor(p, palette::kGoldEdge);
  cairo_set_line_width(p, 4);
  cairo_stroke_preserve(p);
  setGold(p, cy - 34, cy + 21);
  cairo_fill(p);
  circle(p, cx, cy, 16.5);
  setLinear(p, 0, cy - 17, 0, cy + 17, {{0, rgb(0xff6a7a)}, {1, rgb(0xc8102e)}});
  cairo_fill(p);
  return img;
}

Image pieceCircle() {
  const int s = 196;
  Image img(s, s);
  {
    Painter p(img);
    circle(p, s / 2.0, s / 2.0, s / 2.0 - 12);
    setColor(p, rgb(0x6fe3ff, 0.8));
    cairo_set_line_width(p, 8);
    cairo_stroke(p);
  }
  blur(img, 6);
  Painter p(img);
  const double c = s / 2.0, r = c - 12;
  // Dashes with arrowheads, so its turning is visible.
  for (int i = 0; i < 4; ++i) {
    const double a0 = i * M_PI / 2 + 0.15, a1 = a0 + M_PI / 2 - 0.5;
    cairo_new_path(p);
    cairo_arc(p, c, c, r, a0, a1);
    setColor(p, rgb(0xe8fbff, 0.95));
    cairo_set_line_width(p, 4);
    cairo_stroke(p);
    const double tx = c + r * std::cos(a1), ty = c + r * std::sin(a1);
    const double dx = -std::sin(a1), dy = std::cos(a1);
    cairo_move_to(p, tx + dx * 10, ty + dy * 10);
    cairo_line_to(p, tx + std::cos(a1) * 7, ty + std::sin(a1) * 7);
    cairo_line_to(p, tx - std::cos(a1) * 7, ty - std::sin(a1) * 7);
    cairo_close_path(p);
    cairo_fill(p);
  }
  return img;
}

Image videoButton() {
  Image img = glossyButton(116, 86, palette::kGreen, 22);
  Painter p(img);
  paintIcon(p, Icon::Video, 58, 38, 50);
  return img;
}

Image controlsFrame() {
  // Wider than the gauge needs on the right: the uses badge sits there, and the gauge is left of centre.
  const int w = 128, h = 212;
  Image img(w, h);
  Painter p(img);
  roundedRect(p, 4, 4, w - 8, h - 8, 30);
  setLinear(p, 0, 4, 0, h - 4, {{0, rgb(0x0a113c, 0.75)}, {1, rgb(0x1a2a78, 0.7)}});
  cairo_fill(p);
  goldRing(p, 4, 4, w - 8, h - 8, 30, 6);
  return img;
}

}  // namespace

void addPowerFrames(Sheet& sheet) {
  sheet.add("game_power_1.png", gaugeFill());
  sheet.add("game_power_bord_circle.png", gaugeRing());
  sheet.add("game_power_arrow_common.png", arrows(false));
  sheet.add("game_power_arrow_light.png", arrows(true));
  sheet.add("game_power_effect.png", glowHalf());
  sheet.add("game_power_numbg.png", usesBadge());
  sheet.add("game_power_circle.png", pieceCircle());
  sheet.add("game_power_video.png", videoButton());
  sheet.add("game_power_bord.png", controlsFrame());
}

}  // namespace assetgen
