// Whether tray pieces fit on the board: the quick size filter, the exhaustive scans with and without turning,
// the greying of unplaceable pieces, the video-piece offer and the placement hint.
#include <algorithm>
#include <vector>

#include "engine/core/Actions.h"
#include "game/platform/CAdsDelegate.h"
#include "game/play/GameLayer.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/rules/CellCatalogue.h"
#include "game/rules/GameBoard.h"
#include "game/state/GameData.h"

namespace {

constexpr int kVideoOfferKind = 18;  // the 3 x 3 square
constexpr float kHintFadeSeconds = 0.7f;
constexpr int kTurnAngles[] = {0, 90, 180, 270};


Pos square(int row, int col) {
  Pos p;
  p.row = row;
  p.col = col;
  return p;
}

// The head is every kind's top square, so a piece `height` rows tall never has its head below row height - 1.
int lowestHeadRow(int height) { return std::max(0, height - 1); }

// What both tray scans start from: the pieces in the tray and the board's longest free runs.
struct TrayView {
  std::vector<Cell*> slots;
  int maxRow = 0;
  int maxCol = 0;
};

TrayView viewTray(const GameBoard& board, TouchBoard& tray) {
  return {tray.getNextCellsVec(), board.getMaxRow_continuousBlank(), board.getMaxCol_continuousBlank()};
}

// In survival a stuck tray is not the end while the rotation power is (or can be) used on a piece that fits
// once turned.
bool fitsOnceTurned(GameBoard& board, const TouchBoard& tray, const TrayView& view, bool showHint) {
  if (!inSurvival() || !(tray.getIsRotating() || tray.canRotate())) return false;
  for (Cell* piece : view.slots) {
    if (piece && board.testCanPlayCellByRotate(piece, view.maxRow, view.maxCol, showHint)) return true;
  }
  return false;
}

// The longest run of empty squares along any of `lines` lines of `length` squares each.
template <class Occupied>
int longestEmptyRun(int lines, int length, Occupied occupied) {
  int longest = 0;
  for (int line = 0; line < lines; ++line) {
    int run = 0;
    for (int at = 0; at < length; ++at) {
      run = occupied(line, at) ? 0 : run + 1;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

}  // namespace

TouchBoard* GameBoard::getTouchBoard() const {
  const GameLayer* layer = getGameLayer();
  return layer ? layer->getTouchBoard() : nullptr;
}

// --- longest empty runs -----------------------------------------------------------------------------

int GameBoard::getMaxRow_continuousBlank() const {
  return longestEmptyRun(kRows, kCols, [this](int row, int col) { return boardGirds[row][col] != nullptr; });
}

int GameBoard::getMaxCol_continuousBlank() const {
  return longestEmptyRun(kCols, kRows, [this](int col, int row) { return boardGirds[row][col] != nullptr; });
}

// --- single-piece tests -----------------------------------------------------------------------------

// The size filter is part of the rule: a piece wider or taller than every empty run counts as unplaceable
// even where its shape (a diagonal pair) could still be fitted.
bool GameBoard::testCanPlayCell(Cell* piece, int maxRowBlank, int maxColBlank) {
  if (!piece) return false;
  if (piece->getRowGirdsNum() > maxRowBlank || piece->getColGirdsNum() > maxColBlank) return false;
  return testCanPlay_erraticCell(piece, piece->getColGirdsNum());
}

bool GameBoard::testCanPlay_erraticCell(Cell* piece, int height) {
  if (!piece || height - 1 > kRows - 1) return false;
  for (int row = kRows - 1; row >= lowestHeadRow(height); --row) {
    for (int col = 0; col < kCols; ++col) {
      if (boardGirds[row][col]) continue;
      if (isBoardEmptyFor(piece->getCoodsByHeadCood(square(row, col)))) return true;
    }
  }
  return false;
}

// A quarter turn swaps width and height, so only a piece too big both ways is ruled out at once.
bool GameBoard::testCanPlayCellByRotate(Cell* piece, int maxRowBlank, int maxColBlank, bool showHint) {
  if (!piece) return false;
  if (piece->getRowGirdsNum() > maxRowBlank && piece->getColGirdsNum() > maxColBlank) return false;
  return testCanPlay_erraticCellByRotate(piece, piece->getColGirdsNum(), showHint);
}

bool GameBoard::testCanPlay_erraticCellByRotate(Cell* piece, int height, bool showHint) {
  if (!piece || height - 1 > kRows - 1) return false;
  // A kind that does not turn keeps its shape under the power, so its turned shapes are out of reach: counting
  // them would keep a game going that has no move left.
  const bool turns = rotationSuccessor(piece->getType()) != piece->getType();
  for (int row = kRows - 1; row >= lowestHeadRow(height); --row) {
    for (int col = 0; col < kCols; ++col) {
      if (boardGirds[row][col]) continue;
      for (int angle : kTurnAngles) {
        if (angle != 0 && !turns) break;
        const std::vector<Pos> placement = piece->getCoodsByHeadCood(square(row, col), angle);
        if (!isBoardEmptyFor(placement)) continue;
        if (showHint) showHintSprites(placement);
        return true;
      }
    }
  }
  return false;
}

// --- the whole tray ---------------------------------------------------------------------------------

bool GameBoard::testHasLoactionToPlayCells() {
  TouchBoard* tray = getTouchBoard();
  if (!tray) return true;
  const TrayView view = viewTray(*this, *tray);
  if (view.slots.empty()) return true;
  const bool survival = inSurvival();

  bool anyPiece = false;
  bool anyPlayable = false;
  for (Cell* piece : view.slots) {
    if (!piece) continue;
    anyPiece = true;
    const bool offersVideo = survival && piece->getType() == kVideoOfferKind;
    if (piece->getIsVideoCell() || testCanPlayCell(piece, view.maxRow, view.maxCol)) {
      piece->setGridsGray(false);
      if (offersVideo) tray->hideVideoBtn();
      anyPlayable = true;
      continue;
    }
    piece->setGridsGray(true);
    if (offersVideo && mayOfferVideo()) tray->showVideoBtn(piece->getPosition());
  }
  if (!anyPiece || anyPlayable) return true;

  if (fitsOnceTurned(*this, *tray, view, true)) return true;
  if (survival) tray->hideVideoBtn();
  return false;
}

// The game's one rewarded video turns an unplaceable 3 x 3 square into a video piece, while one is loaded.
bool GameBoard::mayOfferVideo() const {
  const GameLayer* layer = getGameLayer();
  return layer && !layer->getRewardVideoUsed() && CAdsDelegate::getInstance()->isRewardedAdLoaded();
}

bool GameBoard::testHasLoactionToPlayCellsBefore() {
  TouchBoard* tray = getTouchBoard();
  if (!tray) return true;
  const TrayView view = viewTray(*this, *tray);
  if (view.slots.empty()) return true;

  bool anyPiece = false;
  for (Cell* piece : view.slots) {
    if (!piece) continue;
    anyPiece = true;
    if (piece->getIsVideoCell() || testCanPlayCell(piece, view.maxRow, view.maxCol)) return true;
  }
  if (!anyPiece) return true;
  return fitsOnceTurned(*this, *tray, view, false);
}

// Video pieces get no exemption here: the guarantee after a continue is about ordinary fits.
bool GameBoard::testCanAllCellsPlaced() {
  TouchBoard* tray = getTouchBoard();
  if (!tray) return true;
  const std::vector<Cell*> slots = tray->getNextCellsVec();
  const int maxRow = getMaxRow_continuousBlank();
  const int maxCol = getMaxCol_continuousBlank();
  return std::all_of(slots.begin(), slots.end(),
                     [&](Cell* piece) { return !piece || testCanPlayCell(piece, maxRow, maxCol); });
}

// --- the placement hint -----------------------------------------------------------------------------

void GameBoard::showHint(Cell* piece) {
  if (!piece) return;
  const int height = piece->getColGirdsNum();
  if (piece->getRowGirdsNum() > getMaxRow_continuousBlank() || height > getMaxCol_continuousBlank()) return;
  if (height - 1 > kRows - 1) return;

  int fits = 0;
  std::vector<Pos> lastFit;
  for (int row = kRows - 1; row >= lowestHeadRow(height); --row) {
    for (int col = 0; col < kCols; ++col) {
      if (boardGirds[row][col]) continue;
      std::vector<Pos> placement = piece->getCoodsByHeadCood(square(row, col));
      if (!isBoardEmptyFor(placement)) continue;
      ++fits;
      lastFit = std::move(placement);
    }
  }
  // Only a spot the player might miss is worth pointing at.
  if (fits == 1) showHintSprites(lastFit);
}

void GameBoard::hideHint() {
  for (eng::Sprite* hint : hintSprites) {
    if (!hint->isVisible()) continue;
    hint->stopAllActions();
    hint->setVisible(false);
  }
}

void GameBoard::showHintSprites(const std::vector<Pos>& placement) {
  for (size_t i = 0; i < placement.size() && i < hintSprites.size(); ++i) {
    eng::Sprite* hint = hintSprites[i];
    hint->setVisible(true);
    hint->setPosition(getPositionByRowCol(placement[i].row, placement[i].col));
    hint->stopAllActions();
    hint->setOpacity(255);
    hint->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::FadeOut::create(kHintFadeSeconds), eng::FadeIn::create(kHintFadeSeconds))));
  }
}
