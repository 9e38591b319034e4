// Each icon is a list of parts in a unit box centred on the origin (y down); parts are filled or stroked.
#include "art/Icons.h"

#include <cmath>
#include <functional>
#include <vector>

namespace assetgen {
namespace {

// Turns an icon name into a glyph drawn with cairo. partsOf looks up the part list, and paintIcon
// scales the context so that one unit equals the icon size, then runs paintParts over the same
// list for the shadow, the outline and the glyph itself. Paths only describe geometry; colour
// comes from whatever source paintIcon has set, and the passes must run in that order because each
// covers part of the one before. iconImage wraps this for an icon on its own image.
struct Part {
  bool stroke;           // stroked centre line, else filled area
  double width;          // stroke width (units)
  bool evenOdd;          // filled with holes
  std::function<void(cairo_t*)> path;
};

// Appends one closed polygon to the current path without clearing it, so a part can combine
// several shapes.
void poly(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
  bool first = true;
  cairo_new_sub_path(cr);
  for (auto [x, y] : points) {
    if (first) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    first = false;
  }
  cairo_close_path(cr);
}

void speaker(cairo_t* cr) {
  poly(cr, {{-0.42, -0.12}, {-0.24, -0.12}, {-0.02, -0.33}, {-0.02, 0.33}, {-0.24, 0.12}, {-0.42, 0.12}});
}

// Needs the even-odd rule: the screen and the button lie inside the body and become holes. The
// default outline of 0.075 is wider than the button's radius of 0.035, so that hole closes into a
// dark dot, while the screen keeps a clear middle.
void phone(cairo_t* cr) {
  roundedRect(cr, -0.17, -0.34, 0.34, 0.68, 0.07);
  roundedRect(cr, -0.11, -0.25, 0.22, 0.43, 0.02);
  circle(cr, 0, 0.26, 0.035);
}

// The new sub-path matters because cairo_arc otherwise draws a line from the current point to the
// arc's start, which would join the two arcs of Rotate.
void arrowArc(cairo_t* cr, double r, double from, double to) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, r, from, to);
}

void arrowHead(cairo_t* cr, double r, double angle, double size, bool clockwise) {
  // A triangle whose tip points along the arc's direction at `angle`.
  const double px = r * std::cos(angle), py = r * std::sin(angle);
  // With y down, growing angles turn clockwise on screen, so (-sin, cos) is the clockwise tangent
  // and its negative the other way. Replay's head at -40 degrees, not clockwise, gets about
  // (-0.64, -0.77): up and left, away from the arc that starts there. The tip lies one size ahead
  // of the arc's end and the base 0.15 size behind it, so head and stroke overlap.
  const double tx = clockwise ? -std::sin(angle) : std::sin(angle), ty = clockwise ? std::cos(angle) : -std::cos(angle);
  const double nx = std::cos(angle), ny = std::sin(angle);
  poly(cr, {{px + tx * size, py + ty * size}, {px + nx * size * 0.85 - tx * size * 0.15, py + ny * size * 0.85 - ty * size * 0.15},
            {px - nx * size * 0.85 - tx * size * 0.15, py - ny * size * 0.85 - ty * size * 0.15}});
}

constexpr double D = M_PI / 180;

// Icons of the game's own controls.
std::vector<Part> controlParts(Icon icon) {
  switch (icon) {
    case Icon::Home:
      return {{false, 0, true, [](cairo_t* cr) {
                 poly(cr, {{-0.45, 0.0}, {0, -0.4}, {0.19, -0.23}, {0.19, -0.36}, {0.3, -0.36}, {0.3, -0.13}, {0.45, 0.0},
                           {0.32, 0.0}, {0.32, 0.38}, {-0.32, 0.38}, {-0.32, 0.0}});
                 roundedRect(cr, -0.1, 0.12, 0.2, 0.26, 0.04);
               }}};
    case Icon::Replay:
      // The arc leaves an 85-degree gap at the top, from 235 to 320 degrees, and the arrowhead at
      // its start points into that gap.
      return {{true, 0.13, false, [](cairo_t* cr) { arrowArc(cr, 0.29, -40 * D, 235 * D); }},
              {false, 0, false, [](cairo_t* cr) { arrowHead(cr, 0.29, -40 * D, 0.2, false); }}};
    case Icon::Pause:
      return {{false, 0, false, [](cairo_t* cr) {
                 roundedRect(cr, -0.27, -0.33, 0.19, 0.66, 0.06);
                 roundedRect(cr, 0.08, -0.33, 0.19, 0.66, 0.06);
               }}};
    case Icon::SoundOn:
      return {{false, 0, false, speaker},
              {true, 0.09, false, [](cairo_t* cr) {
                 cairo_new_sub_path(cr);
                 cairo_arc(cr, -0.02, 0, 0.2, -45 * D, 45 * D);
                 cairo_new_sub_path(cr);
                 cairo_arc(cr, -0.02, 0, 0.37, -48 * D, 48 * D);
               }}};
    case Icon::SoundOff:
      return {{false, 0, false, speaker}, {true, 0.1, false, [](cairo_t* cr) {
                 cairo_move_to(cr, 0.12, -0.15); cairo_line_to(cr, 0.4, 0.15);
                 cairo_move_to(cr, 0.4, -0.15); cairo_line_to(cr, 0.12, 0.15);
               }}};
    case Icon::ShakeOn:
      return {{false, 0, true, phone}, {true, 0.075, false, [](cairo_t* cr) {
                 for (double side : {-1.0, 1.0}) {
                   cairo_move_to(cr, side * 0.27, -0.2);
                   cairo_line_to(cr, side * 0.35, -0.1);
                   cairo_line_to(cr, side * 0.27, 0.0);
                   cairo_line_to(cr, side * 0.35, 0.1);
                   cairo_line_to(cr, side * 0.27, 0.2);
                 }
               }}};
    case Icon::ShakeOff:
      return {{false, 0, true, phone}, {true, 0.1, false, [](cairo_t* cr) {
                 cairo_move_to(cr, -0.36, -0.36); cairo_line_to(cr, 0.36, 0.36);
               }}};
    default:
      // An empty list tells partsOf to try dialogParts; an icon found in neither paints nothing.
      return {};
  }
}

