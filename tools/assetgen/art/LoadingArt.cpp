// Plain image files under img/: the loading screen's pieces, the shared night backdrop and the board plate.
#include "art/Families.h"
#include "art/Style.h"
#include "art/Text.h"
#include "data/Captions.h"

#include <cmath>

namespace assetgen {
namespace {

// Left half of the backdrop; the screens draw it twice, mirrored, so its right edge is the screen's centre line.
Image backdropHalf() {
  const int w = 360, h = 1280;
  Image img(w, h);
  Painter p(img);
  paintNightSky(p, w, h, 2024);
  // A glow on the centre line behind the logo, and a softer one behind the board.
  setRadial(p, w, h * 0.25, 0, w * 1.1, {{0, rgb(0x7a5cff, 0.35)}, {0.5, rgb(0x5a3fd0, 0.12)}, {1, rgb(0x5a3fd0, 0)}});
  cairo_paint(p);
  setRadial(p, w, h * 0.55, 0, w * 1.3, {{0, rgb(0x2a7fff, 0.18)}, {1, rgb(0x2a7fff, 0)}});
  cairo_paint(p);
  // Faint floating blocks give depth without competing with the board.
  ArtRandom random(99);
  for (int i = 0; i < 9; ++i) {
    const double s = random.uniform(26, 60), x = random.uniform(-10, w - 40), y = random.uniform(60, h - 60);
    cairo_save(p);
    cairo_translate(p, x + s / 2, y + s / 2);
    cairo_rotate(p, random.uniform(-0.5, 0.5));
    roundedRect(p, -s / 2, -s / 2, s, s, s * 0.2);
    setColor(p, rgb(0x8fb0ff, random.uniform(0.04, 0.09)));
    cairo_fill(p);
    cairo_restore(p);
  }
  // Vignette towards the outer edge.
  setLinear(p, 0, 0, w, 0, {{0, rgb(0x02041a, 0.45)}, {0.5, rgb(0x02041a, 0.0)}});
  cairo_paint(p);
  return img;
}

Image logo() {
  const int w = 560, h = 330;
  Image img(w, h);
  Painter p(img);
  // Tetromino clusters behind the title, one on each side.
  const int left[4][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 2}};
  const int right[4][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 1}};
  for (auto& c : left) paintJewel(p, 14 + c[0] * 52, 80 + c[1] * 52, 50, blockColor(c[1] == 1 && c[0] == 1 ? 2 : 1), 0);
  for (auto& c : right) paintJewel(p, 390 + c[0] * 52, 34 + c[1] * 52, 50, blockColor(c[0] == 1 ? 5 : 6), 0);
  TextStyle top = goldTitleStyle(132);
  top.letterSpacing = 2;
  Image block = textImage("Block", top, 520, 170);
  drawImage(p, block, (w - block.width()) / 2.0, 8);
  TextStyle bottom = praiseStyle(118, rgb(0x6fe0ff), rgb(0x2a6aff), rgb(0x0a1a6a));
  bottom.letterSpacing = 6;
  Image grid = textImage("grid", bottom, 420, 160);
  drawImage(p, grid, (w - grid.width()) / 2.0, h - grid.height() - 4);
  // A row of seven tiny jewels, one per colour, under the title.
  for (int k = 1; k <= 7; ++k) paintJewel(p, 150 + (k - 1) * 38, 158, 34, blockColor(k), 0);
  return img;
}

// Nine-slice (26, 36, 1, 1) frame of the progress bar.
Image barFrame() {
  const int w = 2 * 26 + 1, h = 2 * 36 + 1;
  Image img(w, h);
  Painter p(img);
  roundedRect(p, 2, 4, w - 4, h - 8, 26);
  setColor(p, rgb(0x02041a, 0.7));
  cairo_fill(p);
  roundedRect(p, 2, 2, w - 4, h - 8, 26);
  setColor(p, rgb(0x081040, 0.95));
  cairo_fill(p);
  goldRing(p, 2, 2, w - 4, h - 8, 26, 6);
  return img;
}

