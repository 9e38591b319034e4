// Home screen frames (main sheet): the four logo glows and the small buttons' icons.
#include "art/Families.h"
#include "art/Icons.h"
#include "art/Style.h"

namespace assetgen {
namespace {

// A soft warm light, elongated along one axis; the logo's edges sit in its brightest part.
Image logoGlow(int w, int h) {
  Image img(w, h);
  Painter p(img);
  paintStretchedRadial(p, w, h, {{0, rgb(0xfff4c0, 0.85)}, {0.35, rgb(0xffc95a, 0.45)}, {0.7, rgb(0xff9a3a, 0.12)}, {1, rgb(0xff9a3a, 0)}});
  return img;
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
}

}  // namespace assetgen