// Icons of the menus and dialogs.
std::vector<Part> dialogParts(Icon icon) {
  switch (icon) {
    case Icon::Rank:
      return {{false, 0, false, [](cairo_t* cr) {
                 // The three bars share a bottom edge at 0.36 (-0.02 + 0.38, -0.3 + 0.66, 0.1 +
                 // 0.26), so change a top and its height together.
                 roundedRect(cr, -0.42, -0.02, 0.26, 0.38, 0.05);
                 roundedRect(cr, -0.13, -0.3, 0.26, 0.66, 0.05);
                 roundedRect(cr, 0.16, 0.1, 0.26, 0.26, 0.05);
                 starPath(cr, 0, -0.15, 0.09, 0.04, 5);
               }}};
    case Icon::Rate:
      return {{false, 0, false, [](cairo_t* cr) { roundStarPath(cr, 0, 0.03, 0.45, 0.2, 5, 0.06); }}};
    case Icon::More:  // four blocks, one of them a star: practice, the day's puzzle, statistics
      return {{false, 0, false, [](cairo_t* cr) {
                 roundedRect(cr, -0.4, -0.4, 0.36, 0.36, 0.07);
                 roundedRect(cr, 0.04, 0.04, 0.36, 0.36, 0.07);
                 roundedRect(cr, -0.4, 0.04, 0.36, 0.36, 0.07);
                 starPath(cr, 0.22, -0.22, 0.22, 0.1, 5);
               }}};
    case Icon::Settings:  // a cog: eight teeth round a ring with a hole
      return {{false, 0, true, [](cairo_t* cr) {
                 const int teeth = 8;
                 cairo_new_sub_path(cr);
                 for (int i = 0; i < teeth * 4; ++i) {
                   // Four points per tooth, 11.25 degrees apart. The half-step offset puts points
                   // 0 and 1 at -5.625 and +5.625 degrees, which centres the first tooth on angle
                   // 0; points 2 and 3 form the valley after it.
                   const double angle = (i - 0.5) * M_PI / (teeth * 2);
                   const double r = (i % 4 == 0 || i % 4 == 1) ? 0.42 : 0.31;
                   if (i == 0) cairo_move_to(cr, r * std::cos(angle), r * std::sin(angle));
                   else cairo_line_to(cr, r * std::cos(angle), r * std::sin(angle));
                 }
                 cairo_close_path(cr);
                 circle(cr, 0, 0, 0.14);
               }}};
    case Icon::Undo:
      return {{true, 0.13, false, [](cairo_t* cr) {
                 cairo_new_sub_path(cr);
                 // The negative arc runs from the right over the top to (-0.25, 0.06), just inside
                 // the arrowhead's base. Plain cairo_arc would raise the end angle to 180 and
                 // sweep through the bottom instead.
                 cairo_arc_negative(cr, 0.02, 0.06, 0.27, 0 * D, -180 * D);
               }},
              {false, 0, false, [](cairo_t* cr) { poly(cr, {{-0.42, 0.02}, {-0.08, 0.02}, {-0.25, 0.3}}); }}};
    case Icon::Hint:
      return {{true, 0.12, false, [](cairo_t* cr) {
                 cairo_new_sub_path(cr);
                 cairo_arc(cr, -0.06, -0.06, 0.24, 0, 2 * M_PI);
                 // The handle starts about 0.25 from the lens centre, within the ring's stroke, so
                 // the two join without a gap.
                 cairo_move_to(cr, 0.12, 0.12);
                 cairo_line_to(cr, 0.36, 0.36);
               }}};
    case Icon::Cancel:
    case Icon::Close:
      return {{true, 0.17, false, [](cairo_t* cr) {
                 cairo_move_to(cr, -0.26, -0.26); cairo_line_to(cr, 0.26, 0.26);
                 cairo_move_to(cr, 0.26, -0.26); cairo_line_to(cr, -0.26, 0.26);
               }}};
    case Icon::Confirm:
      return {{true, 0.17, false, [](cairo_t* cr) {
                 cairo_move_to(cr, -0.32, 0.02); cairo_line_to(cr, -0.09, 0.25); cairo_line_to(cr, 0.34, -0.22);
               }}};
    case Icon::Play:
      return {{false, 0, false, [](cairo_t* cr) { poly(cr, {{-0.22, -0.34}, {0.36, 0}, {-0.22, 0.34}}); }}};
    case Icon::Video:
      return {{false, 0, true, [](cairo_t* cr) {
                 roundedRect(cr, -0.44, -0.26, 0.6, 0.52, 0.1);
                 // This triangle is a hole in the camera body under the even-odd rule; the lens
                 // stays solid because it starts at 0.2, clear of the body's edge at 0.16.
                 poly(cr, {{-0.21, -0.13}, {0.0, 0}, {-0.21, 0.13}});
                 poly(cr, {{0.2, -0.07}, {0.44, -0.24}, {0.44, 0.24}, {0.2, 0.07}});
               }}};
    case Icon::Rotate:
      return {{true, 0.11, false, [](cairo_t* cr) {
                 // Each arc spans 130 degrees, leaving 50-degree gaps that give the heads at 330
                 // and 150 degrees room to point onward.
                 arrowArc(cr, 0.3, 200 * D, 330 * D);
                 arrowArc(cr, 0.3, 20 * D, 150 * D);
               }},
              {false, 0, false, [](cairo_t* cr) {
                 arrowHead(cr, 0.3, 330 * D, 0.17, true);
                 arrowHead(cr, 0.3, 150 * D, 0.17, true);
               }}};
    default:
      return {};
  }
}

