// Mock-ups of the loading, home, game, game-over and dialog screens, placed as the screens place their nodes,
// so the art can be judged together at its real sizes.
#include "preview/Mockups.h"

#include "art/Draw.h"
#include "preview/Compositor.h"

#include <cmath>

namespace assetgen {
namespace {

// Composes eight sample screens from the asset tree, using fixed positions and sample scores. The
// screen functions draw back to front on a Compositor, mostly placing children at fractions of the
// box their parent sprite returned; dialogs and overlays first draw a whole home or game screen
// and then dim it. drawScreenMockups() runs them through a table and returns either one full-size
// screen or all of them in a half-size strip. Missing art is reported by the library and leaves a
// gap in the picture.
constexpr double W = 720, H = 1280;

// The image covers half the screen: one copy has its right edge on the centre line, and a mirrored
// copy has its left edge there. Scaling is by height alone, so the scaled width must reach 360 to
// fill each half.
void backdrop(Compositor& c) {
  const Image* bg = c.library().any("img/loading/loading_layer_bg.jpg");
  if (!bg) return;
  Place left;
  left.scale = H / bg->height();
  left.ax = 1;
  c.image(bg, W / 2, H / 2, left);
  Place right = left;
  right.ax = 0;
  right.flipX = true;
  c.image(bg, W / 2, H / 2, right);
}

void loadingScreen(Compositor& c) {
  backdrop(c);
  c.sprite("img/loading/sprite_logo.png", W / 2, 0.71 * H);
  c.nineSlice("img/loading/loading_bg.png", 26, 36, 1, 1, 564, 75, W / 2, 0.32 * H);
  const Image* bar = c.library().any("img/loading/loading_bar.png");
  if (bar) {
    const Box full{W / 2 - bar->width() / 2.0, 0.32 * H - bar->height() / 2.0, double(bar->width()), double(bar->height())};
    // Shows the bar 4/7 full by clipping, not scaling, so its left end keeps its shape. A 490-wide
    // bar shows its first 280 units.
    c.pushClip({full.x, full.y, full.w * 4 / 7, full.h});
    c.image(bar, W / 2, 0.32 * H, {});
    c.popClip();
    c.sprite("img/loading/loading_glow_bar.png", W / 2, 0.297 * H);
    // Uses the same 4/7 as the clip, so the glow sits on the end of the visible fill; change both
    // together.
    c.sprite("img/loading/loading_glow.png", full.at(4.0 / 7, 0.502));
  }
  const Image* caption = c.library().any("img/loading/sprite_loading_text.png");
  const Image* dot = c.library().any("img/loading/loading_point.png");
  if (caption && dot) {
    const double cw = caption->width(), ch = caption->height(), dw = dot->width();
    // Width of the caption plus three dots, each with a 10-unit gap before it, so the group can be
    // centred as a whole. A caption of 200 with dots of 10 gives 260, starting at x = 230; the
    // dots then start at 440, 460 and 480, and the last ends at 490.
    const double gw = cw + 3 * (dw + 10);
    const double gx = W / 2 - gw / 2, gy = 0.27 * H - ch / 2;
    Place left;
    left.ax = 0;
    c.image(caption, gx, gy, left);
    for (int i = 0; i < 3; ++i) c.image(dot, gx + cw + 10 * (i + 1) + i * dw, gy - 0.1 * ch, left);
  }
}

// captionY is a fraction of the button's height, while shineX is an offset in canvas units from
// its centre. The returned box lets the caller align other rows with the button.
Box modeButton(Compositor& c, double y, const std::string& caption, double captionY, double shineX) {
  const Box button = c.sprite("common_btn_play.png", W / 2, y);
  c.sprite(caption, button.at(0.5, captionY));
  // A 378 x 78 window centred 2 units left of and 2 above the button's centre. It keeps the tilted
  // shine, which is taller than the window, from spilling over the button's edge.
  c.pushClip({button.cx() - 2 - 189, button.cy() + 2 - 39, 378, 78});
  Place shine;
  shine.rotation = 20;
  c.nineSlice("common_glow.png", 40, 39, 2, 2, 100, 136, button.cx() + shineX, button.cy(), shine);
  c.popClip();
  return button;
}

void homeScreen(Compositor& c) {
  backdrop(c);
  const double gx = W / 2, gy = 0.76 * H;
  Place glow;
  glow.opacity = 0.8;
  c.sprite("logo_glow_left.png", gx - 278, gy, glow);
  c.sprite("logo_glow_top.png", gx - 4, gy + 175, glow);
  c.sprite("logo_glow_bottom.png", gx - 4, gy - 165, glow);
  c.sprite("logo_glow_right.png", gx + 275, gy, glow);
  c.sprite("img/loading/sprite_logo.png", gx, gy);
  Place star;
  star.scale = 0.8;
  star.rotation = 30;
  for (auto [dx, dy] : {std::pair{-181.0, 116.0}, {81.0, 102.0}, {200.0, 19.0}}) c.sprite("img/loading/loading_star.png", gx + dx, gy + dy, star);
  // The three shine offsets show different moments of the sweep: -40 is near the middle, 150 is
  // partly cut by the clip's right edge, and 400 lies wholly outside it, so that button has no
  // visible shine.
  const Box classic = modeButton(c, 0.53 * H, "game_classic.png", 0.53, -40);
  modeButton(c, 0.42 * H, "game_arcade.png", 0.53, 150);
  modeButton(c, 0.31 * H, "game_bomb.png", 0.51, 400);
  // A layout box only, with no picture of its own: it borrows the classic button's size so that
  // the three icons spread across the same width.
  const Box bar{W / 2 - classic.w / 2, 0.17 * H - classic.h / 2, classic.w, classic.h};
  const char* icons[3] = {"main_btn_sound_on.png", "main_btn_rate.png", "main_btn_rank.png"};
  const double xs[3] = {0.07, 0.5, 0.93};
  for (int i = 0; i < 3; ++i) {
    const Box b = c.sprite("common_btn_bg.png", bar.at(xs[i], 0.5));
    c.sprite(icons[i], b.at(0.5, 0.55));
  }
  const Box more = c.sprite("common_btn_bg.png", 0.9 * W, 0.94 * H);  // practice, daily puzzle, statistics
  c.sprite("main_btn_more.png", more.at(0.5, 0.55));
}

// A piece of the tray: squares at 82-unit steps around the piece's centre, each with its shadow.
void piece(Compositor& c, double cx, double cy, double scale, const std::vector<std::pair<int, int>>& cells, int colour,
           int starCell = -1) {
  // The largest column and row centre the piece on (cx, cy); cells are expected to count from 0.
  // With rows 0 to 2 at scale 0.43 the step is 82 * 0.43 = 35.26, so the rows sit at -35.26, 0 and
  // 35.26 from the centre.
  int maxC = 0, maxR = 0;
  for (auto [col, row] : cells) {
    maxC = std::max(maxC, col);
    maxR = std::max(maxR, row);
  }
  Place p;
  p.scale = scale;
  for (size_t i = 0; i < cells.size(); ++i) {
    const double x = cx + (cells[i].first - maxC / 2.0) * 82 * scale, y = cy + (cells[i].second - maxR / 2.0) * 82 * scale;
    // Drawn before its own block so that it lies beneath it; the 2-unit drop shrinks with the
    // piece.
    c.sprite("game_block_shadow.png", x, y - 2 * scale, p);
    c.sprite("game_block_" + std::to_string(colour) + ".png", x, y, p);
    // starCell is an index into `cells`, not a board position; the default of -1 matches none of
    // them.
    if (static_cast<int>(i) == starCell) c.sprite("game_collect_star.png", x, y, p);
  }
}

void hud(Compositor& c, int score, int best) {
  const Box bar = c.sprite("game_top_bg.png", W / 2, 0.89 * H);
  const Box bestBg = c.sprite("game_best_score_bg.png", bar.at(0.23, 0.5));
  Place numbers;
  numbers.scale = 0.55;
  c.label("fonts/fnt_add_score.fnt", std::to_string(best), bestBg.at(0.62, 0.65).first, bestBg.at(0.62, 0.65).second, numbers);
  // A negative fraction puts the caption's centre below the box: -0.1 is a tenth of the box's
  // height under its bottom edge.
  c.sprite("game_score_best_text_spr.png", bestBg.at(0.6, -0.1));
  const Box scoreBg = c.sprite("game_score_bg.png", bar.at(0.595, 0.49));
  c.label("fonts/fnt_add_score.fnt", std::to_string(score), scoreBg.at(0.5, 0.69).first, scoreBg.at(0.5, 0.69).second, numbers);
  c.sprite("game_score_text_spr.png", scoreBg.at(0.5, -0.1));
  Place crown;
  crown.scale = 0.8;
  c.sprite("newbest_crown.png", scoreBg.at(0.5, 1.1), crown);
  c.sprite("game_btn_pause.png", bar.at(0.86, 0.5));
}

// The anchors match the screen edges, so the pieces stay flush with the border whatever their
// image size. The second top corner reuses the left one's art, flipped inside its own box.
void decorations(Compositor& c) {
  c.sprite("game_dcr_top.png", W / 2, H, {0.5, 1});
  c.sprite("game_dcr_top1.png", 0, H, {0, 1});
  Place mirrored{1, 1};
  mirrored.flipX = true;
  c.sprite("game_dcr_top1.png", W, H, mirrored);
  c.sprite("game_dcr_bottom_left.png", 0, 0, {0, 0});
  c.sprite("game_dcr_bottom_right.png", W, 0, {1, 0});
}

void survivalTray(Compositor& c) {
  const Box panel = c.sprite("game_bottom_bg.png", W / 2, 0.152 * H);
  c.sprite("game_power_bord.png", panel.at(0.09, 0.495));
  // Same size as the panel but 0.001 * H = 1.28 units lower. The gauge and the pieces are placed
  // from this box, the board behind the gauge from the panel.
  const Box tray{W / 2 - panel.w / 2, 0.151 * H - panel.h / 2, panel.w, panel.h};
  // The gauge fills upwards: show 60 %.
  const Image* fill = c.library().any("game_power_1.png");
  const auto [gx, gy] = tray.at(0.076, 0.504);
  if (fill) {
    // Canvas y runs upwards, so keeping 60 % of the height from the bottom edge shows the lower
    // part: 60 units of a 100-unit gauge.
    c.pushClip({gx - fill->width() / 2.0, gy - fill->height() / 2.0, double(fill->width()), fill->height() * 0.6});
    c.image(fill, gx, gy, {});
    c.popClip();
  }
  c.sprite("game_power_bord_circle.png", gx, gy);
  c.sprite("game_power_arrow_common.png", gx, gy);
  c.sprite("game_power_effect.png", gx - 50, gy);
  Place flipped;
  // Flipping both axes equals a half turn, so the right-hand effect mirrors the left one through
  // the gauge's centre.
  flipped.flipX = flipped.flipY = true;
  c.sprite("game_power_effect.png", gx + 50, gy, flipped);
  c.sprite("game_power_arrow_light.png", tray.at(0.076, 0.514));
  const auto [bx, by] = tray.at(0.15, 0.34);
  c.sprite("game_power_numbg.png", bx, by);
  c.label("fonts/fnt_rotate_count.fnt", "2", bx, by - 19);
  // Slot spacing: a = 0.189 * 720 = 136.08 and m = (640 - 272.16) / 2 = 183.92. The three pieces
  // sit m apart, starting at a + 90 from the tray's left edge.
  const double a = 0.189 * W, m = (W - 80 - 2 * a) / 2;
  const double homeY = tray.y + 0.52 * tray.h;
  c.sprite("game_power_circle.png", tray.x + a + 90, homeY);
  piece(c, tray.x + a + 90, homeY, 0.43, {{0, 0}, {0, 1}, {0, 2}, {1, 0}}, 2, 2);
  piece(c, tray.x + a + m + 90, homeY, 0.43, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 5);
  piece(c, tray.x + a + 2 * m + 90, homeY, 0.43, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, 7);
  c.sprite("game_power_video.png", tray.x + a + 2 * m + 90, homeY);
}

Box board(Compositor& c, bool gray) {
  c.nineSlice("game_center_bg.png", 106, 358, 2, 2, 720, 720, W / 2, 0.534 * H);
  const Box b = c.sprite("img/play/play_gamebord.png", W / 2, 0.534 * H);
  // The strings read from the top row down. A digit picks the block image of that number, and a
  // dot is an empty cell; each string needs eight characters.
  static const char* rows[8] = {"........", "......3.", "..1..733", "7.1...36", "771.4466", "5.1.2266", "5522.2..", "4444.2.."};
  for (int r = 0; r < 8; ++r)
    for (int col = 0; col < 8; ++col) {
      const double x = b.x + 82 * col + 40, y = b.y + 82 * r + 40;
      // r counts from the bottom, so the index is reversed: r = 0 reads the last string.
      const char k = rows[7 - r][col];
      c.sprite("game_block_bg.png", x, y);
      if (k == '.') continue;
      c.sprite(gray ? "game_block_gray.png" : std::string("game_block_") + k + ".png", x, y);
      // The star and bomb are tied to fixed cells that hold a block in the table. If those cells
      // become dots, the continue above skips the overlays.
      if (!gray && r == 3 && col == 2) c.sprite("game_collect_star.png", x, y);
      if (!gray && r == 2 && col == 7) c.sprite("game_collect_bomb.png", x, y);
    }
  // Column 3, row 6 is an empty cell in the table, so the hint does not cover a block.
  c.sprite("game_block_hint.png", b.x + 82 * 3 + 40, b.y + 82 * 6 + 40);
  return b;
}

// The gray variant is the backdrop for the game-over screen: blocks lose their colours, and the
// score gains and praise are left out. The decorations come last so that they overlap everything
// else at the edges.
void gameScreen(Compositor& c, bool gray = false) {
  backdrop(c);
  const Box b = board(c, gray);
  survivalTray(c);
  hud(c, 1530, 2480);
  if (!gray) {
    // Anchored at the bottom edge, so the gain grows upwards from its point and the praise image
    // starts 70 units above that.
    Place bottom{0.5, 0};
    c.label("fonts/clear_add_score1.fnt", "+30", b.x + 82 * 5, b.y + 82 * 7, bottom);
    c.sprite("game_good.png", b.x + 82 * 5, b.y + 82 * 7 + 70, bottom);
    Place small;
    small.scale = 0.8;
    c.label("fonts/clear_add_score3.fnt", "+125", b.x + 150, b.y + 120, small);
  }
  decorations(c);
}

void gameOverScreen(Compositor& c) {
  gameScreen(c, true);
  // The small mask is stretched over the whole canvas. The braces fill Place in order: anchor x
  // and y, scale, rotation and opacity, here 130 / 255, or about 0.51.
  c.nineSlice("result_record_mask.png", 2, 2, 2, 2, W, H, W / 2, H / 2, {0.5, 0.5, 1, 0, 130 / 255.0});
  const Box panel = c.sprite("newgameover_bg.png", W / 2, H / 2);
  c.sprite("newgameover_gameOver.png", panel.at(0.5, 0.87));
  const Box play = c.sprite("newgameover_playbtn.png", panel.at(0.5, 0.2));
  c.pushClip({play.cx() - 1 - 206, play.cy() + 4 - 40, 412, 80});
  Place shine;
  shine.rotation = 20;
  c.nineSlice("common_glow.png", 40, 39, 2, 2, 106, 144, play.cx() - 90, play.cy(), shine);
  c.popClip();
  const Box rank = c.sprite("newgameover_btn.png", panel.at(0.27, 0.36));
  c.sprite("main_btn_rank.png", rank.at(0.5, 0.6));
  const Box rate = c.sprite("newgameover_btn.png", panel.at(0.73, 0.36));
  c.sprite("main_btn_rate.png", rate.at(0.5, 0.6));
  c.sprite("newgameover_closebtn.png", panel.at(0.92, 0.93));
  c.sprite("newgameover_glow.png", panel.at(0.5, 0.65));
  c.sprite("newgameover_cup.png", panel.at(0.5, 0.65));
  c.sprite("newgameover_newbest.png", panel.at(0.506, 0.77));
  c.sprite("newgameover_best.png", panel.at(0.73, 0.69));
  Place numbers;
  numbers.scale = 0.55;
  c.label("fonts/fnt_best_score.fnt", "2480", panel.at(0.73, 0.63).first, panel.at(0.73, 0.63).second, numbers);
  c.sprite("newgameover_score.png", panel.at(0.27, 0.69));
  c.label("fonts/fnt_add_score.fnt", "3015", panel.at(0.27, 0.63).first, panel.at(0.27, 0.63).second, numbers);
}

void rateDialog(Compositor& c) {
  homeScreen(c);
  c.nineSlice("result_record_mask.png", 2, 2, 2, 2, W, H, W / 2, H / 2, {0.5, 0.5, 1, 0, 130 / 255.0});
  const double x = W / 2, y = H / 2;
  c.nineSlice("rate_bg_bottom.png", 29, 29, 4, 4, 640, 540, x, y);
  c.nineSlice("rate_bg_top.png", 26, 15, 4, 4, 640, 200, x, y + 170);
  c.text(c.library().text("rate_title"), x, y + 216, 40, 0xfff465);
  for (int i = 0; i < 5; ++i) {
    // Five stars 100 units apart, from x - 200 to x + 200. All get the background, but only the
    // first four are filled, so both states can be seen.
    c.sprite("rate_star_bg.png", x + 100 * i - 200, y + 136);
    if (i < 4) c.sprite("rate_star.png", x + 100 * i - 200, y + 136);
  }
  c.text(c.library().text("rate_tip"), x, y - 30, 38, 0xab60bc, 600);
  c.sprite("rate_btn_close.png", x + 300, y + 250);
  const Box rate = c.sprite("rate_btn_short.png", x, y - 180);
  c.text(c.library().text("rate"), rate.at(0.5, 0.55).first, rate.at(0.5, 0.55).second, 38, 0xffffff);
}

void exitAndVideo(Compositor& c) {
  homeScreen(c);
  c.nineSlice("result_record_mask.png", 2, 2, 2, 2, W, H, W / 2, H / 2, {0.5, 0.5, 1, 0, 130 / 255.0});
  const Box panel = c.sprite("common_exit_bg.png", W / 2, 0.72 * H);
  // The language folder is written out here, so the file is found directly under the root without
  // the fallback to the English folder.
  c.sprite("english/exit_text.png", panel.at(0.5, 0.67));
  const Box stay = c.sprite("common_btn_purple.png", panel.at(0.29, 0.26));
  c.sprite("common_btn_cancel.png", stay.at(0.5, 0.58));
  const Box quit = c.sprite("common_btn_red.png", panel.at(0.71, 0.26));
  c.sprite("common_btn_confirm.png", quit.at(0.5, 0.58));
  // The continue offer, shown lower on the same mock-up.
  const Box offer = c.sprite("video_bg.png", W / 2, 0.3 * H);
  c.nineSlice("video_bg_scale9.png", 33, 33, 2, 2, 600, 330, offer.at(0.5, 0.53).first, offer.at(0.5, 0.53).second);
  c.sprite("video_btn_close.png", offer.at(0.93, 0.9));
  c.sprite("reward_continue.png", offer.at(0.5, 0.67));
  c.sprite("reward_btn.png", offer.at(0.5, 0.44));
  c.sprite("common_loading_circle.png", W * 0.85, 0.52 * H);
}


// Spotlight tutorial: the dimmed screen with two square holes, their gold frames and the hand mid-drag.
void tutorialScreen(Compositor& c) {
  gameScreen(c);
  const double trayY = 0.152 * H, boardY = 0.534 * H;
  const Box lowerHole{W / 2 + 0.07 * W - 85, trayY - 85, 170, 170};
  const Box upperHole{W / 2 - 90, boardY - 90, 180, 180};
  // Dim everything but the holes: four bands around each hole in its half of the screen.
  auto dimAround = [&](const Box& area, const Box& hole) {
    const Box bands[4] = {{area.x, area.y, area.w, hole.y - area.y},
                          {area.x, hole.y + hole.h, area.w, area.y + area.h - hole.y - hole.h},
                          {area.x, hole.y, hole.x - area.x, hole.h},
                          {hole.x + hole.w, hole.y, area.x + area.w - hole.x - hole.w, hole.h}};
    for (const Box& b : bands) {
      // A hole that touches the edge of its area leaves a band with no size, which is skipped.
      if (b.w <= 0 || b.h <= 0) continue;
      c.nineSlice("result_record_mask.png", 2, 2, 2, 2, b.w, b.h, b.cx(), b.cy(), {0.5, 0.5, 1, 0, 130 / 255.0});
    }
  };
  // The two areas meet at 0.3 * H = 384 and together cover the canvas once. The lower hole ends
  // near y = 280 and the upper one starts near 594, so neither crosses the border.
  dimAround({0, 0, W, 0.3 * H}, lowerHole);
  dimAround({0, 0.3 * H, W, 0.7 * H}, upperHole);
  // Both frames are 35 units larger than their holes (205 over 170, 215 over 180), so they reach
  // 17.5 units past each side.
  c.nineSlice("game_guide_area1.png", 28, 28, 3, 3, 205, 205, lowerHole.cx(), lowerHole.cy());
  c.nineSlice("game_guide_area1.png", 28, 28, 3, 3, 215, 215, upperHole.cx(), upperHole.cy());
  Place hand{0, 1};
  hand.scale = 0.9;
  c.sprite("game_guide_finger.png", lowerHole.cx() + 10, lowerHole.cy() + 60, hand);
}

// The celebrations of a new best: the banner armature at its unfolded pose, the crown on its way, and the
// game-over pop-up with its ribbons, stars and caption.
void celebrationScreen(Compositor& c) {
  gameScreen(c);
  // Raised above the board's centre by 0.3 of its 720-unit height: 683.52 + 216 = 899.52.
  const double bx = W / 2, by = 0.534 * H + 0.3 * 720;
  c.sprite("newbest_banner_rays.png", bx, by);
  Place left;
  left.flipX = true;
  // The ends go in before the body so that it covers their inner edges; the left one is the same
  // image mirrored.
  c.sprite("newbest_banner_end.png", bx - 236, by - 14, left);
  c.sprite("newbest_banner_end.png", bx + 236, by - 14);
  c.sprite("newbest_banner_body.png", bx, by);
  c.sprite("newbest_banner_text.png", bx, by + 4);
  // This mask is 500 units high around y = 576, so it dims from 326 to 826 and leaves the banner's
  // centre at about 900 bright.
  c.nineSlice("result_record_mask.png", 2, 2, 2, 2, W, 500, W / 2, 0.45 * H, {0.5, 0.5, 1, 0, 130 / 255.0});
  const Box record = c.sprite("result_record_bg.png", W / 2, 0.4 * H);
  // The left ribbon hangs by its right edge and the right one by its left edge, so both extend
  // outwards from 0.3 and 0.7 of the panel.
  Place swingLeft{1, 0.5};
  swingLeft.flipX = true;
  c.sprite("result_record_swing.png", record.at(0.3, 0.5), swingLeft);
  c.sprite("result_record_swing.png", record.at(0.7, 0.5), {0, 0.5});
  // Fractions of the panel's width and height, then the scale. The last three entries mirror the
  // first three: 0.1 pairs with 0.9, 0.15 with 0.85 and 0.3 with 0.7.
  const double stars[6][3] = {{0.1, 0.75, 0.9}, {0.15, 0.85, 0.7}, {0.3, 0.95, 0.8}, {0.9, 0.75, 0.9}, {0.85, 0.85, 0.7}, {0.7, 0.95, 0.8}};
  for (const auto& st : stars) {
    Place p;
    p.scale = st[2];
    p.rotation = 20;
    c.sprite("rate_star.png", record.at(st[0], st[1]), p);
  }
  c.sprite("game_new_record.png", record.cx(), record.cy());
}

}  // namespace

// An `only` from 0 to 7 returns that screen at full size; other values, such as -1, give the strip
// of all screens. One library serves the whole call, so files and fonts that loaded once are
// reused from screen to screen.
Image drawScreenMockups(const std::filesystem::path& root, uint32_t key, std::vector<std::string>& errors, int only) {
  AssetLibrary library(root, key, errors);
  // The order here defines the numbers that `only` accepts. gameScreen needs the lambda because a
  // function pointer does not carry its default argument.
  void (*screens[])(Compositor&) = {loadingScreen, homeScreen, [](Compositor& c) { gameScreen(c); }, gameOverScreen,
                                    rateDialog, exitAndVideo, tutorialScreen, celebrationScreen};
  const int count = sizeof screens / sizeof screens[0];
  if (only >= 0 && only < count) {
    Compositor c(library);
    screens[only](c);
    return std::move(c.image());
  }
  const double scale = 0.5;
  // Eight screens of 360 units plus a 10-unit gap give 8 * 370 = 2960 by 640 pixels.
  Image out(static_cast<int>(count * (W * scale + 10)), static_cast<int>(H * scale));
  Painter p(out);
  for (int i = 0; i < count; ++i) {
    // A new canvas for each screen starts black and carries over no clip or transform from the one
    // before.
    Compositor c(library);
    screens[i](c);
    cairo_save(p);
    cairo_translate(p, i * (W * scale + 10), 0);
    cairo_scale(p, scale, scale);
    cairo_set_source_surface(p, c.image().surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(p), CAIRO_FILTER_GOOD);
    cairo_paint(p);
    cairo_restore(p);
  }
  return out;
}

}  // namespace assetgen
