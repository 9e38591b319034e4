// Text is laid out once, turned into a path, then painted in layers: shadow, outline, rim, fill, gloss.
#include "art/Text.h"

#include "art/Fonts.h"
#include "core/Log.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// Builds the layout that is used for both measuring and drawing. The caller owns the result and
// must release it with g_object_unref().
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& style) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  // Without hinting, glyph shapes and advances are not snapped to the pixel grid, so text keeps
  // its proportions when textImage() renders it again at a smaller size.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  cairo_font_options_destroy(options);
  // The layout must be told that its context's options changed after it was created.
  pango_layout_context_changed(layout);

  PangoFontDescription* font = pango_font_description_new();
  const std::string family = style.family.empty() ? displayFamily() : style.family;
  pango_font_description_set_family(font, family.c_str());
  pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // An absolute size is in pixels rather than points, so the result does not depend on a screen
  // resolution.
  pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  if (style.letterSpacing != 0) {
    PangoAttrList* attrs = pango_attr_list_new();
    // The list takes over the attribute, and the layout keeps its own reference to the list, so
    // only the list is released here.
    pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(style.letterSpacing * PANGO_SCALE)));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  // Without a wrap width, lines break only where the text itself has line breaks.
  if (style.wrapWidth > 0) {
    pango_layout_set_width(layout, style.wrapWidth * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  }
  pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  // Sets plain text, not markup, so characters such as & and < appear as they are.
  pango_layout_set_text(layout, text.c_str(), -1);
  return layout;
}

