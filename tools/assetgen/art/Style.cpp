// Shared widgets of the look. Sizes are in pixels of the 720 x 1280 design canvas.
#include "art/Style.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Only sets the current source; the caller builds the path and fills it. top and bottom are y
// positions in the context's current coordinates. The last stop is lighter than the one at 0.7, so
// the lower edge looks lit again.
void setGold(cairo_t* cr, double top, double bottom) {
  setLinear(cr, 0, top, 0, bottom,
            {{0, palette::kGoldLight}, {0.35, palette::kGold}, {0.7, palette::kGoldDeep}, {1, rgb(0xf3b13a)}});
}

// The path must be empty on entry: both rectangles are added to the current path and filled
// together, and cairo_save() does not put a path aside.
void goldRing(cairo_t* cr, double x, double y, double w, double h, double r, double thickness) {
  cairo_save(cr);
  // With even-odd filling the area inside both rectangles counts as outside, which leaves the
  // middle open.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  roundedRect(cr, x, y, w, h, r);
  // Taking the thickness off the radius keeps the band equally wide round the corners: radius 36
  // with thickness 8 gives 28 inside.
  roundedRect(cr, x + thickness, y + thickness, w - 2 * thickness, h - 2 * thickness, std::max(2.0, r - thickness));
  // The gradient run is capped at 160 pixels so that a tall panel does not stretch it over its
  // whole height.
  setGold(cr, y, y + std::min(h, 160.0));
  cairo_fill_preserve(cr);
  setColor(cr, withAlpha(palette::kGoldEdge, 0.9));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // A light line just inside the top of the ring reads as a bevel.
  roundedRect(cr, x + thickness * 0.45, y + thickness * 0.45, w - thickness * 0.9, h - thickness * 0.9,
              std::max(2.0, r - thickness * 0.45));
  setLinear(cr, 0, y, 0, y + h,
            {{0, rgb(0xffffff, 0.75)}, {0.3, rgb(0xffffff, 0.15)}, {0.7, rgb(0xffffff, 0.15)}, {1, rgb(0xffffff, 0.05)}});
  cairo_set_line_width(cr, std::max(1.0, thickness * 0.18));
  cairo_stroke(cr);
  cairo_restore(cr);
}

Image panelImage(int w, int h, const PanelLook& look) {
  Image out(w, h);
  // The body sits higher than centre to leave room for the shadow: with m = 10 there are 10 pixels
  // at each side, 6 above and 10 below.
  const double m = look.shadow;
  const double x = m, y = m * 0.6, pw = w - 2 * m, ph = h - m * 1.6;
  {
    Image shadow(w, h);
    {
      // The inner scope ends this Painter before blur() works on the same image.
      Painter s(shadow);
      roundedRect(s, x, y + m * 0.5, pw, ph, look.radius);
      setColor(s, rgb(0x02041a, 0.6));
      cairo_fill(s);
    }
    blur(shadow, static_cast<int>(m * 0.8));
    Painter p(out);
    drawImage(p, shadow, 0, 0);
  }
  Painter p(out);
  roundedRect(p, x, y, pw, ph, look.radius);
  setLinear(p, 0, y, 0, y + ph, {{0, withAlpha(look.top, look.fillAlpha)}, {1, withAlpha(look.bottom, look.fillAlpha)}});
  cairo_fill(p);
  // Soft inner light at the top edge keeps big panels from looking flat.
  roundedRect(p, x + look.rim, y + look.rim, pw - 2 * look.rim, std::min(ph * 0.4, 220.0), look.radius - look.rim);
  // The sheen covers 40 % of the body but at most 220 pixels: a 760-pixel image has a 744-pixel
  // body, where 40 % would be 297.
  setLinear(p, 0, y, 0, y + std::min(ph * 0.4, 220.0), {{0, rgb(0xffffff, 0.10)}, {1, rgb(0xffffff, 0)}});
  cairo_fill(p);
  // A rim of 0 drops the inner line and the rivets as well as the gold ring.
  if (look.rim > 0) {
    // A fine light line inside the rim and four rivets finish the frame.
    roundedRect(p, x + look.rim + 6, y + look.rim + 6, pw - 2 * look.rim - 12, ph - 2 * look.rim - 12,
                std::max(4.0, look.radius - look.rim - 6));
    setColor(p, rgb(0x9fb8ff, 0.22));
    cairo_set_line_width(p, 2);
    cairo_stroke(p);
    goldRing(p, x, y, pw, ph, look.radius, look.rim);
    // Puts each rivet on the corner's diagonal near the ring's inner edge: radius 36 and rim 8
    // give 16.72 pixels from both sides.
    const double inset = look.radius * 0.42 + look.rim * 0.2;
    for (auto [cx, cy] : {std::pair{x + inset, y + inset}, {x + pw - inset, y + inset}, {x + inset, y + ph - inset},
                          {x + pw - inset, y + ph - inset}}) {
      circle(p, cx, cy, look.rim * 0.75);
      setColor(p, palette::kGoldEdge);
      cairo_fill(p);
      circle(p, cx, cy, look.rim * 0.55);
      setRadial(p, cx - 1, cy - 1, 0.5, look.rim * 0.6, {{0, palette::kGoldLight}, {1, palette::kGold}});
      cairo_fill(p);
    }
  }
  return out;
}

