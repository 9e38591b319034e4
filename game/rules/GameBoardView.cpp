// What the board shows before play: its background tiles and their opening wave, the tutorials' prepared
// boards and the hidden hint sprites.
#include <algorithm>
#include <set>

#include "engine/core/Actions.h"
#include "game/rules/Cell.h"
#include "game/rules/GameBoard.h"
#include "game/shell/Audio.h"
#include "game/state/GameData.h"

namespace {

using Squares = std::vector<std::pair<int, int>>;

// Delays for the opening wave: a tile waits 0.3 s plus 0.025 s for each step it lies right of the
// left column and below the top row. On the 8 x 8 board the bottom right tile is 14 steps away and
// shows at 0.65 s.
constexpr float kWaveStartSeconds = 0.3f;
constexpr float kWaveStepSeconds = 0.025f;

// Every (row, col) of `rows` x `cols`.
Squares block(std::initializer_list<int> rows, std::initializer_list<int> cols) {
  Squares squares;
  for (int row : rows) {
    for (int col : cols) squares.emplace_back(row, col);
  }
  return squares;
}

// Going through a set drops squares named by two parts, so a square is never given two blocks, and
// sorts the rest.
Squares join(std::initializer_list<Squares> parts) {
  std::set<std::pair<int, int>> unique;
  for (const Squares& part : parts) unique.insert(part.begin(), part.end());
  return Squares(unique.begin(), unique.end());  // row-major: the colour draws always come in that order
}

// Takes its own copy of the list, so the caller's squares are untouched; the order of those that
// stay is kept.
Squares without(Squares squares, std::initializer_list<std::pair<int, int>> removed) {
  std::erase_if(squares, [&](const std::pair<int, int>& s) {
    return std::find(removed.begin(), removed.end(), s) != removed.end();
  });
  return squares;
}

// The first step's board: two rows with the centre gap the player must fill.
Squares guideStep1() { return join({block({3, 4}, {0, 1, 2, 5, 6, 7})}); }

// Columns 3 and 4 at full height less three squares, 13 blocks in all. The gap is an L of (3, 4),
// (4, 3) and (4, 4), and filling it completes both columns.
Squares guideStep2() {
  return join({without(block({0, 1, 2, 3, 4, 5, 6, 7}, {3, 4}), {{4, 3}, {4, 4}, {3, 4}})});
}

// A cross of 24 blocks around an empty 2 x 2 centre; filling the centre completes rows 3 and 4 and
// columns 3 and 4 together.
Squares guideStep3() { return join({block({3, 4}, {0, 1, 2, 5, 6, 7}), block({0, 1, 2, 5, 6, 7}, {3, 4})}); }

// The same cross with (4, 3) filled as well, so the gap shrinks to (3, 3), (3, 4) and (4, 4).
Squares survivalStep3() {
  return join({block({3}, {0, 1, 2, 5, 6, 7}), block({4}, {0, 1, 2, 3, 5, 6, 7}), block({0, 1, 2, 5, 6, 7}, {3, 4})});
}

// Leaves (4, 3) as the one hole, ringed by eight blocks; filling it completes row 4.
Squares bombStep1() {
  return join({block({3, 5}, {2, 3, 4}), block({4}, {0, 1, 2, 4, 5, 6, 7})});
}

}  // namespace

// The wave runs only for a new game outside the tutorials; otherwise the tiles are visible at
// once. While a tutorial is pending no hint sprites are made, so code that uses hintSprites must
// cope with an empty list.
void GameBoard::initView() {
  const GameData* data = GameData::getInstance();
  const bool inTutorial = data->anyModeTutorialPending();
  addBackgroundTiles(data->getIsStartNewGame() && !inTutorial);
  addTutorialBoard();
  if (!inTutorial) addHintSprites();
}