// Paints with the source the caller has set. A stroke is centred on the outline, so a width of 2 *
// d grows the glyphs by d on each side. The path is cleared at the end because a fill without a
// stroke would leave it behind.
void strokeAndFill(cairo_t* cr, cairo_path_t* path, double strokeWidth) {
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_fill_preserve(cr);
  if (strokeWidth > 0) {
    cairo_set_line_width(cr, strokeWidth);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
}

// Shadow, outline, rim, fill and gloss, painted from one glyph path whose ink spans [top, bottom].
void paintTextLayers(cairo_t* cr, Image& target, cairo_path_t* path, const TextStyle& style, const TextImage& placed,
                     const PangoRectangle& ink) {
  // The furthest any layer extends past the glyphs. Layers go from widest to narrowest, so each
  // leaves a band of the previous one visible. goldTitleStyle(100) has 11 + 3.5 + 2.5 = 17, hence
  // strokes 34, 12 and 7 wide for outline, rim and fill.
  const double reach = style.outlineWidth + style.embolden + style.rimWidth;
  if (style.shadow.a > 0) {
    Image shadow(target.width(), target.height());
    {
      Painter s(shadow);
      cairo_translate(s, placed.originX, placed.originY + style.shadowDy);
      setColor(s, style.shadow);
      strokeAndFill(s, path, 2 * reach);
    }
    blur(shadow, style.shadowBlur);
    // Drawn before the translation below, because the shadow image already has the text in its
    // final place.
    drawImage(cr, shadow, 0, 0);
  }
  cairo_translate(cr, placed.originX, placed.originY);
  const double top = ink.y, bottom = ink.y + ink.height;
  if (style.outlineWidth > 0) {
    setLinear(cr, 0, top, 0, bottom, {{0, lighten(style.outline, 0.15)}, {1, darken(style.outline, 0.2)}});
    strokeAndFill(cr, path, 2 * reach);
  }
  if (style.rimWidth > 0) {
    setColor(cr, style.rim);
    strokeAndFill(cr, path, 2 * (style.embolden + style.rimWidth));
  }
  setLinear(cr, 0, top, 0, bottom, style.fill);
  strokeAndFill(cr, path, 2 * style.embolden);
  if (style.gloss > 0) {
    cairo_save(cr);
    cairo_append_path(cr, path);
    // Clips to the bare glyph shapes, so the gloss stays off the emboldened edge, rim and outline.
    cairo_clip(cr);
    setLinear(cr, 0, top, 0, top + ink.height * 0.55,
              {{0, rgb(0xffffff, style.gloss)}, {0.7, rgb(0xffffff, style.gloss * 0.25)}, {1, rgb(0xffffff, 0)}});
    // The rectangle ends at 55 % of the ink height, exactly where the gradient reaches zero, so no
    // edge shows.
    cairo_rectangle(cr, ink.x - reach, top - reach, ink.width + 2 * reach, ink.height * 0.55 + reach);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

}  // namespace

TextImage renderText(const std::string& text, const TextStyle& style) {
  // The image size is unknown until the text is measured, so a one-pixel image supplies the
  // context for the layout.
  Image scratch(1, 1);
  Painter measure(scratch);
  PangoLayout* layout = makeLayout(measure, text, style);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  // A glyph no installed font has would be drawn as a box: say which text lost it.
  if (const int missing = pango_layout_get_unknown_glyphs_count(layout); missing > 0)
    logLine("text '%s': %d glyphs are in no installed font", text.c_str(), missing);
  const double reach = style.outlineWidth + style.embolden + style.rimWidth;
  // Room on each side for the strokes and the blurred shadow. goldTitleStyle(100) has reach 17 and
  // blur 9: 17 + 13.5 + 2 rounds up to 33.
  const double margin = std::ceil(reach + style.shadowBlur * 1.5 + 2);
  TextImage out;
  out.image = Image(static_cast<int>(std::ceil(ink.width + 2 * margin)),
                    static_cast<int>(std::ceil(ink.height + 2 * margin + std::fabs(style.shadowDy))));
  // Moves the ink's left edge onto the margin: with ink.x = 3 and margin 33 the origin is 30, and
  // the ink starts at 30 + 3 = 33.
  out.originX = margin - ink.x;
  out.originY = margin - ink.y;
  out.logicalWidth = logical.width;
  out.logicalHeight = logical.height;
  out.baseline = pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
  out.inkX = ink.x;
  out.inkY = ink.y;
  out.inkWidth = ink.width;
  out.inkHeight = ink.height;

  Painter p(out.image);
  cairo_translate(p, out.originX, out.originY);
  pango_cairo_layout_path(p, layout);
  // The copy holds coordinates relative to the layout's origin, so each layer can place it with
  // its own translation.
  cairo_path_t* path = cairo_copy_path(p);
  cairo_new_path(p);
  // paintTextLayers() expects an untranslated context; keeping the translation would shift the
  // text twice.
  cairo_identity_matrix(p);
  paintTextLayers(p, out.image, path, style, out, ink);
  cairo_path_destroy(path);
  g_object_unref(layout);
  return out;
}

// Shrinks text to fit but never enlarges it. A limit of 0 or less means that direction is
// unlimited.
Image textImage(const std::string& text, const TextStyle& style, int maxW, int maxH) {
  TextImage rendered = renderText(text, style);
  // The margins for outline and shadow do not shrink with the text, so a smaller render can still be a few
  // pixels too big: shrink again by what is left over until it fits.
  double scale = 1.0;
  // After eight smaller renders the last one is returned, whatever its size.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const double sx = maxW > 0 ? static_cast<double>(maxW) / rendered.image.width() : 1.0;
    const double sy = maxH > 0 ? static_cast<double>(maxH) / rendered.image.height() : 1.0;
    const double s = std::min({1.0, sx, sy});
    if (s >= 1.0) break;
    // scale always applies to the original style. With a limit of 400, a 500-pixel render gives
    // 0.8; if the next is still 404 wide, scale becomes 0.8 * 0.990 * 0.99, about 0.784. The extra
    // 1 % keeps tiny overshoots from using up the attempts.
    scale *= attempt == 0 ? s : s * 0.99;
    TextStyle smaller = style;
    smaller.size *= scale;
    smaller.outlineWidth *= scale;
    smaller.embolden *= scale;
    smaller.rimWidth *= scale;
    smaller.shadowDy *= scale;
    // wrapWidth and shadowBlur keep their values, so wrapped text may need fewer lines once it is
    // smaller.
    smaller.letterSpacing *= scale;
    rendered = renderText(text, smaller);
  }
  // A member of a local variable is not moved automatically on return, hence the explicit move.
  return std::move(rendered.image);
}

// Widths are fractions of the size, so the look holds at any scale. Callers may adjust the result,
// as logo() does with the letter spacing.
TextStyle goldTitleStyle(double size) {
  TextStyle s;
  s.size = size;
  s.fill = {{0, rgb(0xfff6c4)}, {0.45, rgb(0xffd45a)}, {1, rgb(0xf08a1c)}};
  s.outline = rgb(0x6a2a06);
  s.outlineWidth = size * 0.11;
  s.embolden = size * 0.035;
  s.rim = rgb(0xfff1b0);
  s.rimWidth = size * 0.025;
  s.letterSpacing = size * 0.04;
  s.shadowDy = size * 0.08;
  s.shadowBlur = static_cast<int>(size * 0.08) + 1;
  return s;
}

TextStyle whiteCaptionStyle(double size) {
  TextStyle s;
  s.size = size;
  s.fill = {{0, rgb(0xffffff)}, {1, rgb(0xd6e4ff)}};
  s.outline = rgb(0x1a2a78);
  s.outlineWidth = size * 0.12;
  s.embolden = size * 0.03;
  s.shadowDy = size * 0.07;
  // The added 1 keeps the blur at 1 or more after truncation: size 36 gives 2.88, cut to 2, then
  // 3.
  s.shadowBlur = static_cast<int>(size * 0.08) + 1;
  s.gloss = 0.2;
  return s;
}

TextStyle praiseStyle(double size, Color top, Color bottom, Color outline) {
  TextStyle s;
  s.size = size;
  // Only the top edge is lightened; the caller's top colour appears in full at 45 % of the height
  // and runs into bottom from there.
  s.fill = {{0, lighten(top, 0.55)}, {0.45, top}, {1, bottom}};
  s.outline = outline;
  s.outlineWidth = size * 0.1;
  s.embolden = size * 0.022;
  s.rim = rgb(0xffffff, 0.95);
  s.rimWidth = size * 0.025;
  s.letterSpacing = size * 0.07;
  s.shadowDy = size * 0.09;
  s.shadowBlur = static_cast<int>(size * 0.1) + 1;
  s.gloss = 0.45;
  return s;
}

}  // namespace assetgen