std::vector<Part> partsOf(Icon icon) {
  std::vector<Part> parts = controlParts(icon);
  return parts.empty() ? dialogParts(icon) : parts;
}

// Draws every part with the current source, widened by `grow` units on each side; 0 gives the
// plain glyph.
void paintParts(cairo_t* cr, const std::vector<Part>& parts, double grow) {
  for (const Part& part : parts) {
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, part.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    part.path(cr);
    if (part.stroke) {
      // Grows both sides of the line: Replay's 0.13 arc becomes 0.28 wide with a grow of 0.075.
      cairo_set_line_width(cr, part.width + 2 * grow);
      cairo_stroke(cr);
    } else if (grow > 0) {
      // The path must survive the fill, since the stroke along its edge adds the growth. Half of
      // that stroke falls outside the shape, hence twice `grow`; it also narrows holes by `grow`.
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 2 * grow);
      cairo_stroke(cr);
    } else {
      cairo_fill(cr);
    }
  }
}

}  // namespace

void paintIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, const IconLook& look) {
  const std::vector<Part> parts = partsOf(icon);
  cairo_save(cr);
  // Round caps carry the wider outline past the ends of open lines; with butt caps it would stop
  // flush with the glyph there. Round joins keep sharp corners from growing long spikes.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, size, size);
  if (look.shadow > 0) {
    cairo_save(cr);
    // The offset is in icon units, so the drop scales with the icon. It uses the outline's growth
    // to match the full silhouette.
    cairo_translate(cr, 0, 0.05);
    setColor(cr, rgb(0x000000, look.shadow * 0.6));
    paintParts(cr, parts, look.outlineWidth);
    cairo_restore(cr);
  }
  setColor(cr, look.outline);
  // All outlines go down before any glyph part, so where parts meet, as an arc and its arrowhead
  // do, no dark seam is left between them.
  paintParts(cr, parts, look.outlineWidth);
  setLinear(cr, 0, -0.45, 0, 0.45, {{0, look.fill}, {1, darken(look.fill, 0.1)}});
  paintParts(cr, parts, 0);
  cairo_restore(cr);
}

// The 0.82 leaves a margin for outline and shadow: at 64 pixels a unit is about 52.5 pixels, so
// Home's side corners at 0.45 plus the 0.075 outline reach about 27.6 of the 32 pixels available.
Image iconImage(Icon icon, int size, const IconLook& look) {
  Image out(size, size);
  Painter p(out);
  paintIcon(p, icon, size / 2.0, size / 2.0, size * 0.82, look);
  return out;
}

}  // namespace assetgen
