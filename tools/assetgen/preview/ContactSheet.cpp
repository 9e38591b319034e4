// Cells scale big frames down (never small ones up past 2x) over a checkerboard so transparency shows.
#include "preview/ContactSheet.h"

#include "art/Draw.h"
#include "core/AssetReader.h"
#include "data/Languages.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace fs = std::filesystem;

namespace assetgen {

namespace {
// Builds a labelled grid of the images in an asset tree. collectPreviewItems() crops the frames
// out of the sheets, remembers which image files are sheet pages, and then adds the remaining
// images from a directory scan. drawContactSheet() lays the items out row by row in fixed cells,
// with the picture fitted over a checkerboard and two text lines below. Unreadable sheets and
// images go to the error list and get no cell.
constexpr int kCellW = 200, kCellImage = 170, kCellH = 214;

// Draws 10-unit tiles that alternate by the parity of column plus row. The clip trims the last
// tiles when the size is not a multiple of 10.
void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  for (int j = 0; j * 10 < h; ++j)
    for (int i = 0; i * 10 < w; ++i) {
      setColor(cr, ((i + j) % 2) ? rgb(0x3a3f4f) : rgb(0x2c303c));
      cairo_rectangle(cr, x + i * 10, y + j * 10, 10, 10);
      cairo_fill(cr);
    }
  cairo_restore(cr);
}
}  // namespace

// The context must be a cairo_t, and (x, y) is the top left of the text area. Text wider than
// `width` loses its middle, so a long path keeps its start and its file name's end.
void drawLabel(void* cairoContext, const std::string& text, double x, double y, double width, double size, uint32_t color) {
  auto* cr = static_cast<cairo_t*>(cairoContext);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_MIDDLE);
  pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  pango_layout_set_text(layout, text.c_str(), -1);
  setColor(cr, rgb(color));
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

std::vector<PreviewItem> collectPreviewItems(const fs::path& root, uint32_t key, std::vector<std::string>& errors) {
  std::vector<PreviewItem> items;
  // Page paths relative to the root, used to keep sheet textures out of the loose images. A sheet
  // that fails to load adds nothing here, so its texture can still turn up as a loose file.
  std::set<fs::path> pages;
  for (const std::string& name : kSheetNames) {
    std::string error;
    auto sheet = loadSheet(root, name, key, &error);
    if (!sheet) {
      errors.push_back(error);
      continue;
    }
    if (name == kLanguageSheet) {
      // Every language's page is a sheet page; the English frames stand for them here (the languages sheet
      // shows all four side by side).
      for (const char* language : kLanguageFolders) pages.insert(fs::path(language) / "img" / sheet->texture);
    } else {
      pages.insert(fs::path("img") / sheet->texture);
    }
    std::vector<FrameInfo> frames = sheet->frames;
    std::sort(frames.begin(), frames.end(), [](auto& a, auto& b) { return a.name < b.name; });
    for (const FrameInfo& f : frames)
      items.push_back({f.name, name + "  " + std::to_string(f.w) + "x" + std::to_string(f.h), cropFrame(*sheet, f)});
  }
  std::vector<fs::path> files;
  std::error_code ec;
  // With the error-code overloads, an unreadable root gives the end iterator and the scan adds
  // nothing instead of throwing.
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path rel = fs::relative(it->path(), root);
    const std::string ext = rel.extension().string();
    if ((ext == ".png" || ext == ".jpg") && !pages.count(rel)) files.push_back(rel);
  }
  // Directory order is unspecified; sorting keeps the sheet the same from run to run.
  std::sort(files.begin(), files.end());
  for (const fs::path& rel : files) {
    Image image = loadImageFile(root / rel, key);
    if (image.empty()) {
      errors.push_back(rel.string() + ": does not decode");
      continue;
    }
    const std::string note = "file  " + std::to_string(image.width()) + "x" + std::to_string(image.height());
    items.push_back({rel.string(), note, std::move(image)});
  }
  return items;
}

Image drawContactSheet(const std::vector<PreviewItem>& items, int columns, double zoom) {
  // Rounds up: 13 items in 6 columns give (13 + 5) / 6 = 3 rows. An empty list still gets one row,
  // and `columns` must be positive.
  const int rows = std::max(1, static_cast<int>((items.size() + columns - 1) / columns));
  Image sheet(static_cast<int>(columns * kCellW * zoom), static_cast<int>(rows * kCellH * zoom));
  Painter p(sheet);
  cairo_scale(p, zoom, zoom);
  setColor(p, rgb(0x1b1e27));
  cairo_paint(p);
  for (size_t i = 0; i < items.size(); ++i) {
    const double x = (i % columns) * kCellW, y = (i / columns) * kCellH;
    checkerboard(p, x + 15, y + 6, kCellImage, kCellImage);
    const Image& img = items[i].image;
    // The context is already zoomed, so zoom cancels out here and s is the smallest of 2, 170 /
    // width and 170 / height. A 340-pixel square is halved; a 20-pixel one is doubled to 40 units.
    const double s = std::min({2.0 * zoom, static_cast<double>(kCellImage) * zoom / img.width(), static_cast<double>(kCellImage) * zoom / img.height()}) / zoom;
    cairo_save(p);
    cairo_translate(p, x + 15 + (kCellImage - img.width() * s) / 2, y + 6 + (kCellImage - img.height() * s) / 2);
    cairo_scale(p, s, s);
    cairo_set_source_surface(p, img.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(p), CAIRO_FILTER_GOOD);
    cairo_paint(p);
    cairo_restore(p);
    drawLabel(p.cr(), items[i].label, x + 4, y + kCellImage + 9, kCellW - 8, 12, 0xf2f2f2);
    drawLabel(p.cr(), items[i].note, x + 4, y + kCellImage + 24, kCellW - 8, 10, 0x9aa3b8);
  }
  return sheet;
}

}  // namespace assetgen
