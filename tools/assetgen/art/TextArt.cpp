// English text images (languageEn sheet) and the per-language exit question.
#include "art/Families.h"
#include "art/Style.h"
#include "art/Text.h"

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

Image smallCaps(const std::string& text) {
  TextStyle s = whiteCaptionStyle(26);
  s.fill = {{0, rgb(0xfff7d0)}, {1, rgb(0xffd35a)}};
  s.outline = rgb(0x2a1a60);
  s.outlineWidth = 4;
  s.letterSpacing = 2.5;
  return textImage(text, s);
}

Image newBestBadge() {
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
  Image text = textImage("New Best", s, w - 56, h - 8);
  drawImage(p, text, (w - text.width()) / 2.0, (h + 6 - text.height()) / 2.0);
  return img;
}

}  // namespace

void addEnglishTextFrames(Sheet& sheet) {
  sheet.add("game_classic.png", modeCaption("Classic"));
  sheet.add("game_arcade.png", modeCaption("Survival"));
  sheet.add("game_bomb.png", modeCaption("Bomb"));
  sheet.add("game_good.png", textImage("Good!", praiseStyle(86, rgb(0x4fd0ff), rgb(0x1a6ee8), rgb(0x0a2a78))));
  sheet.add("game_cool.png", textImage("Cool!", praiseStyle(92, rgb(0xffb03a), rgb(0xff4a6a), rgb(0x6a0a2a))));
  sheet.add("game_excellent.png",
            textImage("Excellent!", praiseStyle(90, rgb(0xe07aff), rgb(0x8a2ae8), rgb(0x30085a)), 600));
  // At most 224 wide: it must stand clear of the ribbons, 256 apart on the record pop-up.
  sheet.add("game_new_record.png", textImage("New Record!", goldTitleStyle(64), 224));
  sheet.add("game_score_text_spr.png", smallCaps("SCORE"));
  sheet.add("game_score_best_text_spr.png", smallCaps("BEST"));
  sheet.add("newgameover_gameOver.png", textImage("Game Over", goldTitleStyle(80), 480));
  TextStyle caption = whiteCaptionStyle(40);
  caption.fill = {{0, rgb(0xe8fbff)}, {1, rgb(0x8fdcff)}};
  sheet.add("newgameover_score.png", textImage("Score", caption));
  sheet.add("newgameover_best.png", textImage("Best", caption));
  sheet.add("newgameover_newbest.png", newBestBadge());
  sheet.add("reward_continue.png", textImage("Continue?", goldTitleStyle(66), 520));
  sheet.add("newbest_banner_text.png", textImage("NEW BEST!", goldTitleStyle(58), 400));
}

bool writeExitTexts(Output& out) {
  const std::pair<const char*, const char*> texts[] = {
      {"english", "Quit the game?"}, {"spanish", "¿Salir del juego?"}, {"portuguess", "Sair do jogo?"}, {"russian", "Выйти из игры?"}};
  bool ok = true;
  for (const auto& [folder, text] : texts)
    ok = out.writePng(std::string(folder) + "/exit_text.png", textImage(text, goldTitleStyle(54), 500)) && ok;
  return ok;
}

}  // namespace assetgen
