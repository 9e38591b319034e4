// Pictograms for buttons: white glyphs with a dark outline and a soft drop, drawn from unit-box paths.
#pragma once

#include "art/Draw.h"
#include "art/Style.h"

namespace assetgen {

enum class Icon { Home, Replay, Pause, SoundOn, SoundOff, ShakeOn, ShakeOff, Rank, Rate, Cancel, Confirm, Close, Play, Video, Rotate, More, Undo, Hint, Settings };

struct IconLook {
  Color fill = rgb(0xffffff);
  Color outline = palette::kInk;
  double outlineWidth = 0.075;  // outline width in units of the icon size
  double shadow = 0.5;      // drop opacity
};

// Paints the icon centred at (cx, cy) inside a size x size box.
void paintIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, const IconLook& look = {});
// The icon alone on a transparent square image of `size` pixels (the glyph fills about 80 % of it).
Image iconImage(Icon icon, int size, const IconLook& look = {});

}  // namespace assetgen