// Paints from back to front, each shape covering most of the one before; what stays visible forms
// the dark edge, the lip and the face. h includes the lip, so the face is only h - lip tall.
void paintGlossy(cairo_t* cr, double x, double y, double w, double h, double r, Color base, double lip) {
  const Color edge = darken(base, 0.55);
  // Lip: the button's darker side, visible under the face.
  roundedRect(cr, x, y + lip, w, h - lip, r);
  setColor(cr, edge);
  cairo_fill(cr);
  roundedRect(cr, x + 1.5, y + lip, w - 3, h - lip - 1.5, r);
  setColor(cr, darken(base, 0.3));
  cairo_fill(cr);
  // Face.
  const double fh = h - lip;
  roundedRect(cr, x, y, w, fh, r);
  setColor(cr, edge);
  cairo_fill(cr);
  roundedRect(cr, x + 2.5, y + 2.5, w - 5, fh - 5, std::max(1.0, r - 2.5));
  setLinear(cr, 0, y, 0, y + fh, {{0, lighten(base, 0.35)}, {0.5, base}, {1, darken(base, 0.12)}});
  cairo_fill(cr);
  // Gloss over the upper half.
  const double gx = x + std::min(w, fh) * 0.12, gy = y + 5, gw = w - 2 * (gx - x), gh = fh * 0.42;
  // The gloss is less than half as tall as the face, so its radius is limited to half its own
  // height.
  roundedRect(cr, gx, gy, gw, gh, std::min(r, gh / 2));
  setLinear(cr, 0, gy, 0, gy + gh, {{0, rgb(0xffffff, 0.55)}, {1, rgb(0xffffff, 0.06)}});
  cairo_fill(cr);
}

Image glossyButton(int w, int h, Color base, double radius) {
  Image out(w, h);
  Painter p(out);
  // The lip grows with the height; the floor of 4 applies to buttons under about 57 pixels tall.
  const double lip = std::max(4.0, h * 0.07);
  const double r = radius < 0 ? (h - lip) / 2 - 1 : radius;
  // A soft contact shadow right under the lip grounds the button on any backdrop.
  ellipse(p, w / 2.0, h - 4, w * 0.46, 4);
  setColor(p, rgb(0x000000, 0.25));
  cairo_fill(p);
  // The body ends 3 pixels above the image's bottom, so a strip of the shadow ellipse shows below
  // it.
  paintGlossy(p, 1, 1, w - 2, h - 4, r, base, lip);
  return out;
}

// The extra 6 % of height makes up for the lip, so the image is not square: diameter 64 gives 64 x
// 67.
Image roundButton(int diameter, Color base) {
  return glossyButton(diameter, diameter + static_cast<int>(diameter * 0.06), base, -1);
}

void paintNightSky(cairo_t* cr, int w, int h, uint32_t seed) {
  // The opaque gradient must come first, as the glows and stars are blended over it.
  setLinear(cr, 0, 0, 0, h, {{0, palette::kNightTop}, {0.55, palette::kNightMid}, {1, palette::kNightBottom}});
  cairo_paint(cr);
  // Two large, soft nebula glows.
  setRadial(cr, w * 0.15, h * 0.22, 0, w * 1.1,
            {{0, withAlpha(palette::kNightGlow, 0.38)}, {0.5, withAlpha(palette::kNightGlow, 0.12)}, {1, withAlpha(palette::kNightGlow, 0)}});
  cairo_paint(cr);
  setRadial(cr, w * 0.9, h * 0.72, 0, w * 1.0,
            {{0, rgb(0x1e8fd8, 0.22)}, {0.6, rgb(0x1e8fd8, 0.06)}, {1, rgb(0x1e8fd8, 0)}});
  cairo_paint(cr);
  sparkles(cr, 0, 0, w, h, w * h / 9000, seed, rgb(0xdfe9ff, 0.8), 0.5, 1.4);
  // Larger, warmer stars, kept to the upper 60 %. They use a seed derived from the first, so they
  // do not repeat its sequence. A 360 x 1280 sky gets 7 of these against 51 small ones.
  sparkles(cr, 0, 0, w, h * 0.6, w * h / 60000, seed * 7 + 3, rgb(0xfff3c8, 0.9), 1.2, 2.2);
}

}  // namespace assetgen
