// Home screen frames (main sheet): the four logo glows and the small buttons' icons.
#include "art/Families.h"
#include "art/Icons.h"
#include "art/Style.h"

#include <utility>

namespace assetgen {
namespace {

// A small white rounded square, tinted and stretched by the chart that draws it.
Image whiteTile(double radius) {
  Image tile(8, 8);
  {
    Painter p(tile);  // done painting before the image is handed on
    roundedRect(p, 0, 0, 8, 8, radius);
    setColor(p, rgb(0xffffff));
    cairo_fill(p);
  }
  return tile;
}

// A soft warm light, elongated along one axis; the logo's edges sit in its brightest part.
Image logoGlow(int w, int h) {
  Image img(w, h);
  Painter p(img);
  paintStretchedRadial(p, w, h, {{0, rgb(0xfff4c0, 0.85)}, {0.35, rgb(0xffc95a, 0.45)}, {0.7, rgb(0xff9a3a, 0.12)}, {1, rgb(0xff9a3a, 0)}});
  return img;
}

// The chart's plate (nine-slice, dark glass with a gold rim), its bars and line pieces (white, tinted by the game).
void addStatsFrames(Sheet& sheet) {
  Image plate(28, 28);
  {
    Painter p(plate);
    roundedRect(p, 2, 2, 24, 24, 9);
    setColor(p, rgb(0x0b1640, 0.85));
    cairo_fill_preserve(p);
    setColor(p, rgb(0xd9a93a));
    cairo_set_line_width(p, 2.5);
    cairo_stroke(p);
  }
  sheet.add("stats_chart_bg.png", std::move(plate));
  sheet.add("stats_bar.png", whiteTile(2.5));
  sheet.add("stats_line.png", whiteTile(2));
  // The tabs not shown now: the shown one's size, another colour, so neither looks disabled.
  sheet.add("stats_tab.png", glossyButton(270, 92, palette::kPurple));
}

}  // namespace

void addHomeFrames(Sheet& sheet) {
  sheet.add("logo_glow_left.png", logoGlow(120, 330));
  sheet.add("logo_glow_right.png", logoGlow(120, 330));
  sheet.add("logo_glow_top.png", logoGlow(500, 110));
  sheet.add("logo_glow_bottom.png", logoGlow(500, 110));
  sheet.add("main_btn_rank.png", iconImage(Icon::Rank, 66));
  sheet.add("main_btn_rate.png", iconImage(Icon::Rate, 66, {rgb(0xffe27a), palette::kInk, 0.075, 0.5}));
  sheet.add("main_btn_sound_on.png", iconImage(Icon::SoundOn, 66));
  sheet.add("main_btn_sound_off.png", iconImage(Icon::SoundOff, 66));
  sheet.add("main_btn_settings.png", iconImage(Icon::Settings, 66));
  sheet.add("main_btn_more.png", iconImage(Icon::More, 66, {rgb(0xffe27a), palette::kInk, 0.075, 0.5}));
  sheet.add("game_btn_undo.png", iconImage(Icon::Undo, 56));
  sheet.add("game_btn_hint.png", iconImage(Icon::Hint, 56));
  addStatsFrames(sheet);
}

}  // namespace assetgen
