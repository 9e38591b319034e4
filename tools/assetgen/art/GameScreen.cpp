// The game screen's frames: board backdrop, tray backdrop, head-up strip, score panels, frame ornaments,
// round menu buttons with their icons, the crown, and the tutorial spotlight frame and hand.
#include "art/Families.h"
#include "art/Icons.h"
#include "art/Style.h"

#include <cmath>

namespace assetgen {
namespace {

// Nine-slice (106, 358, 2, 2): drawn symmetric, so only the 2-pixel middle row and column are ever stretched,
// and everything that varies lies in the caps or varies along the other axis only.
Image centerBackdrop() {
  const int w = 2 * 106 + 2, h = 2 * 358 + 2;
  Image img(w, h);
  Painter p(img);
  const double inset = 4, r = 44;
  roundedRect(p, inset, inset + 2, w - 2 * inset, h - 2 * inset, r);
  setColor(p, rgb(0x02051c, 0.55));
  cairo_fill(p);
  roundedRect(p, inset, inset, w - 2 * inset, h - 2 * inset, r);
  // Flat through the middle rows: they are the ones stretched.
  setLinear(p, 0, inset, 0, h - inset,
            {{0, rgb(0x1b2a78, 0.94)}, {0.45, rgb(0x111d5c, 0.94)}, {0.55, rgb(0x111d5c, 0.94)}, {1, rgb(0x0c1546, 0.95)}});
  cairo_fill(p);
  roundedRect(p, inset + 14, inset + 14, w - 2 * inset - 28, h - 2 * inset - 28, r - 14);
  setColor(p, rgb(0x060b2e, 0.55));
  cairo_fill(p);
  goldRing(p, inset, inset, w - 2 * inset, h - 2 * inset, r, 9);
  return img;
}

Image trayBackdrop() {
  const int w = 720, h = 250;
  Image img(w, h);
  Painter p(img);
  roundedRect(p, 6, 8, w - 12, h - 14, 42);
  setLinear(p, 0, 8, 0, h, {{0, rgb(0x1a2a78, 0.88)}, {1, rgb(0x0a1240, 0.9)}});
  cairo_fill(p);
  roundedRect(p, 18, 20, w - 36, h - 38, 32);
  setLinear(p, 0, 20, 0, h - 18, {{0, rgb(0x050a2a, 0.45)}, {1, rgb(0x0e1a58, 0.25)}});
  cairo_fill(p);
  goldRing(p, 6, 8, w - 12, h - 14, 42, 7);
  return img;
}

Image topStrip() {
  const int w = 720, h = 140;
  Image img(w, h);
  Painter p(img);
  roundedRect(p, 4, -40, w - 8, h - 6 + 40, 40);
  setLinear(p, 0, 0, 0, h, {{0, rgb(0x0c1750, 0.0)}, {0.35, rgb(0x13206a, 0.8)}, {1, rgb(0x1a2b80, 0.92)}});
  cairo_fill(p);
  // A gold rail along the bottom edge with studs.
  cairo_save(p);
  roundedRect(p, 4, -40, w - 8, h - 6 + 40, 40);
  cairo_clip(p);
  roundedRect(p, 4, h - 14, w - 8, 8, 4);
  setGold(p, h - 14, h - 6);
  cairo_fill(p);
  cairo_restore(p);
  for (int i = 0; i < 2; ++i) {
    const double x = i == 0 ? 44 : w - 44;
    circle(p, x, h - 10, 7);
    setGold(p, h - 17, h - 3);
    cairo_fill_preserve(p);
    setColor(p, palette::kGoldEdge);
    cairo_set_line_width(p, 1.5);
    cairo_stroke(p);
  }
  return img;
}

// A score plaque: the number's dark window on top, a gold base bar below it. The head-up display centres its
// number at `numberAt` of the height (from the bottom), so the window is centred there, and the caption that
// hangs under the panel sits just below the base bar.
void scorePanel(cairo_t* cr, double w, double h, bool withTrophy, double numberAt) {
  const double windowBottom = 2 * (1 - numberAt) * h - 3;  // top-down; the window spans 3 .. windowBottom
  const double r = (h - 8) / 2;
  // Shadow, then the gold base the window sits in.
  roundedRect(cr, 4, 6, w - 8, h - 8, r);
  setColor(cr, rgb(0x02041a, 0.5));
  cairo_fill(cr);
  roundedRect(cr, 4, 3, w - 8, h - 8, r);
  setGold(cr, 3, h - 5);
  cairo_fill(cr);
  roundedRect(cr, 4, 3, w - 8, h - 8, r);
  setColor(cr, palette::kGoldEdge);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The window, inset in the base.
  const double wr = (windowBottom - 3) / 2;
  roundedRect(cr, 9, 6, w - 18, windowBottom - 6, wr - 3);
  setLinear(cr, 0, 6, 0, windowBottom, {{0, rgb(0x070d33)}, {1, rgb(0x16246c)}});
  cairo_fill(cr);
  roundedRect(cr, 9, 6, w - 18, windowBottom - 6, wr - 3);
  setColor(cr, palette::kGoldEdge);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // Two studs on the base bar.
  for (double x : {w * 0.22, w * 0.78}) {
    circle(cr, x, (windowBottom + h - 5) / 2, 3.5);
    setColor(cr, palette::kGoldEdge);
    cairo_fill(cr);
  }
  if (withTrophy) {
    // Little cup at the left end of the window: this panel holds the best score.
    const double cx = w * 0.13, cy = (1 - numberAt) * h - 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 13, cy - 12);
    cairo_line_to(cr, cx + 13, cy - 12);
    cairo_curve_to(cr, cx + 13, cy + 3, cx + 7, cy + 8, cx, cy + 8);
    cairo_curve_to(cr, cx - 7, cy + 8, cx - 13, cy + 3, cx - 13, cy - 12);
    cairo_close_path(cr);
    roundedRect(cr, cx - 3.5, cy + 7, 7, 6, 1);
    roundedRect(cr, cx - 9, cy + 12, 18, 5, 2);
    setColor(cr, palette::kGoldEdge);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke_preserve(cr);
    setGold(cr, cy - 12, cy + 17);
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx + side * 13, cy - 5, 5, side > 0 ? -M_PI / 2 : M_PI / 2, side > 0 ? M_PI / 2 : 3 * M_PI / 2);
    }
    setGold(cr, cy - 12, cy);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
}

