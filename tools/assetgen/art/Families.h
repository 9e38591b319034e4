// Entry points of the art families: each adds its frames to a sheet or writes its plain image files.
#pragma once

#include "art/Draw.h"
#include "core/Output.h"
#include "core/Sheet.h"

#include <vector>

namespace assetgen {

// Block colours 1..7 (index 0 unused): hue and lightness both differ, so colours stay apart for colour-blind players
// (the asset tests hold every pair to a CIEDE2000 of 15 under normal vision and the three dichromacies).
Color blockColor(int colour);
// A jewel block of `size` pixels at (x, y); `colour` 1..7 adds that colour's facet mark, 0 draws a plain jewel of `base`.
void paintJewel(cairo_t* cr, double x, double y, double size, Color base, int colour);

void addBlockFrames(Sheet& sheet);       // blocks, tiles, markers (game)
void addGameScreenFrames(Sheet& sheet);  // backdrops, HUD, decorations, buttons (game)
void addPowerFrames(Sheet& sheet);       // survival gauge, rotate button, video piece (game)
void addFxFrames(Sheet& sheet);          // particle textures and banner parts (game)
// fx_shard.png is a chip filling its frame but for a pixel all round: a particle showing a chip of size c
// is c * kShardFrameScale across.
constexpr int kShardPixels = 16;
constexpr double kShardFrameScale = double(kShardPixels) / (kShardPixels - 2);
void addHomeFrames(Sheet& sheet);        // common (the home screen's art)
void addCommonFrames(Sheet& sheet);      // common
void addGameOverFrames(Sheet& sheet);    // common (the result screen's art)
void addResultFrames(Sheet& sheet);      // common (rating and record art)
void addRewardFrames(Sheet& sheet);      // reward
// languageEn, one sheet per language folder; `language` indexes kLanguageFolders.
void addTextFrames(Sheet& sheet, int language);

// Plain image files.
bool writeLoadingImages(Output& out);   // img/loading/*, the caption per language folder
bool writeBoardImage(Output& out);      // img/play/play_gamebord.png
bool writePromotionImages(Output& out); // ad_*, gave_*, lb_piece05: plain ones in the root, captioned ones per language
bool writeExitTexts(Output& out);       // exit_text.png in every language folder

// The desktop icon at every hicolor size, unscrambled, as hicolor/NxN/apps/org.blockgrid.Blockgrid.png under its own root.
const std::vector<int>& appIconSizes();
bool writeAppIcons(Output& out);

}  // namespace assetgen
