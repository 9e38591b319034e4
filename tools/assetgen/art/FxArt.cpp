// Particle textures (white, so each emitter tints them) and the parts of the "New Best" banner armature.
#include "art/Families.h"
#include "art/Style.h"

#include <cmath>

namespace assetgen {
namespace {

// Paints small effect textures and banner pieces with cairo, each function filling an Image of its
// own and returning it. The dot, sparkle, smoke and shard take a side length and place their
// shapes as fractions of it, while the banner pieces use fixed pixel sizes. addFxFrames is the one
// entry point: it picks the sizes and adds each result to the sheet under its frame name.
Image softDot(int s) {
  Image img(s, s);
  Painter p(img);
  const double c = s / 2.0;
  // The last stop is fully clear and sits at radius c, where the circle touches the image edges,
  // so the painted square shows no border.
  setRadial(p, c, c, 0, c, {{0, rgb(0xffffff, 1)}, {0.3, rgb(0xffffff, 0.75)}, {0.65, rgb(0xffffff, 0.2)}, {1, rgb(0xffffff, 0)}});
  cairo_paint(p);
  return img;
}

Image sparkle(int s) {
  Image img(s, s);
  Painter p(img);
  const double c = s / 2.0;
  setRadial(p, c, c, 0, c * 0.6, {{0, rgb(0xffffff, 0.9)}, {1, rgb(0xffffff, 0)}});
  cairo_paint(p);
  // Four thin rays over the glow: at side 48, c is 24, so the tips reach 23.5 pixels from the
  // centre and the notches between them only 2.9.
  starPath(p, c, c, c * 0.98, c * 0.12, 4);
  setColor(p, rgb(0xffffff));
  cairo_fill(p);
  return img;
}

Image smoke(int s) {
  Image img(s, s);
  {
    Painter p(img);
    ArtRandom random(4242);
    for (int i = 0; i < 7; ++i) {
      // A puff reaches at most 0.7 + 0.26 = 0.96 of the side and at least 0.3 - 0.26 = 0.04, so
      // none is cut off by the image edge.
      const double cx = s * random.uniform(0.3, 0.7), cy = s * random.uniform(0.3, 0.7), r = s * random.uniform(0.16, 0.26);
      setRadial(p, cx, cy, 0, r, {{0, rgb(0xffffff, 0.55)}, {1, rgb(0xffffff, 0)}});
      circle(p, cx, cy, r);
      cairo_fill(p);
    }
  }
  // The inner block has ended the Painter by now, so the drawing is finished before the blur works
  // on the pixels.
  blur(img, 3);
  return img;
}

Image shard(int s) {
  // A small bright chip of a block, for the falling "down" burst. It fills the frame but for a pixel of soft
  // edge all round: a particle's quad is the whole frame, and every pixel of it is drawn, seen or not.
  Image img(s, s);
  Painter p(img);
  const double b = s - 2;
  roundedRect(p, 1, 1, b, b, b * 0.2);
  setColor(p, rgb(0xffffff));
  cairo_fill(p);
  roundedRect(p, 1 + b * 0.1333, 1 + b * 0.1, b * 0.7333, b * 0.3, b * 0.1333);
  setColor(p, rgb(0xffffff));
  cairo_fill(p);
  return img;
}

// Banner body: a red scroll with gold edges; the armature unfolds it by scaling along x.
Image bannerBody() {
  const int w = 440, h = 104;
  Image img(w, h);
  Painter p(img);
  roundedRect(p, 2, 8, w - 4, h - 16, 14);
  setColor(p, rgb(0x5a0812));
  cairo_fill(p);
  // Inset 4 pixels from the dark shape on every side, which leaves that shape showing as a rim.
  roundedRect(p, 6, 12, w - 12, h - 24, 11);
  setLinear(p, 0, 12, 0, h - 12, {{0, rgb(0xff6a5a)}, {0.5, rgb(0xe0222e)}, {1, rgb(0x9a0c1a)}});
  cairo_fill(p);
  // The gold bars cover y 14 to 20 and 84 to 90, each 2 pixels inside the red area, which runs
  // from 12 to 92.
  for (double y : {14.0, h - 20.0}) {
    roundedRect(p, 6, y, w - 12, 6, 3);
    setGold(p, y, y + 6);
    cairo_fill(p);
  }
  return img;
}

// Ribbon end, drawn for the right side (the left one is mirrored by its bone's scale).
Image bannerEnd() {
  const int w = 110, h = 96;
  Image img(w, h);
  Painter p(img);
  cairo_new_path(p);
  cairo_move_to(p, 2, 20);
  cairo_line_to(p, w - 4, 20);
  cairo_line_to(p, w - 30, h / 2.0 + 10);
  cairo_line_to(p, w - 4, h - 4);
  cairo_line_to(p, 2, h - 4);
  cairo_close_path(p);
  setColor(p, rgb(0x4a0610));
  cairo_set_line_width(p, 4);
  cairo_stroke_preserve(p);
  setLinear(p, 0, 20, 0, h, {{0, rgb(0xd8202e)}, {1, rgb(0x7a0814)}});
  // Filling after the stroke hides the inner half of the 4-pixel line, so 2 pixels of dark outline
  // remain outside the shape.
  cairo_fill(p);
  return img;
}

Image bannerRays() {
  const int s = 380;
  Image img(s, s);
  Painter p(img);
  const double c = s / 2.0;
  for (int i = 0; i < 18; ++i) {
    // Steps of 20 degrees, so 18 rays close the circle; each is 0.14 radians wide, about 8
    // degrees, with some 12 degrees clear between neighbours.
    const double a = i * M_PI / 9;
    cairo_new_path(p);
    cairo_move_to(p, c, c);
    cairo_arc(p, c, c, c, a - 0.07, a + 0.07);
    cairo_close_path(p);
    setRadial(p, c, c, 20, c, {{0, rgb(0xfff6c0, 0.7)}, {1, rgb(0xffd060, 0)}});
    cairo_fill(p);
  }
  // Painted last, so that the glow covers the middle, where the narrow ends of the rays meet.
  setRadial(p, c, c, 0, c * 0.55, {{0, rgb(0xfff6c0, 0.7)}, {1, rgb(0xffc040, 0)}});
  cairo_paint(p);
  return img;
}

}  // namespace

void addFxFrames(Sheet& sheet) {
  sheet.add("fx_dot.png", softDot(32));
  sheet.add("fx_glow.png", softDot(96));
  sheet.add("fx_sparkle.png", sparkle(48));
  sheet.add("fx_smoke.png", smoke(72));
  sheet.add("fx_shard.png", shard(kShardPixels));
  sheet.add("newbest_banner_body.png", bannerBody());
  sheet.add("newbest_banner_end.png", bannerEnd());
  sheet.add("newbest_banner_rays.png", bannerRays());
}

}  // namespace assetgen