Image panelFrame(int w, int h, bool trophy, double numberAt) {
  Image img(w, h);
  Painter p(img);
  scorePanel(p, w, h, trophy, numberAt);
  return img;
}

// Gold scrollwork: a rail with a centre gem, hanging from the top edge of the screen.
Image topOrnament() {
  const int w = 320, h = 58;
  Image img(w, h);
  Painter p(img);
  cairo_new_path(p);
  cairo_move_to(p, 6, 0);
  cairo_curve_to(p, 60, 0, 90, 20, 130, 22);
  cairo_curve_to(p, 140, 44, 180, 44, 190, 22);
  cairo_curve_to(p, 230, 20, 260, 0, 314, 0);
  cairo_close_path(p);
  setColor(p, palette::kGoldEdge);
  cairo_set_line_width(p, 4);
  cairo_stroke_preserve(p);
  setGold(p, 0, 44);
  cairo_fill(p);
  circle(p, 160, 24, 15);
  setColor(p, palette::kGoldEdge);
  cairo_fill(p);
  circle(p, 160, 24, 12);
  setRadial(p, 156, 19, 1, 16, {{0, rgb(0xc9f2ff)}, {0.4, rgb(0x3fb6ff)}, {1, rgb(0x1240b0)}});
  cairo_fill(p);
  ellipse(p, 155, 18, 5, 3);
  setColor(p, rgb(0xffffff, 0.8));
  cairo_fill(p);
  return img;
}

