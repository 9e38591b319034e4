// Styled text images (rounded bold face, gradient fill, outline, soft shadow, gloss) drawn with Pango.
#pragma once

#include "art/Draw.h"

#include <string>
#include <vector>

namespace assetgen {

struct TextStyle {
  std::string family;          // empty: the display face
  bool bold = true;
  double size = 48;            // pixel size of the em
  std::vector<Stop> fill = {{0, rgb(0xffffff)}, {1, rgb(0xdfe8ff)}};  // top to bottom of the ink
  Color outline = rgb(0x1b1f5e);
  double outlineWidth = 5;     // beyond the (emboldened) glyph edge
  Color rim = {0, 0, 0, 0};    // optional light ring between outline and fill
  double rimWidth = 0;
  double embolden = 1.5;       // grows the glyphs with a stroke of the fill, for a chunkier face
  Color shadow = rgb(0x050a24, 0.55);
  double shadowDy = 4;
  int shadowBlur = 4;
  double gloss = 0.35;         // strength of the white sheen over the upper half
  double letterSpacing = 0;    // pixels
  int wrapWidth = 0;           // >0: wrap and centre lines within this width
};

struct TextImage {
  Image image;
  double originX = 0;      // where the layout's logical top-left lands in the image
  double originY = 0;
  double logicalWidth = 0;
  double logicalHeight = 0;
  double baseline = 0;     // from the logical top
  double inkX = 0;         // the glyphs' ink (before outline and shadow) from the logical top-left
  double inkY = 0;
  double inkWidth = 0;
  double inkHeight = 0;
};

TextImage renderText(const std::string& text, const TextStyle& style);
// Convenience: the image only, scaled down uniformly if it exceeds maxW x maxH (0 = no limit).
Image textImage(const std::string& text, const TextStyle& style, int maxW = 0, int maxH = 0);

// Ready-made looks shared by the text images, so all captions read as one family.
TextStyle goldTitleStyle(double size);
TextStyle whiteCaptionStyle(double size);
TextStyle praiseStyle(double size, Color top, Color bottom, Color outline);

}  // namespace assetgen