Image barFill() {
  const int w = 536, h = 42;
  Image img(w, h);
  Painter p(img);
  roundedRect(p, 0, 0, w, h, h / 2.0);
  setLinear(p, 0, 0, 0, h, {{0, rgb(0xc8f6ff)}, {0.45, rgb(0x35c0ff)}, {1, rgb(0x1a64e0)}});
  cairo_fill(p);
  roundedRect(p, 8, 4, w - 16, h * 0.38, h * 0.19);
  setColor(p, rgb(0xffffff, 0.45));
  cairo_fill(p);
  return img;
}

Image barGlowLine() {
  const int w = 620, h = 50;
  Image img(w, h);
  Painter p(img);
  paintStretchedRadial(p, w, h, {{0, rgb(0x7fd8ff, 0.6)}, {0.5, rgb(0x3a8fff, 0.2)}, {1, rgb(0x3a8fff, 0)}});
  return img;
}

Image frontFlare() {
  const int w = 72, h = 96;
  Image img(w, h);
  Painter p(img);
  paintStretchedRadial(p, w, h, {{0, rgb(0xffffff, 1)}, {0.25, rgb(0xbff0ff, 0.8)}, {1, rgb(0x3aa0ff, 0)}});
  starPath(p, w / 2.0, h / 2.0, 30, 3, 4);
  setColor(p, rgb(0xffffff, 0.9));
  cairo_fill(p);
  return img;
}

Image dot() {
  Image img(14, 14);
  Painter p(img);
  circle(p, 7, 7, 6);
  setColor(p, rgb(0x1a2a78));
  cairo_fill(p);
  circle(p, 7, 7, 4.5);
  setColor(p, rgb(0xffffff));
  cairo_fill(p);
  return img;
}

Image twinkle() {
  const int s = 64;
  Image img(s, s);
  Painter p(img);
  const double c = s / 2.0;
  setRadial(p, c, c, 0, c, {{0, rgb(0xffffff, 0.9)}, {0.25, rgb(0xfff2b0, 0.45)}, {1, rgb(0xffd060, 0)}});
  cairo_paint(p);
  starPath(p, c, c, c * 0.95, c * 0.1, 4);
  setColor(p, rgb(0xffffff));
  cairo_fill(p);
  starPath(p, c, c, c * 0.45, c * 0.08, 4, 45);
  cairo_fill(p);
  return img;
}

}  // namespace

bool writeLoadingImages(Output& out) {
  TextStyle caption = whiteCaptionStyle(36);
  bool ok = out.writeJpeg("img/loading/loading_layer_bg.jpg", backdropHalf(), 92);
  ok = out.writePng("img/loading/sprite_logo.png", logo()) && ok;
  ok = out.writePng("img/loading/loading_bg.png", barFrame()) && ok;
  ok = out.writePng("img/loading/loading_bar.png", barFill()) && ok;
  ok = out.writePng("img/loading/loading_glow_bar.png", barGlowLine()) && ok;
  ok = out.writePng("img/loading/loading_glow.png", frontFlare()) && ok;
  for (int language = 0; language < kLanguageCount; ++language)
    ok = out.writePng(std::string(kLanguageFolders[language]) + "/img/loading/sprite_loading_text.png",
                      textImage(captionText(Caption::Loading, language), caption, 400)) && ok;
  ok = out.writePng("img/loading/loading_point.png", dot()) && ok;
  ok = out.writePng("img/loading/loading_star.png", twinkle()) && ok;
  return ok;
}

bool writeBoardImage(Output& out) {
  // The board node's own picture: a dark plate exactly under the 8 x 8 tiles (82-unit pitch).
  const int s = 656;
  Image img(s, s);
  {
    Painter p(img);
    roundedRect(p, 0, 0, s, s, 18);
    setColor(p, rgb(0x040826, 0.55));
    cairo_fill(p);
  }
  return out.writePng("img/play/play_gamebord.png", img);
}

}  // namespace assetgen