// Tiles go column by column from the top; with the wave, each appears 25 ms after its upper-left neighbour.
void GameBoard::addBackgroundTiles(bool openingWave) {
  for (int w = 0; w < kCols; ++w) {
    for (int row = kRows - 1; row >= 0; --row) {
      eng::Sprite* tile = eng::Sprite::createWithSpriteFrameName("game_block_bg.png");
      tile->setPosition(getPositionByRowCol(row, w));
      addChild(tile);
      // The order is by column, then downward from the top, not row * kCols + col: with 8 rows,
      // the bottom tile of column 0 is entry 7 and the top tile of column 1 entry 8.
      bgTiles.push_back(tile);
      if (!openingWave) continue;

      // Tiles with the same w + fromTop appear together, which makes the wave a diagonal. Row 5,
      // column 3 has fromTop 2 and sum 5, so it shows at 0.425 s, 25 ms after the tiles directly
      // above and directly left of it.
      const int fromTop = kRows - 1 - row;
      const bool first = w == 0 && fromTop == 0;
      const bool last = w == kCols - 1 && fromTop == kRows - 1;
      tile->setVisible(false);
      std::vector<eng::FiniteTimeAction*> steps{
          eng::DelayTime::create(kWaveStartSeconds + kWaveStepSeconds * static_cast<float>(w + fromTop))};
      // This corner has the shortest delay, so the sound starts with the first visible tile and
      // plays once rather than per tile.
      if (first) steps.push_back(eng::CallFunc::create([this] { startBg(); }));
      steps.push_back(eng::CallFuncN::create([this](eng::Node* node) { showBlockBg(node); }));
      // The opposite corner has the longest delay, so its callback follows the whole wave.
      if (last) steps.push_back(eng::CallFunc::create([this] { initBgFinish(); }));
      tile->runAction(eng::Sequence::create(steps));
    }
  }
}

void GameBoard::startBg() { Audio::getInstance()->playEffect("audio/start_game.mp3"); }

void GameBoard::showBlockBg(eng::Node* node) {
  if (node) node->setVisible(true);
}

void GameBoard::initBgFinish() {}

// Classic takes precedence over survival, both over bomb; a step without a board leaves it empty.
void GameBoard::addTutorialBoard() {
  const GameData* data = GameData::getInstance();
  if (data->getNeedShowGuide()) {
    switch (data->getGuideStep()) {
      case 1: addPresetGirds(guideStep1(), {}); break;
      case 2: addPresetGirds(guideStep2(), {}); break;
      case 3: addPresetGirds(guideStep3(), {}); break;
      default: break;
    }
  } else if (data->getNeedShowSurvivalGuide()) {
    switch (data->getSurvivalGuideStep()) {
      // Star squares must be among the filled squares, as these are: addPresetGirds looks stars up
      // while it walks the squares, so a star on an empty square would have no effect.
      case 1: addPresetGirds(guideStep1(), {{3, 1}, {4, 5}}); break;
      case 2: addPresetGirds(guideStep2(), {{6, 3}, {1, 4}}); break;
      case 3: addPresetGirds(survivalStep3(), {}); break;
      default: break;
    }
  } else if (data->getNeedShowBombGuide()) {
    if (data->getBombGuideStep() == 1) addPresetGirds(bombStep1(), {});
  }
}

// Each square draws its own random colour, so a step's shape is fixed but its colours vary. The
// block comes first, and a square whose block could not be made gets no star.
void GameBoard::addPresetGirds(const std::vector<std::pair<int, int>>& squares,
                               const std::vector<std::pair<int, int>>& stars) {
  for (const auto& [row, col] : squares) {
    eng::Sprite* gird = addGirdAt(row, col, Cell::randomFileNum());
    if (!gird || std::find(stars.begin(), stars.end(), std::make_pair(row, col)) == stars.end()) continue;
    addMarkerAt(row, col, model::Mark::Star);
  }
}

// A fixed pool of kHintSpriteCount sprites, parked hidden at the origin until a hint needs them.
void GameBoard::addHintSprites() {
  for (int i = 0; i < kHintSpriteCount; ++i) {
    eng::Sprite* hint = eng::Sprite::createWithSpriteFrameName("game_block_hint.png");
    hint->setPosition(0, 0);
    hint->setVisible(false);
    addChild(hint);
    hintSprites.push_back(hint);
  }
}
