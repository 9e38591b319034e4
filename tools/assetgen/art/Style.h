// The look shared by all screens: the palette and ready-made pieces (gold rims, panels, glossy buttons, night sky).
#pragma once

#include "art/Draw.h"

namespace assetgen {

namespace palette {
inline const Color kNightTop = rgb(0x101d5c);
inline const Color kNightMid = rgb(0x0b1747);
inline const Color kNightBottom = rgb(0x060c2b);
inline const Color kNightGlow = rgb(0x6a3fd0);
inline const Color kPanel = rgb(0x15215e);
inline const Color kPanelDeep = rgb(0x0a1238);
inline const Color kGoldLight = rgb(0xfff3b8);
inline const Color kGold = rgb(0xf7c548);
inline const Color kGoldDeep = rgb(0xc27a17);
inline const Color kGoldEdge = rgb(0x6b3a08);
inline const Color kInk = rgb(0x141a4d);  // icon and text outlines
inline const Color kGreen = rgb(0x37c95c);
inline const Color kBlue = rgb(0x3a86ff);
inline const Color kPurple = rgb(0x9a55f0);
inline const Color kRed = rgb(0xf0434f);
inline const Color kOrange = rgb(0xff9a1f);
// Deep enough under its gloss for a white caption to read (3 : 1).
inline const Color kDeepOrange = rgb(0xc85a08);
inline const Color kCream = rgb(0xfff8ec);
inline const Color kLavender = rgb(0xf1e8ff);
}  // namespace palette

// Vertical gold gradient for rims, frames and ornaments.
void setGold(cairo_t* cr, double top, double bottom);
// A rounded ring (outer rect minus the rect inset by `thickness`) in gold with a dark edge and a light inner line.
void goldRing(cairo_t* cr, double x, double y, double w, double h, double r, double thickness);

struct PanelLook {
  Color top = palette::kPanel;
  Color bottom = palette::kPanelDeep;
  double fillAlpha = 0.92;
  double radius = 36;
  double rim = 8;       // gold ring thickness (0: none)
  double shadow = 10;   // drop-shadow blur margin kept inside the image
};
// A panel that fills the image, leaving room for its shadow.
Image panelImage(int w, int h, const PanelLook& look);

// Glossy candy button with a darker lip below; `radius` < 0 means fully rounded ends.
Image glossyButton(int w, int h, Color base, double radius = -1);
// Same look as a disc.
Image roundButton(int diameter, Color base);
// Paints the glossy body into an existing context (used by composite art).
void paintGlossy(cairo_t* cr, double x, double y, double w, double h, double r, Color base, double lip);

// Night-sky backdrop: deep blue gradient, soft violet glows, faint stars; `seed` varies the stars.
void paintNightSky(cairo_t* cr, int w, int h, uint32_t seed);

}  // namespace assetgen
