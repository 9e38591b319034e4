// Engine-like placement for the mock-ups; rotation turns about the anchor, flips mirror within the node's box.
#include "preview/Compositor.h"

#include "art/Draw.h"
#include "art/Fonts.h"
#include "core/AssetReader.h"
#include "core/Output.h"

#include <pango/pangocairo.h>

#include <cmath>

namespace fs = std::filesystem;

namespace assetgen {

// Loads images, fonts and strings from a written asset tree and draws them through cairo.
// AssetLibrary crops the sheet frames at construction and caches loose files and fonts on first
// use; a failed lookup adds a line to the caller's error list, which must outlive the library.
// Compositor turns bottom-left canvas boxes into cairo's top-left space in begin(), which leaves a
// saved state that the calling draw method restores. Draw methods return the unrotated box, so
// that children can be placed relative to it.
AssetLibrary::AssetLibrary(fs::path root, uint32_t key, std::vector<std::string>& errors)
    : root_(std::move(root)), key_(key), errors_(errors) {
  for (const std::string& name : kSheetNames) {
    std::string error;
    auto sheet = loadSheet(root_, name, key_, &error);
    if (!sheet) continue;  // the contact sheet already reported it
    // emplace() keeps the first image when two sheets hold a frame of the same name, so the order
    // of kSheetNames decides which one wins.
    for (const FrameInfo& f : sheet->frames) frames_.emplace(f.name, cropFrame(*sheet, f));
  }
}

const Image* AssetLibrary::frame(const std::string& name) {
  auto it = frames_.find(name);
  if (it != frames_.end()) return &it->second;
  return nullptr;
}

const Image* AssetLibrary::file(const std::string& path) {
  auto it = files_.find(path);
  if (it != files_.end()) return &it->second;
  // The game's search path: the root, then the language folder (the mock-ups show English).
  Image image = loadImageFile(root_ / path, key_);
  if (image.empty()) image = loadImageFile(root_ / "english" / path, key_);
  if (image.empty()) return nullptr;
  // Map nodes stay put when others are added, so pointers handed out earlier remain valid while
  // the library lives. Failures are not cached and are tried again on the next call.
  return &files_.emplace(path, std::move(image)).first->second;
}

const Image* AssetLibrary::any(const std::string& name) {
  if (const Image* f = frame(name)) return f;
  if (const Image* f = file(name)) return f;
  errors_.push_back("mock-up: no frame or file '" + name + "'");
  return nullptr;
}

const AssetLibrary::Font* AssetLibrary::font(const std::string& path) {
  auto it = fonts_.find(path);
  if (it != fonts_.end()) return it->second.get();
  Bytes bytes;
  auto font = std::make_unique<Font>();
  if (!readFile(root_ / path, bytes) || !parseFnt(std::string(bytes.begin(), bytes.end()), font->fnt)) {
    errors_.push_back("mock-up: font '" + path + "' does not parse");
    return nullptr;
  }
  // The page name is resolved against the .fnt file's own folder. Only the first page is loaded,
  // so glyphs are drawn from that one whatever page they name.
  font->page = loadImageFile((root_ / path).parent_path() / font->fnt.pageFiles[0], key_);
  if (font->page.empty()) {
    errors_.push_back("mock-up: page of font '" + path + "' does not decode");
    return nullptr;
  }
  return fonts_.emplace(path, std::move(font)).first->second.get();
}

std::string AssetLibrary::text(const std::string& key) {
  const auto table = loadPlistFile(root_ / "english" / "strings.plist");
  const PlistValue* value = table ? table->find(key) : nullptr;
  if (value && value->string()) return *value->string();
  errors_.push_back("mock-up: english/strings.plist has no '" + key + "'");
  return key;
}

Compositor::Compositor(AssetLibrary& library, int width, int height)
    : library_(library), canvas_(width, height), cr_(cairo_create(canvas_.surface())), height_(height) {
  setColor(cr_, rgb(0x000000));
  cairo_paint(cr_);
}

Compositor::~Compositor() { cairo_destroy(cr_); }

// The caller must call cairo_restore() once it has drawn. Example: a 100 x 50 box at (10, 20) on a
// 1280-high canvas with a centred anchor puts the pivot at y = 1280 - 45 = 1235; stepping back by
// half the height gives the top edge, 1210.
cairo_t* Compositor::begin(const Box& box, const Place& place) {
  // Moves the origin to the box's top-left in cairo space, turned about the anchor.
  const double anchorX = box.x + place.ax * box.w, anchorY = height_ - (box.y + place.ay * box.h);
  cairo_save(cr_);
  cairo_translate(cr_, anchorX, anchorY);
  cairo_rotate(cr_, place.rotation * M_PI / 180);
  cairo_translate(cr_, -place.ax * box.w, -(1 - place.ay) * box.h);
  // Moving to the far edge and negating the axis maps x to w - x, so the picture is mirrored but
  // still fills the same box.
  if (place.flipX) {
    cairo_translate(cr_, box.w, 0);
    cairo_scale(cr_, -1, 1);
  }
  if (place.flipY) {
    cairo_translate(cr_, 0, box.h);
    cairo_scale(cr_, 1, -1);
  }
  return cr_;
}

Box Compositor::image(const Image* img, double x, double y, const Place& place) {
  // A missing image gives an empty box at the requested point, so children placed with at() land
  // on that point and the rest of the screen is still drawn.
  if (!img) return {x, y, 0, 0};
  const double w = img->width() * place.scale, h = img->height() * place.scale;
  const Box box{x - place.ax * w, y - place.ay * h, w, h};
  cairo_t* cr = begin(box, place);
  cairo_scale(cr, place.scale, place.scale);
  cairo_set_source_surface(cr, img->surface(), 0, 0);
  cairo_paint_with_alpha(cr, place.opacity);
  cairo_restore(cr);
  return box;
}

Box Compositor::sprite(const std::string& name, double x, double y, const Place& place) {
  return image(library_.any(name), x, y, place);
}

Box Compositor::nineSlice(const std::string& name, double ix, double iy, double iw, double ih, double w, double h, double x,
                          double y, const Place& place) {
  const Image* img = library_.any(name);
  const Box box{x - place.ax * w * place.scale, y - place.ay * h * place.scale, w * place.scale, h * place.scale};
  if (!img) return box;
  const double W = img->width(), H = img->height();
  // Cuts in the source and in the target; the caps keep their pixel size and the centre takes the
  // rest. Example: a 60-wide image with ix 26 and iw 1 has a right cap of 33, so at width 564 the
  // target cuts are 0, 26, 531 and 564.
  const double srcX[4] = {0, ix, ix + iw, W}, srcY[4] = {0, iy, iy + ih, H};
  const double dstX[4] = {0, ix, w - (W - ix - iw), w}, dstY[4] = {0, iy, h - (H - iy - ih), h};
  cairo_t* cr = begin(box, place);
  cairo_scale(cr, place.scale, place.scale);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const double sw = srcX[i + 1] - srcX[i], sh = srcY[j + 1] - srcY[j];
      const double dw = dstX[i + 1] - dstX[i], dh = dstY[j + 1] - dstY[j];
      // Skips empty slices, which would divide by zero below. When the target is smaller than both
      // caps together, the centre comes out negative and is dropped while the caps overlap.
      if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
      cairo_save(cr);
      cairo_rectangle(cr, dstX[i], dstY[j], dw, dh);
      cairo_clip(cr);
      cairo_translate(cr, dstX[i], dstY[j]);
      cairo_scale(cr, dw / sw, dh / sh);
      cairo_set_source_surface(cr, img->surface(), -srcX[i], -srcY[j]);
      // Padding repeats the edge pixels, so stretched slices do not fade to transparent at the
      // image's border.
      cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
      cairo_paint_with_alpha(cr, place.opacity);
      cairo_restore(cr);
    }
  cairo_restore(cr);
  return box;
}

