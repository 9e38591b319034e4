// Blocks and board tiles: 80 x 80 jewels on the 82-unit pitch, plus the markers that sit on them.
#include "art/Families.h"
#include "art/Icons.h"
#include "art/Style.h"

#include <cmath>

namespace assetgen {
namespace {

constexpr int kBlock = 80;

// The small carved mark in each colour's centre, a second cue besides hue and lightness.
void facetPath(cairo_t* cr, int colour, double cx, double cy, double r) {
  // Only adds the mark to the current path; paintFacet fills it, once for the shadow and once for
  // the face. A colour outside 1 to 7 adds nothing.
  switch (colour) {
    case 1: circle(cr, cx, cy, r * 0.8); break;
    case 2: roundedRect(cr, cx - r * 0.72, cy - r * 0.72, r * 1.44, r * 1.44, r * 0.18); break;
    case 3: roundStarPath(cr, cx, cy, r * 1.05, r * 0.42, 4, r * 0.1); break;
    case 4: starPath(cr, cx, cy + r * 0.15, r * 1.0, r * 0.5, 3); break;
    case 5: starPath(cr, cx, cy, r * 0.95, r * 0.95 * 0.7071, 2, 0); break;
    case 6:
      roundedRect(cr, cx - r * 0.9, cy - r * 0.3, r * 1.8, r * 0.6, r * 0.15);
      roundedRect(cr, cx - r * 0.3, cy - r * 0.9, r * 0.6, r * 1.8, r * 0.15);
      break;
    case 7: {
      // The heart starts at its bottom tip, runs up the left side to the notch at cy - 0.38r and
      // returns by mirrored control points, so a change to one curve needs the same change in the
      // other.
      cairo_new_sub_path(cr);
      cairo_move_to(cr, cx, cy + r * 0.85);
      cairo_curve_to(cr, cx - r * 1.3, cy - r * 0.1, cx - r * 0.55, cy - r * 1.05, cx, cy - r * 0.38);
      cairo_curve_to(cr, cx + r * 0.55, cy - r * 1.05, cx + r * 1.3, cy - r * 0.1, cx, cy + r * 0.85);
      cairo_close_path(cr);
      break;
    }
    default: break;
  }
}

void paintFacet(cairo_t* cr, int colour, Color base, double cx, double cy, double r) {
  // Carved look: a dark lower-right edge, a light upper-left edge and a face a little lighter than the gem.
  cairo_save(cr);
  // The plus of colour 6 is two overlapping bars. Winding keeps their crossing filled, where the
  // even-odd rule would cut a hole in it.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // The darker copy is shifted to the lower right and painted first, so only its edge shows past
  // the face. On an 80-pixel block r is 13.6, which makes the shift about 0.8 by 1.1 pixels.
  cairo_translate(cr, r * 0.06, r * 0.08);
  facetPath(cr, colour, cx, cy, r);
  setColor(cr, withAlpha(darken(base, 0.55), 0.55));
  cairo_fill(cr);
  cairo_restore(cr);
  facetPath(cr, colour, cx, cy, r);
  setLinear(cr, cx - r, cy - r, cx + r, cy + r, {{0, withAlpha(lighten(base, 0.75), 0.95)}, {1, withAlpha(lighten(base, 0.2), 0.9)}});
  cairo_fill(cr);
}

void paintSparkle(cairo_t* cr, double cx, double cy, double r, double alpha) {
  // The halo reaches zero alpha exactly at the radius of the circle filled with it, so it fades
  // out without a visible rim.
  setRadial(cr, cx, cy, 0, r * 1.6, {{0, rgb(0xffffff, alpha)}, {0.4, rgb(0xffffff, alpha * 0.35)}, {1, rgb(0xffffff, 0)}});
  circle(cr, cx, cy, r * 1.6);
  cairo_fill(cr);
  starPath(cr, cx, cy, r, r * 0.18, 4);
  setColor(cr, rgb(0xffffff, alpha));
  cairo_fill(cr);
}

Image blockImage(Color base, int colour) {
  Image img(kBlock, kBlock);
  Painter p(img);
  paintJewel(p, 0, 0, kBlock, base, colour);
  return img;
}

Image tileImage() {
  Image img(kBlock, kBlock);
  Painter p(img);
  const double r = kBlock * 0.16;
  roundedRect(p, 1, 1, kBlock - 2, kBlock - 2, r);
  // The tile is translucent, so its colour on screen depends on the plate and backdrop beneath it.
  // The block colour tests composite all three before measuring, and a change to these alphas
  // moves their result.
  setLinear(p, 0, 0, 0, kBlock, {{0, rgb(0x0a1236, 0.9)}, {1, rgb(0x1a2a6e, 0.85)}});
  cairo_fill(p);
  // Recessed: a dark upper inner edge and a faint light lower edge.
  roundedRect(p, 3, 3, kBlock - 6, kBlock - 6, r - 2);
  // The line is clear between the stops at 0.2 and 0.85, so only the top and bottom edges are
  // tinted. The colour switches from black to blue while the alpha is zero, which hides the
  // change.
  setLinear(p, 0, 3, 0, kBlock - 3, {{0, rgb(0x000000, 0.45)}, {0.2, rgb(0x000000, 0.0)}, {0.85, rgb(0x6f8cff, 0.0)}, {1, rgb(0x8fa8ff, 0.28)}});
  cairo_set_line_width(p, 3);
  cairo_stroke(p);
  roundedRect(p, 1, 1, kBlock - 2, kBlock - 2, r);
  setColor(p, rgb(0x3550b0, 0.45));
  // Centred one pixel in, a line of width 1.5 covers 0.25 to 1.75 and is not cut off at the image
  // border.
  cairo_set_line_width(p, 1.5);
  cairo_stroke(p);
  return img;
}

Image hintImage() {
  Image glow(kBlock, kBlock);
  {
    // The inner scope ends this painter before blur works on the same pixels. The glow has its own
    // image so that the outline drawn over it later stays sharp.
    Painter p(glow);
    roundedRect(p, 6, 6, kBlock - 12, kBlock - 12, 12);
    setColor(p, rgb(0xfff6b0, 0.9));
    cairo_set_line_width(p, 6);
    cairo_stroke(p);
  }
  blur(glow, 6);
  Image img(kBlock, kBlock);
  Painter p(img);
  drawImage(p, glow, 0, 0);
  roundedRect(p, 5, 5, kBlock - 10, kBlock - 10, 12);
  setLinear(p, 0, 5, 0, kBlock - 5, {{0, rgb(0xffffff, 0.45)}, {1, rgb(0xfff2a0, 0.25)}});
  // The preserving fill keeps the path, so the outline below follows the same rectangle without
  // building it again.
  cairo_fill_preserve(p);
  setColor(p, rgb(0xffffff, 0.95));
  cairo_set_line_width(p, 3.5);
  cairo_stroke(p);
  return img;
}

Image shadowImage() {
  Image img(kBlock, kBlock);
  {
    Painter p(img);
    // The rectangle spans 6 to 74 across but 8 to 76 down, so the shadow sits two pixels low. The
    // margin gives the blur room to spread.
    roundedRect(p, 6, 8, kBlock - 12, kBlock - 12, 12);
    setColor(p, rgb(0x000010, 0.55));
    cairo_fill(p);
  }
  blur(img, 6);
  return img;
}

Image videoBlockImage() {
  Image img(kBlock, kBlock);
  Painter p(img);
  const Color base = rgb(0xd4279a);
  // Colour 0 leaves out the carved mark, which would otherwise show behind the bolt.
  paintJewel(p, 0, 0, kBlock, base, 0);
  // Lightning bolt: this block blasts the area it lands on.
  cairo_new_path(p);
  cairo_move_to(p, 45, 15);
  cairo_line_to(p, 27, 43);
  cairo_line_to(p, 39, 43);
  cairo_line_to(p, 33, 65);
  cairo_line_to(p, 54, 35);
  cairo_line_to(p, 42, 35);
  cairo_close_path(p);
  setColor(p, rgb(0x4a0532));
  // The outline is stroked first and the fill then covers its inner half, leaving about 2.5 of its
  // 5 pixels visible around the bolt.
  cairo_set_line_width(p, 5);
  cairo_stroke_preserve(p);
  setLinear(p, 0, 15, 0, 65, {{0, rgb(0xffffff)}, {1, rgb(0xffe27a)}});
  cairo_fill(p);
  return img;
}

Image videoMaskImage() {
  Image img(kBlock, kBlock);
  Painter p(img);
  roundedRect(p, 1, 1, kBlock - 2, kBlock - 2, 13);
  setRadial(p, kBlock / 2.0, kBlock / 2.0, 0, kBlock * 0.62,
            {{0, rgb(0xffffff, 0.95)}, {0.6, rgb(0xffe6ff, 0.7)}, {1, rgb(0xff9ae0, 0.5)}});
  cairo_fill(p);
  return img;
}

Image starMarker() {
  const int s = 50;
  Image img(s, s);
  Painter p(img);
  const double c = s / 2.0;
  cairo_save(p);
  cairo_translate(p, 0, 2);
  roundStarPath(p, c, c + 1, 23, 10.5, 5, 3);
  setColor(p, rgb(0x000000, 0.35));
  cairo_fill(p);
  cairo_restore(p);
  roundStarPath(p, c, c + 1, 23, 10.5, 5, 3);
  setColor(p, palette::kGoldEdge);
  cairo_fill(p);
  // The outer radius drops from 23 to 19.5, so 3.5 pixels of the darker gold remain at the tips as
  // a rim.
  roundStarPath(p, c, c + 1, 19.5, 8.8, 5, 2.5);
  setLinear(p, 0, 6, 0, s - 6, {{0, rgb(0xfffbd0)}, {0.45, rgb(0xffd640)}, {1, rgb(0xf59a0e)}});
  cairo_fill(p);
  ellipse(p, c - 3, c - 5, 7, 4);
  setColor(p, rgb(0xffffff, 0.6));
  cairo_fill(p);
  return img;
}

Image bombMarker() {
  const int s = 54;
  Image img(s, s);
  Painter p(img);
  // The ball sits low and left of the 54-pixel image's centre to leave room for the fuse, which
  // ends at (46, 6).
  const double cx = 24, cy = 34, r = 17;
  circle(p, cx, cy + 2, r + 2);
  setColor(p, rgb(0x000000, 0.35));
  cairo_fill(p);
  circle(p, cx, cy, r + 1.5);
  setColor(p, rgb(0x0c0e1c));
  cairo_fill(p);
  circle(p, cx, cy, r);
  setRadial(p, cx - 6, cy - 7, 1, r * 1.5, {{0, rgb(0x6a7190)}, {0.35, rgb(0x343a58)}, {1, rgb(0x12142a)}});
  cairo_fill(p);
  ellipse(p, cx - 7, cy - 8, 5, 3.5);
  setColor(p, rgb(0xffffff, 0.55));
  cairo_fill(p);
  // Fuse cap on the ball's upper right, and the fuse.
  cairo_save(p);
  // Moving the origin to (35, 20) lets the cap be drawn around zero and turned about its own
  // centre. With y pointing down, the positive angle tilts it clockwise.
  cairo_translate(p, cx + 11, cy - r + 3);
  cairo_rotate(p, 0.6);
  roundedRect(p, -6, -5, 12, 9, 2);
  setColor(p, rgb(0x0c0e1c));
  cairo_fill(p);
  roundedRect(p, -4.5, -3.5, 9, 6, 1.5);
  setColor(p, rgb(0x4a5070));
  cairo_fill(p);
  cairo_restore(p);
  cairo_move_to(p, cx + 14, cy - r);
  cairo_curve_to(p, cx + 15, cy - r - 9, cx + 20, cy - r - 6, cx + 22, cy - r - 11);
  setColor(p, rgb(0xc9a46a));
  cairo_set_line_width(p, 3);
  cairo_stroke(p);
  // The spark is painted after the fuse so that it covers the fuse's end.
  paintSparkle(p, cx + 22, cy - r - 11, 7, 1.0);
  circle(p, cx + 22, cy - r - 11, 3);
  setColor(p, rgb(0xffd34d));
  cairo_fill(p);
  return img;
}

}  // namespace

// Ruby, amber, citrine, mint, jade, amethyst and rose, chosen by a search over sRGB so that every two bodies
// differ by a CIEDE2000 of at least 15 for normal vision and under protanopia, deuteranopia and tritanopia
// (full-severity simulation), each staying light (L* >= 45) and far from the board's tiles (35 and more).
// The asset tests measure the drawn blocks; change a colour only with them passing.
Color blockColor(int colour) {
  static const Color colours[8] = {rgb(0x808080), rgb(0xcd463e), rgb(0xee9100), rgb(0xffff09), rgb(0x50ffb4),
                                   rgb(0x20a689), rgb(0xba7bff), rgb(0xffbcff)};
  // Index 0 is the neutral grey and also catches out-of-range numbers, so blockColor(9) returns
  // grey instead of reading past the table.
  return colours[(colour >= 1 && colour <= 7) ? colour : 0];
}

// Paints from back to front: dark rim, bevel, face, gloss, mark, sparkle. Every layer depends on
// the ones below it being there already. Nearly all measures are fractions of size, so the desktop
// icons can use the same drawing at other sizes.
void paintJewel(cairo_t* cr, double x, double y, double size, Color base, int colour) {
  const double r = size * 0.17;
  roundedRect(cr, x + 0.5, y + 0.5, size - 1, size - 1, r);
  setColor(cr, darken(base, 0.58));
  cairo_fill(cr);
  // Bevel ring: light from the upper left, shade to the lower right.
  const double b = size * 0.035;
  roundedRect(cr, x + b, y + b, size - 2 * b, size - 2 * b, r - b);
  setLinear(cr, x, y, x + size, y + size,
            {{0, lighten(base, 0.6)}, {0.45, lighten(base, 0.1)}, {0.55, darken(base, 0.1)}, {1, darken(base, 0.42)}});
  cairo_fill(cr);
  // Face, slightly domed.
  const double f = size * 0.14;
  roundedRect(cr, x + f, y + f, size - 2 * f, size - 2 * f, r * 0.55);
  setLinear(cr, 0, y + f, 0, y + size - f, {{0, lighten(base, 0.22)}, {1, darken(base, 0.1)}});
  cairo_fill(cr);
  roundedRect(cr, x + f, y + f, size - 2 * f, (size - 2 * f) * 0.46, r * 0.55);
  setLinear(cr, 0, y + f, 0, y + f + (size - 2 * f) * 0.46, {{0, rgb(0xffffff, 0.42)}, {1, rgb(0xffffff, 0.05)}});
  cairo_fill(cr);
  // The mark must stay clear of the lower face: the colour tests sample rows 59 to 64 of an
  // 80-pixel block as plain body, so a larger or lower mark would distort their measurement.
  if (colour >= 1 && colour <= 7) paintFacet(cr, colour, base, x + size / 2, y + size / 2 + size * 0.02, size * 0.17);
  paintSparkle(cr, x + size * 0.25, y + size * 0.23, size * 0.09, 0.9);
}

void addBlockFrames(Sheet& sheet) {
  // The number in the name is also the index of the colour and of the mark. The colour tests look
  // the frames up by these names, so all three must stay in step.
  for (int k = 1; k <= 7; ++k) sheet.add("game_block_" + std::to_string(k) + ".png", blockImage(blockColor(k), k));
  sheet.add("game_block_gray.png", blockImage(rgb(0x7d849c), 0));
  sheet.add("game_block_bg.png", tileImage());
  sheet.add("game_block_hint.png", hintImage());
  sheet.add("game_block_shadow.png", shadowImage());
  sheet.add("game_power_bg.png", videoBlockImage());
  sheet.add("game_power_mask.png", videoMaskImage());
  sheet.add("game_collect_star.png", starMarker());
  sheet.add("game_collect_bomb.png", bombMarker());
}

}  // namespace assetgen
