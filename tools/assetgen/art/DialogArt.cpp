// Dialog frames: the common sheet (buttons, exit panel, shine, spinner), the result sheet (rating panels, stars,
// tick box, new-best pop-up, veil) and the reward sheet (continue offer).
#include "art/Families.h"
#include "art/Icons.h"
#include "art/Style.h"

#include <cmath>

namespace assetgen {
namespace {

Image iconOnButton(Image button, Icon icon, double size, double cy) {
  Painter p(button);
  paintIcon(p, icon, button.width() / 2.0, cy, size);
  return button;
}

// Nine-slice (40, 39, 2, 2): a white band brightest in its middle, swept diagonally across buttons.
Image shine() {
  const int w = 2 * 40 + 2, h = 2 * 39 + 2;
  Image img(w, h);
  Painter p(img);
  setLinear(p, 0, 0, w, 0, {{0, rgb(0xffffff, 0)}, {0.3, rgb(0xffffff, 0.18)}, {0.5, rgb(0xffffff, 0.6)}, {0.7, rgb(0xffffff, 0.18)}, {1, rgb(0xffffff, 0)}});
  cairo_paint(p);
  return img;
}

Image spinner() {
  const int s = 104;
  Image img(s, s);
  Painter p(img);
  const double c = s / 2.0;
  for (int i = 0; i < 12; ++i) {
    const double a = i * M_PI / 6;
    const double alpha = 0.2 + 0.8 * i / 11.0;
    cairo_new_path(p);
    cairo_move_to(p, c + 26 * std::cos(a), c + 26 * std::sin(a));
    cairo_line_to(p, c + 44 * std::cos(a), c + 44 * std::sin(a));
    setColor(p, rgb(0x0a1238, alpha * 0.6));
    cairo_set_line_width(p, 13);
    cairo_stroke(p);
    cairo_move_to(p, c + 26 * std::cos(a), c + 26 * std::sin(a));
    cairo_line_to(p, c + 44 * std::cos(a), c + 44 * std::sin(a));
    setColor(p, rgb(0xfff1b8, alpha));
    cairo_set_line_width(p, 9);
    cairo_stroke(p);
  }
  return img;
}

// Nine-slice (2, 2, 2, 2): flat dark veil; also used as a stencil, so it is fully opaque.
Image veil() {
  Image img(6, 6);
  Painter p(img);
  setColor(p, rgb(0x03061c));
  cairo_paint(p);
  return img;
}

// Light rating body, nine-slice (29, 29, 4, 4).
Image rateBody() {
  const int s = 2 * 29 + 4;
  Image img(s, s);
  Painter p(img);
  roundedRect(p, 2, 2, s - 4, s - 4, 24);
  setColor(p, rgb(0x6d3fb8));
  cairo_fill(p);
  roundedRect(p, 6, 6, s - 12, s - 12, 20);
  setColor(p, palette::kLavender);
  cairo_fill(p);
  return img;
}

// Rating header, nine-slice (26, 15, 4, 4): a violet deep enough that every title colour reads on it, the
// red of a low rating too (3 : 1).
Image rateHeader() {
  const int w = 2 * 26 + 4, h = 2 * 15 + 4;
  Image img(w, h);
  Painter p(img);
  roundedRect(p, 1, 1, w - 2, h - 2, 14);
  setColor(p, rgb(0x24104f));
  cairo_fill(p);
  roundedRect(p, 4, 4, w - 8, h - 8, 11);
  setColor(p, rgb(0x3b1a7c));
  cairo_fill(p);
  return img;
}

Image star(bool full) {
  const int s = 92;
  Image img(s, s);
  Painter p(img);
  const double c = s / 2.0;
  roundStarPath(p, c, c + 3, 43, 20, 5, 5);
  setColor(p, full ? palette::kGoldEdge : rgb(0x8a7aa8));
  cairo_fill(p);
  roundStarPath(p, c, c + 3, 37, 17, 5, 4);
  if (full)
    setLinear(p, 0, 10, 0, s - 8, {{0, rgb(0xfffbd0)}, {0.45, rgb(0xffd23a)}, {1, rgb(0xf38d0c)}});
  else
    setLinear(p, 0, 10, 0, s - 8, {{0, rgb(0xe8e0f6)}, {1, rgb(0xc9bde0)}});
  cairo_fill(p);
  if (full) {
    ellipse(p, c - 6, c - 8, 12, 7);
    setColor(p, rgb(0xffffff, 0.55));
    cairo_fill(p);
  }
  return img;
}

Image checkBox() {
  const int s = 52;
  Image img(s, s);
  Painter p(img);
  roundedRect(p, 3, 3, s - 6, s - 6, 10);
  setColor(p, rgb(0xffffff));
  cairo_fill_preserve(p);
  setColor(p, rgb(0xab60bc));
  cairo_set_line_width(p, 4);
  cairo_stroke(p);
  return img;
}

Image tick() {
  Image img = checkBox();
  Painter p(img);
  paintIcon(p, Icon::Confirm, 28, 24, 46, {palette::kGreen, rgb(0x0c5a24), 0.06, 0.2});
  return img;
}

// 640 wide: the ribbons at 0.3 and 0.7 of it leave 256 between them, room for the 224-wide caption.
Image recordBackdrop() {
  const int w = 640, h = 240;
  Image img(w, h);
  Painter p(img);
  paintStretchedRadial(p, w, h, {{0, rgb(0xfff2b0, 0.9)}, {0.4, rgb(0xffb340, 0.5)}, {1, rgb(0xff7a20, 0)}});
  // Sun rays.
  for (int i = 0; i < 16; ++i) {
    const double a = i * M_PI / 8;
    cairo_new_path(p);
    cairo_move_to(p, w / 2.0, h / 2.0);
    cairo_arc(p, w / 2.0, h / 2.0, w * 0.45, a - 0.08, a + 0.08);
    cairo_close_path(p);
    setRadial(p, w / 2.0, h / 2.0, 20, w * 0.45, {{0, rgb(0xffffff, 0.35)}, {1, rgb(0xffffff, 0)}});
    cairo_fill(p);
  }
  // The caption's band spans the pop-up's middle; the ribbons, anchored at 0.3 and 0.7 of its width, cover its ends.
  const double bx = w * 0.3 - 40, bw = w * 0.4 + 80;
  roundedRect(p, bx, 80, bw, 80, 16);
  setColor(p, rgb(0x7a1d06));
  cairo_fill(p);
  roundedRect(p, bx + 4, 83, bw - 8, 74, 13);
  setLinear(p, 0, 83, 0, 157, {{0, rgb(0xff6a4a)}, {1, rgb(0xc8202a)}});
  cairo_fill(p);
  goldRing(p, bx, 80, bw, 80, 16, 5);
  return img;
}

// Ribbon tail, anchored at its middle left (it hangs off the pop-up's right side; the left one is mirrored).
Image ribbonTail() {
  const int w = 160, h = 84;
  Image img(w, h);
  Painter p(img);
  // The first pixels (the anchor end) are a dark fold, so the caption between the two ribbons stays readable.
  cairo_new_path(p);
  cairo_move_to(p, 14, 22);
  cairo_line_to(p, 30, 30);
  cairo_line_to(p, 30, 70);
  cairo_line_to(p, 14, 62);
  cairo_close_path(p);
  setColor(p, rgb(0x4a0a06));
  cairo_fill(p);
  cairo_new_path(p);
  cairo_move_to(p, 28, 18);
  cairo_line_to(p, 154, 10);
  cairo_line_to(p, 130, 42);
  cairo_line_to(p, 154, 74);
  cairo_line_to(p, 28, 66);
  cairo_close_path(p);
  setColor(p, rgb(0x6a1408));
  cairo_set_line_width(p, 4);
  cairo_stroke_preserve(p);
  setLinear(p, 0, 10, 0, 74, {{0, rgb(0xff5c48)}, {1, rgb(0xa8121e)}});
  cairo_fill(p);
  cairo_move_to(p, 32, 24);
  cairo_line_to(p, 140, 17);
  setColor(p, rgb(0xffffff, 0.35));
  cairo_set_line_width(p, 3);
  cairo_stroke(p);
  return img;
}

Image closeButton(int size) { return iconOnButton(roundButton(size, palette::kRed), Icon::Close, size * 0.46, size * 0.47); }

}  // namespace

void addCommonFrames(Sheet& sheet) {
  sheet.add("common_btn_bg.png", roundButton(112, palette::kBlue));
  // Face corners stay inside the shine's 378 x 78 stencil, so the sweep never shows past the button.
  sheet.add("common_btn_play.png", glossyButton(412, 104, palette::kGreen, 26));
  sheet.add("common_btn_purple.png", glossyButton(210, 92, palette::kPurple));
  sheet.add("common_btn_red.png", glossyButton(210, 92, palette::kRed));
  sheet.add("common_btn_cancel.png", iconImage(Icon::Cancel, 62));
  sheet.add("common_btn_confirm.png", iconImage(Icon::Confirm, 62));
  PanelLook exitLook;
  sheet.add("common_exit_bg.png", panelImage(580, 400, exitLook));
  sheet.add("common_glow.png", shine());
  sheet.add("common_loading_circle.png", spinner());
}

void addResultFrames(Sheet& sheet) {
  sheet.add("rate_bg_bottom.png", rateBody());
  sheet.add("rate_bg_top.png", rateHeader());
  sheet.add("rate_btn_close.png", closeButton(72));
  sheet.add("rate_btn_short.png", glossyButton(270, 92, palette::kDeepOrange));
  sheet.add("rate_check_box.png", checkBox());
  sheet.add("rate_checked.png", tick());
  sheet.add("rate_star.png", star(true));
  sheet.add("rate_star_bg.png", star(false));
  sheet.add("result_record_bg.png", recordBackdrop());
  sheet.add("result_record_mask.png", veil());
  sheet.add("result_record_swing.png", ribbonTail());
}

void addRewardFrames(Sheet& sheet) {
  PanelLook look;
  look.radius = 44;
  sheet.add("video_bg.png", panelImage(680, 480, look));
  // Nine-slice (33, 33, 2, 2): the inner well of the offer panel.
  {
    const int s = 2 * 33 + 2;
    Image img(s, s);
    Painter p(img);
    roundedRect(p, 1, 1, s - 2, s - 2, 28);
    setLinear(p, 0, 0, 0, s, {{0, rgb(0x050a2c, 0.85)}, {0.4, rgb(0x081240, 0.85)}, {0.6, rgb(0x081240, 0.85)}, {1, rgb(0x0c1850, 0.85)}});
    cairo_fill_preserve(p);
    setColor(p, rgb(0x4a64d0, 0.7));
    cairo_set_line_width(p, 2);
    cairo_stroke(p);
    sheet.add("video_bg_scale9.png", std::move(img));
  }
  sheet.add("video_btn_close.png", closeButton(80));
  Image watch = glossyButton(300, 104, palette::kGreen);
  {
    Painter p(watch);
    paintIcon(p, Icon::Video, 150, 45, 66);
  }
  sheet.add("reward_btn.png", std::move(watch));
}

}  // namespace assetgen
