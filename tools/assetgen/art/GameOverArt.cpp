// Game-over panel frames (gameover sheet): panel, buttons, cup and its halos.
#include "art/Families.h"
#include "art/Icons.h"
#include "art/Style.h"

#include <cmath>

namespace assetgen {
namespace {

// Paints the game-over frames with cairo and adds them to the sheet. The panel and the buttons
// start from shared helpers and get their extra shapes or icons painted on top, while the halos
// and the cup are drawn from nothing. The cup is built in layers, handles first, then the body,
// then the details, and that order decides what covers what. addGameOverFrames runs it all.
Image overPanel() {
  const int w = 620, h = 840;
  PanelLook look;
  look.radius = 48;
  look.rim = 10;
  look.shadow = 12;
  Image img = panelImage(w, h, look);
  Painter p(img);
  // A band behind the title, and two wells behind the score and best captions and numbers.
  const double bandY = h * 0.13 - 8;
  // With h at 840, bandY is 101.2 and the band covers y 51.2 to 151.2. The corner radius of 50 is
  // half its height, so the ends are round.
  roundedRect(p, 46, bandY - 50, w - 92, 100, 50);
  setLinear(p, 0, bandY - 50, 0, bandY + 50, {{0, rgb(0x3a56d8, 0.55)}, {1, rgb(0x1a2a90, 0.35)}});
  cairo_fill(p);
  // The well centres lie at 167.4 and 452.6 of the 620-pixel width, mirrored about the middle.
  for (double cx : {0.27, 0.73}) {
    roundedRect(p, w * cx - 90, h * 0.28 - 10, 180, 118, 26);
    setLinear(p, 0, h * 0.28 - 10, 0, h * 0.28 + 108, {{0, rgb(0x040824, 0.7)}, {1, rgb(0x101c5c, 0.6)}});
    cairo_fill(p);
  }
  return img;
}

// Both variants share the same size and the same warm glow; the flag only adds twelve rays on top,
// 30 degrees apart and about 15 degrees wide.
Image halo(bool rays) {
  const int s = 300;
  Image img(s, s);
  Painter p(img);
  const double c = s / 2.0;
  setRadial(p, c, c, 0, c, {{0, rgb(0xfff4c0, 0.85)}, {0.35, rgb(0xffc040, 0.4)}, {1, rgb(0xff9020, 0)}});
  cairo_paint(p);
  if (rays) {
    for (int i = 0; i < 12; ++i) {
      const double a = i * M_PI / 6;
      cairo_new_path(p);
      cairo_move_to(p, c, c);
      cairo_arc(p, c, c, c, a - 0.13, a + 0.13);
      cairo_close_path(p);
      setRadial(p, c, c, 10, c, {{0, rgb(0xffffff, 0.55)}, {0.6, rgb(0xfff0a0, 0.2)}, {1, rgb(0xfff0a0, 0)}});
      cairo_fill(p);
    }
  }
  return img;
}

void paintCupHandles(cairo_t* cr, double cx) {
  for (double side : {-1.0, 1.0}) {
    cairo_new_path(cr);
    // cairo_arc runs towards growing angles, clockwise on screen as y points down. The right
    // handle goes from -90 to 90 degrees and the left from 90 to 270, so both bulge outwards.
    cairo_arc(cr, cx + side * 56, 50, 22, side > 0 ? -M_PI / 2 : M_PI / 2, side > 0 ? M_PI / 2 : 3 * M_PI / 2);
    setColor(cr, palette::kGoldEdge);
    cairo_set_line_width(cr, 14);
    cairo_stroke_preserve(cr);
    setGold(cr, 28, 74);
    // The 8-wide gold line over the 14-wide dark one leaves a 3-wide edge along each side.
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
  }
}

// Plate on the base, a star on the bowl and a sheen down its left side.
void paintCupDetails(cairo_t* cr, double cx) {
  roundedRect(cr, cx - 34, 146, 68, 14, 4);
  setColor(cr, rgb(0x2a3a9a));
  cairo_fill(cr);
  roundStarPath(cr, cx, 62, 26, 11, 5, 3);
  setColor(cr, palette::kGoldEdge);
  cairo_fill(cr);
  // The second star is 5 units smaller at the tips, so the dark one beneath shows as its outline.
  roundStarPath(cr, cx, 62, 21, 9, 5, 2);
  setColor(cr, rgb(0xfff8d8));
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 42, 26);
  cairo_curve_to(cr, cx - 44, 64, cx - 30, 90, cx - 16, 100);
  setColor(cr, rgb(0xffffff, 0.55));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

Image cup() {
  // Drawn on a 172 x 176 design grid, scaled to fit between the two caption wells.
  const double scale = 0.86;
  // The cast cuts off the fraction: 147.92 by 151.36 becomes 147 by 151 pixels.
  const int w = static_cast<int>(172 * scale), h = static_cast<int>(176 * scale);
  Image img(w, h);
  Painter p(img);
  // From here on, coordinates and line widths are in grid units, so the 7-unit outline comes out
  // about 6 pixels wide.
  cairo_scale(p, scale, scale);
  const double cx = 86;
  // Bowl with stem, collar and foot form one path, so a single stroke and a single gold gradient
  // serve the whole body. The gradient ends at 166, the bottom of the foot (140 + 26).
  auto body = [&](cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 56, 18);
    cairo_line_to(cr, cx + 56, 18);
    cairo_curve_to(cr, cx + 58, 78, cx + 36, 104, cx + 12, 110);
    cairo_line_to(cr, cx + 12, 128);
    cairo_line_to(cr, cx - 12, 128);
    cairo_line_to(cr, cx - 12, 110);
    cairo_curve_to(cr, cx - 36, 104, cx - 58, 78, cx - 56, 18);
    cairo_close_path(cr);
    roundedRect(cr, cx - 40, 124, 80, 18, 5);
    roundedRect(cr, cx - 54, 140, 108, 26, 7);
  };
  paintCupHandles(p, cx);
  body(p);
  setColor(p, palette::kGoldEdge);
  cairo_set_line_width(p, 7);
  cairo_stroke_preserve(p);
  setGold(p, 18, 166);
  cairo_fill(p);
  paintCupDetails(p, cx);
  return img;
}

}  // namespace

void addGameOverFrames(Sheet& sheet) {
  sheet.add("newgameover_bg.png", overPanel());
  sheet.add("newgameover_glow.png", halo(true));
  sheet.add("newgameover_common_glow.png", halo(false));
  sheet.add("newgameover_cup.png", cup());
  // The button is painted on further before it joins the sheet. The inner block ends the Painter
  // first, and the image must not be used again after the move.
  Image play = glossyButton(438, 112, palette::kGreen, 26);
  {
    Painter p(play);
    paintIcon(p, Icon::Replay, 219, 50, 84);
  }
  sheet.add("newgameover_playbtn.png", std::move(play));
  sheet.add("newgameover_btn.png", roundButton(118, palette::kBlue));
  Image close = roundButton(84, palette::kRed);
  {
    Painter p(close);
    paintIcon(p, Icon::Close, 42, 40, 40);
  }
  sheet.add("newgameover_closebtn.png", std::move(close));
}

}  // namespace assetgen
