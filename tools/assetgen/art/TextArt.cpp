// The text images of each language: its languageEn sheet and its exit question, each written into that
// language's folder only (the game finds them through the search path), under the same frame names.
#include "art/Families.h"
#include "art/Style.h"
#include "art/Text.h"
#include "data/Captions.h"

#include <utility>

namespace assetgen {
namespace {

// Captions on the green mode buttons: white with a deep green outline.
Image modeCaption(const std::string& text) {
  TextStyle s = whiteCaptionStyle(54);
  s.outline = rgb(0x0d4a1e);
  s.outlineWidth = 4;  // thin enough to leave the counters of o, b and e open
  s.letterSpacing = 1;
  return textImage(text, s, 330, 84);
}

// Caption under a head-up display panel: no wider than the smaller panel (220).
Image smallCaps(const std::string& text) {
  TextStyle s = whiteCaptionStyle(26);
  s.fill = {{0, rgb(0xfff7d0)}, {1, rgb(0xffd35a)}};
  s.outline = rgb(0x2a1a60);
  s.outlineWidth = 4;
  s.letterSpacing = 2.5;
  return textImage(text, s, 200);
}

Image newBestBadge(const std::string& caption) {
  const int w = 250, h = 68;
  Image img(w, h);
  Painter p(img);
  cairo_new_path(p);
  cairo_move_to(p, 4, 10);
  cairo_line_to(p, w - 4, 10);
  cairo_line_to(p, w - 22, h / 2.0 + 4);
  cairo_line_to(p, w - 4, h - 4);
  cairo_line_to(p, 4, h - 4);
  cairo_line_to(p, 22, h / 2.0 + 4);
  cairo_close_path(p);
  setColor(p, rgb(0x6a0a16));
  cairo_set_line_width(p, 5);
  cairo_stroke_preserve(p);
  setLinear(p, 0, 10, 0, h - 4, {{0, rgb(0xff5a6a)}, {1, rgb(0xc0142c)}});
  cairo_fill(p);
  TextStyle s = whiteCaptionStyle(32);
  s.outline = rgb(0x5a0612);
  Image text = textImage(caption, s, w - 56, h - 8);
  drawImage(p, text, (w - text.width()) / 2.0, (h + 6 - text.height()) / 2.0);
  return img;
}

}  // namespace

void addTextFrames(Sheet& sheet, int language) {
  auto text = [language](Caption caption) { return captionText(caption, language); };
  sheet.add("game_classic.png", modeCaption(text(Caption::Classic)));
  sheet.add("game_arcade.png", modeCaption(text(Caption::Survival)));
  sheet.add("game_bomb.png", modeCaption(text(Caption::Bomb)));
  // Praise pops up over the 656-wide board; the record texts sit in ribbons and badges of their own width.
  sheet.add("game_good.png", textImage(text(Caption::Good), praiseStyle(86, rgb(0x4fd0ff), rgb(0x1a6ee8), rgb(0x0a2a78)), 600));
  sheet.add("game_cool.png", textImage(text(Caption::Cool), praiseStyle(92, rgb(0xffb03a), rgb(0xff4a6a), rgb(0x6a0a2a)), 600));
  sheet.add("game_excellent.png",
            textImage(text(Caption::Excellent), praiseStyle(90, rgb(0xe07aff), rgb(0x8a2ae8), rgb(0x30085a)), 600));
  // At most 224 wide: it must stand clear of the ribbons, 256 apart on the record pop-up.
  sheet.add("game_new_record.png", textImage(text(Caption::NewRecord), goldTitleStyle(64), 224));
  sheet.add("game_score_text_spr.png", smallCaps(text(Caption::ScoreCaps)));
  sheet.add("game_score_best_text_spr.png", smallCaps(text(Caption::BestCaps)));
  sheet.add("newgameover_gameOver.png", textImage(text(Caption::GameOver), goldTitleStyle(80), 480));
  TextStyle caption = whiteCaptionStyle(40);
  caption.fill = {{0, rgb(0xe8fbff)}, {1, rgb(0x8fdcff)}};
  // Score and best flank the cup at 0.27 and 0.73 of the 620-wide game-over panel: 140 keeps them off it.
  sheet.add("newgameover_score.png", textImage(text(Caption::Score), caption, 140));
  sheet.add("newgameover_best.png", textImage(text(Caption::Best), caption, 140));
  sheet.add("newgameover_newbest.png", newBestBadge(text(Caption::NewBest)));
  sheet.add("reward_continue.png", textImage(text(Caption::Continue), goldTitleStyle(66), 520));
  sheet.add("newbest_banner_text.png", textImage(text(Caption::NewBestBanner), goldTitleStyle(58), 400));
}

bool writeExitTexts(Output& out) {
  bool ok = true;
  for (int language = 0; language < kLanguageCount; ++language)
    ok = out.writePng(std::string(kLanguageFolders[language]) + "/exit_text.png",
                      textImage(captionText(Caption::Quit, language), goldTitleStyle(54), 500)) && ok;
  return ok;
}

}  // namespace assetgen