Box Compositor::label(const std::string& fontPath, const std::string& text, double x, double y, const Place& place) {
  const AssetLibrary::Font* font = library_.font(fontPath);
  if (!font) return {x, y, 0, 0};
  // The advances are summed before drawing because the anchor offset needs the full width.
  // Characters without a glyph add no width and are reported in this pass only; the drawing pass
  // skips them silently.
  double width = 0;
  for (char c : text) {
    auto it = font->fnt.glyphs.find(static_cast<unsigned char>(c));
    if (it == font->fnt.glyphs.end()) {
      library_.any("glyph '" + std::string(1, c) + "' in " + fontPath);  // records the miss
      continue;
    }
    width += it->second.xadvance;
  }
  const double w = width * place.scale, h = font->fnt.lineHeight * place.scale;
  const Box box{x - place.ax * w, y - place.ay * h, w, h};
  cairo_t* cr = begin(box, place);
  cairo_scale(cr, place.scale, place.scale);
  double pen = 0;
  for (char c : text) {
    auto it = font->fnt.glyphs.find(static_cast<unsigned char>(c));
    if (it == font->fnt.glyphs.end()) continue;
    const FntGlyph& g = it->second;
    cairo_save(cr);
    cairo_rectangle(cr, pen + g.xoffset, g.yoffset, g.width, g.height);
    cairo_clip(cr);
    // Shifts the whole page so that the glyph's cell falls under the clip. Example: with the pen
    // at 100, xoffset 2 and g.x 40, the page starts at 62 and the glyph at 102.
    cairo_set_source_surface(cr, font->page.surface(), pen + g.xoffset - g.x, g.yoffset - g.y);
    cairo_paint_with_alpha(cr, place.opacity);
    cairo_restore(cr);
    pen += g.xadvance;
  }
  cairo_restore(cr);
  return box;
}

void Compositor::text(const std::string& text, double x, double y, double size, uint32_t color, double boxWidth) {
  PangoLayout* layout = pango_cairo_create_layout(cr_);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, uiFamily().c_str());
  // An absolute size is in canvas units, so the text does not depend on the font map's resolution.
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  if (boxWidth > 0) {
    pango_layout_set_width(layout, static_cast<int>(boxWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  pango_layout_set_text(layout, text.c_str(), -1);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  cairo_save(cr_);
  setColor(cr_, rgb(color));
  cairo_move_to(cr_, x - w / 2.0, height_ - y - h / 2.0);
  pango_cairo_show_layout(cr_, layout);
  cairo_restore(cr_);
  g_object_unref(layout);
}

// Needs a matching popClip(), since it leaves a saved cairo state behind. A nested clip can only
// narrow the one around it.
void Compositor::pushClip(const Box& box) {
  cairo_save(cr_);
  cairo_rectangle(cr_, box.x, height_ - box.y - box.h, box.w, box.h);
  cairo_clip(cr_);
}

void Compositor::popClip() { cairo_restore(cr_); }

void Compositor::fill(uint32_t color, double alpha) {
  setColor(cr_, rgb(color, alpha));
  cairo_paint(cr_);
}

}  // namespace assetgen