// Corner bracket hugging the screen edges, drawn for the top-left corner; flips give the other corners.
void paintCorner(cairo_t* cr, double s) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, s, 0);
  cairo_curve_to(cr, s * 0.7, s * 0.04, s * 0.45, s * 0.1, s * 0.3, s * 0.14);
  cairo_curve_to(cr, s * 0.18, s * 0.18, s * 0.14, s * 0.26, s * 0.14, s * 0.3);
  cairo_curve_to(cr, s * 0.1, s * 0.45, s * 0.04, s * 0.7, 0, s);
  cairo_close_path(cr);
  setColor(cr, palette::kGoldEdge);
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  setGold(cr, 0, s * 0.5);
  cairo_fill(cr);
  circle(cr, s * 0.13, s * 0.13, s * 0.075);
  setColor(cr, palette::kGoldEdge);
  cairo_fill(cr);
  circle(cr, s * 0.13, s * 0.13, s * 0.055);
  setRadial(cr, s * 0.12, s * 0.11, 0.5, s * 0.07, {{0, rgb(0xffd0e8)}, {0.5, rgb(0xff4f9a)}, {1, rgb(0x9c0f4f)}});
  cairo_fill(cr);
}

Image cornerOrnament(bool flipX, bool flipY) {
  const int s = 104;
  Image img(s, s);
  Painter p(img);
  cairo_translate(p, flipX ? s : 0, flipY ? s : 0);
  cairo_scale(p, flipX ? -1 : 1, flipY ? -1 : 1);
  paintCorner(p, s);
  return img;
}

Image iconButton(Icon icon, int size, Color base) {
  Image img = roundButton(size, base);
  Painter p(img);
  paintIcon(p, icon, size / 2.0, size * 0.47, size * 0.5);
  return img;
}

// The crown is drawn in the top 60 pixels; the clear room below it lifts it onto the score panel's top rim
// (where the head-up display centres this frame), clear of the digits.
Image crown() {
  const int w = 76, h = 84;
  Image img(w, h);
  Painter p(img);
  cairo_new_path(p);
  cairo_move_to(p, 8, 48);
  cairo_line_to(p, 4, 16);
  cairo_line_to(p, 22, 30);
  cairo_line_to(p, 38, 6);
  cairo_line_to(p, 54, 30);
  cairo_line_to(p, 72, 16);
  cairo_line_to(p, 68, 48);
  cairo_close_path(p);
  setColor(p, palette::kGoldEdge);
  cairo_set_line_width(p, 5);
  cairo_stroke_preserve(p);
  setGold(p, 6, 50);
  cairo_fill(p);
  roundedRect(p, 7, 46, 62, 10, 4);
  setColor(p, palette::kGoldEdge);
  cairo_set_line_width(p, 3);
  cairo_stroke_preserve(p);
  setGold(p, 46, 56);
  cairo_fill(p);
  const double tips[3][2] = {{4, 16}, {38, 6}, {72, 16}};
  for (auto& t : tips) {
    circle(p, t[0], t[1], 4.5);
    setColor(p, palette::kGoldLight);
    cairo_fill(p);
  }
  circle(p, 38, 36, 6);
  setRadial(p, 36, 34, 0.5, 7, {{0, rgb(0xffc2d4)}, {0.5, rgb(0xf0244f)}, {1, rgb(0x8a0a28)}});
  cairo_fill(p);
  return img;
}

