// Root image files of the promotion pop-up, the legacy rate prompt and the message box.
#include "art/Families.h"
#include "art/Icons.h"
#include "art/Style.h"
#include "art/Text.h"
#include "data/Captions.h"

namespace assetgen {
namespace {

Image labelledButton(int w, int h, Color base, const std::string& text, double size) {
  Image img = glossyButton(w, h, base);
  TextStyle s = whiteCaptionStyle(size);
  s.outline = darken(base, 0.6);
  Image label = textImage(text, s, w - 40, h - 20);
  Painter p(img);
  drawImage(p, label, (w - label.width()) / 2.0, (h * 0.9 - label.height()) / 2.0);
  return img;
}

// Promotion panel, 720 x 760: its layout fixes the title at (359, 670), icon at (187.5, 410),
// name at (515, 420), install at (359, 90) and close at (680, 672), y measured from the bottom.
Image promotionPanel() {
  const int w = 720, h = 760;
  PanelLook look;
  look.radius = 46;
  Image img = panelImage(w, h, look);
  Painter p(img);
  roundedRect(p, 80, h - 410 - 110, 215, 220, 36);  // icon well
  setColor(p, rgb(0x040824, 0.6));
  cairo_fill(p);
  roundedRect(p, 320, h - 420 - 90, 370, 180, 28);  // name well
  setColor(p, rgb(0x040824, 0.35));
  cairo_fill(p);
  return img;
}

Image ratePanel(const std::string& title) {
  const int w = 520, h = 420;
  PanelLook look;
  Image img = panelImage(w, h, look);
  Image text = textImage(title, goldTitleStyle(50), w - 80);
  Painter p(img);
  drawImage(p, text, (w - text.width()) / 2.0, 40);
  for (int i = 0; i < 5; ++i) {
    roundStarPath(p, 110 + i * 75, 175, 30, 13, 5, 4);
    setColor(p, palette::kGoldEdge);
    cairo_fill(p);
    roundStarPath(p, 110 + i * 75, 175, 25, 11, 5, 3);
    setGold(p, 150, 200);
    cairo_fill(p);
  }
  return img;
}

}  // namespace

bool writePromotionImages(Output& out) {
  bool ok = out.writePng("ad_bg.png", promotionPanel());
  Image close = roundButton(64, palette::kRed);
  {
    Painter p(close);
    paintIcon(p, Icon::Close, 32, 30, 30);
  }
  ok = out.writePng("ad_closeBtn.png", close) && ok;
  // The captioned images are looked up as files, so each language folder holds its own.
  for (int language = 0; language < kLanguageCount; ++language) {
    const std::string folder = std::string(kLanguageFolders[language]) + "/";
    auto text = [language](Caption caption) { return captionText(caption, language); };
    ok = out.writePng(folder + "ad_install.png", labelledButton(320, 100, palette::kGreen, text(Caption::Install), 48)) && ok;
    ok = out.writePng(folder + "ad_title.png", textImage(text(Caption::MoreGames), goldTitleStyle(64), 480)) && ok;
    ok = out.writePng(folder + "gave_1.png", ratePanel(text(Caption::Enjoying))) && ok;
    ok = out.writePng(folder + "gave_2.png", labelledButton(260, 92, palette::kOrange, text(Caption::Rate), 46)) && ok;
  }
  PanelLook box;
  box.radius = 34;
  ok = out.writePng("lb_piece05.png", panelImage(400, 420, box)) && ok;
  return ok;
}

}  // namespace assetgen
