// The words drawn into images (mode buttons, praise, head-up display, game over, loading, promotion), per language.
#pragma once

#include "data/Languages.h"

#include <string>

namespace assetgen {

enum class Caption {
  Classic, Survival, Bomb, Good, Cool, Excellent, NewRecord, ScoreCaps, BestCaps, GameOver, Score, Best, NewBest,
  Continue, NewBestBanner, Loading, Quit, Install, MoreGames, Enjoying, Rate,
};

// `language` indexes kLanguageFolders.
const std::string& captionText(Caption caption, int language);

}  // namespace assetgen