// Nine-slice (28, 28, 3, 3): a glowing gold ring around a transparent hole.
Image spotlightFrame() {
  const int s = 2 * 28 + 3;
  Image glow(s, s);
  {
    Painter p(glow);
    // Corners tight enough that the blur never reaches the 3-pixel centre that gets stretched.
    roundedRect(p, 8, 8, s - 16, s - 16, 7);
    setColor(p, rgb(0xfff0a0, 0.9));
    cairo_set_line_width(p, 8);
    cairo_stroke(p);
  }
  blur(glow, 6);
  Image img(s, s);
  Painter p(img);
  drawImage(p, glow, 0, 0);
  roundedRect(p, 10, 10, s - 20, s - 20, 8);
  setColor(p, palette::kGoldEdge);
  cairo_set_line_width(p, 7);
  cairo_stroke_preserve(p);
  setColor(p, palette::kGold);
  cairo_set_line_width(p, 4.5);
  cairo_stroke_preserve(p);
  setColor(p, palette::kGoldLight);
  cairo_set_line_width(p, 1.5);
  cairo_stroke(p);
  return img;
}

// Pointing hand; the fingertip is the image's top-left corner (its anchor).
Image guideHand() {
  const int w = 120, h = 140;
  Image img(w, h);
  Painter p(img);
  cairo_translate(p, 8, 6);
  cairo_rotate(p, -0.55);
  auto handPath = [&](cairo_t* cr) {
    cairo_new_path(cr);
    roundedRect(cr, -9, 0, 22, 70, 11);            // index finger, tip at the origin
    roundedRect(cr, -14, 46, 62, 62, 20);           // palm
    roundedRect(cr, 12, 38, 18, 34, 9);             // middle finger knuckle
    roundedRect(cr, 28, 44, 17, 30, 8.5);           // ring finger knuckle
    roundedRect(cr, -30, 62, 26, 16, 8);            // thumb
    roundedRect(cr, -8, 104, 50, 22, 6);            // cuff
  };
  cairo_save(p);
  cairo_translate(p, 3, 5);
  handPath(p);
  setColor(p, rgb(0x000000, 0.3));
  cairo_fill(p);
  cairo_restore(p);
  handPath(p);
  setColor(p, palette::kInk);
  cairo_set_line_width(p, 7);
  cairo_stroke_preserve(p);
  setLinear(p, 0, 0, 0, 110, {{0, rgb(0xffffff)}, {1, rgb(0xdbe2f5)}});
  cairo_fill(p);
  roundedRect(p, -8, 104, 50, 22, 6);
  setColor(p, palette::kBlue);
  cairo_fill(p);
  cairo_move_to(p, -4, 14);
  cairo_line_to(p, -4, 40);
  setColor(p, rgb(0xffffff, 0.9));
  cairo_set_line_width(p, 4);
  cairo_stroke(p);
  return img;
}

}  // namespace

void addGameScreenFrames(Sheet& sheet) {
  sheet.add("game_center_bg.png", centerBackdrop());
  sheet.add("game_bottom_bg.png", trayBackdrop());
  sheet.add("game_top_bg.png", topStrip());
  // The head-up display puts the best at 0.65 and the score at 0.69 of their panels' heights.
  sheet.add("game_best_score_bg.png", panelFrame(220, 96, true, 0.65));
  sheet.add("game_score_bg.png", panelFrame(240, 100, false, 0.69));
  sheet.add("game_dcr_top.png", topOrnament());
  sheet.add("game_dcr_top1.png", cornerOrnament(false, false));
  sheet.add("game_dcr_bottom_left.png", cornerOrnament(false, true));
  sheet.add("game_dcr_bottom_right.png", cornerOrnament(true, true));
  sheet.add("game_btn_pause.png", iconButton(Icon::Pause, 92, palette::kBlue));
  sheet.add("new_btn_small.png", roundButton(100, palette::kPurple));
  sheet.add("game_btn_home.png", iconImage(Icon::Home, 64));
  sheet.add("game_btn_replay.png", iconImage(Icon::Replay, 64));
  sheet.add("game_btn_shake_on.png", iconImage(Icon::ShakeOn, 64));
  sheet.add("game_btn_shake_off.png", iconImage(Icon::ShakeOff, 64));
  sheet.add("newbest_crown.png", crown());
  sheet.add("game_guide_area1.png", spotlightFrame());
  sheet.add("game_guide_finger.png", guideHand());
}

}  // namespace assetgen
