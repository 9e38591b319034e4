// Rows are the language sheet's frames (English names) followed by the per-language image files; a missing
// translation shows as an empty cell and an error line.
#include "preview/LanguageSheet.h"

#include "art/Draw.h"
#include "core/AssetReader.h"
#include "data/Languages.h"
#include "preview/ContactSheet.h"

#include <algorithm>
#include <array>
#include <map>

namespace fs = std::filesystem;

namespace assetgen {
namespace {

// Draws a table of caption images with one column per language. collectRows() gathers the language
// sheet's frames by name and then the loose caption files, leaving an empty Image wherever a
// language has none. drawLanguageSheet() sizes the canvas from the row count, paints the header
// and the row bands, and has drawCell() fit the images into their cells. The language index
// selects both the folder and the column throughout.
constexpr int kLabelW = 230, kCellW = 330, kCellH = 120, kHeaderH = 40;
// Image files that exist once per language folder (the language sheet's frames come first).
const char* const kLanguageFiles[] = {"exit_text.png", "img/loading/sprite_loading_text.png", "ad_title.png",
                                      "ad_install.png", "gave_1.png", "gave_2.png"};

using Row = std::pair<std::string, std::array<Image, kLanguageCount>>;

std::vector<Row> collectRows(const fs::path& root, uint32_t key, std::vector<std::string>& errors) {
  // Keyed by frame name, so the same caption from different languages meets in one row, whatever
  // its order in the sheets. The map also sorts these rows by name.
  std::map<std::string, std::array<Image, kLanguageCount>> frames;
  for (int language = 0; language < kLanguageCount; ++language) {
    std::string error;
    auto sheet = loadSheet(root, kLanguageSheet, key, &error, kLanguageFolders[language]);
    if (!sheet) {
      errors.push_back(error);
      // The column stays, with empty cells for this language's frames, so the other languages do
      // not shift.
      continue;
    }
    for (const FrameInfo& f : sheet->frames) frames[f.name][language] = cropFrame(*sheet, f);
  }
  std::vector<Row> rows;
  for (auto& [name, images] : frames) rows.emplace_back(name, std::move(images));
  // These rows are added even when no language has the file, which keeps the gap visible in the
  // table.
  for (const char* file : kLanguageFiles) {
    Row row;
    row.first = file;
    for (int language = 0; language < kLanguageCount; ++language) {
      row.second[language] = loadImageFile(root / kLanguageFolders[language] / file, key);
      if (row.second[language].empty()) errors.push_back(std::string(kLanguageFolders[language]) + "/" + file + ": missing");
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void drawCell(cairo_t* cr, const Image& image, double x, double y) {
  if (image.empty()) return;
  // Fits the image into 314 x 108, the cell less its margins, and does not enlarge it. A 628 x 54
  // caption is drawn at 0.5; a 100 x 50 one keeps its size.
  const double s = std::min({1.0, (kCellW - 16.0) / image.width(), (kCellH - 12.0) / image.height()});
  cairo_save(cr);
  cairo_translate(cr, x + (kCellW - image.width() * s) / 2, y + (kCellH - image.height() * s) / 2);
  cairo_scale(cr, s, s);
  cairo_set_source_surface(cr, image.surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

Image drawLanguageSheet(const fs::path& root, uint32_t key, std::vector<std::string>& errors) {
  const std::vector<Row> rows = collectRows(root, key, errors);
  if (rows.empty()) return {};
  // With four columns the width is 230 + 4 * 330 = 1550; ten rows give a height of 40 + 10 * 120 =
  // 1240.
  Image sheet(kLabelW + kLanguageCount * kCellW, kHeaderH + static_cast<int>(rows.size()) * kCellH);
  Painter p(sheet);
  setColor(p, rgb(0x1b1e27));
  cairo_paint(p);
  for (int language = 0; language < kLanguageCount; ++language)
    drawLabel(p.cr(), kLanguageFolders[language], kLabelW + language * kCellW, 10, kCellW, 18, 0xf2f2f2);
  for (size_t i = 0; i < rows.size(); ++i) {
    const double y = kHeaderH + static_cast<double>(i) * kCellH;
    // The night blue of the screens behind every caption, so outlines and glows read as in the game.
    setColor(p, rgb(i % 2 ? 0x15215e : 0x101a4c));
    // The band is painted before the cells, so an empty image shows as plain background.
    cairo_rectangle(p, kLabelW, y, kLanguageCount * kCellW, kCellH);
    cairo_fill(p);
    drawLabel(p.cr(), rows[i].first, 6, y + kCellH / 2.0 - 9, kLabelW - 12, 13, 0xdfe4f0);
    for (int language = 0; language < kLanguageCount; ++language)
      drawCell(p, rows[i].second[language], kLabelW + language * kCellW, y);
  }
  return sheet;
}

}  // namespace assetgen
