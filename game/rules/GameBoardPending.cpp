// Stand-ins for board members that are not written yet, so the game links and a move runs end to end.
// Each group moves to its own file when it is written (see GameBoard.h) and is deleted here.
#include "game/rules/GameBoard.h"

// --- clearing and scoring ---------------------------------------------------------------------------

void GameBoard::afterAddCell(float delta) {}
void GameBoard::clearRow(const std::vector<Pos>& group) {}
void GameBoard::clearCol(const std::vector<Pos>& group) {}
void GameBoard::startGameOver(float delta) {}
void GameBoard::nextGuide(float delta) {}

bool GameBoard::comparer_row(const Pos& p, const Pos& q) { return p.row < q.row || (p.row == q.row && p.col < q.col); }
bool GameBoard::comparer_col(const Pos& p, const Pos& q) { return p.col < q.col || (p.col == q.col && p.row < q.row); }

// --- playability and the placement hint -------------------------------------------------------------

int GameBoard::getMaxRow_continuousBlank() const { return 0; }
int GameBoard::getMaxCol_continuousBlank() const { return 0; }
bool GameBoard::testCanPlayCell(Cell* piece, int maxRowBlank, int maxColBlank) { return false; }
bool GameBoard::testCanPlay_erraticCell(Cell* piece, int height) { return false; }
bool GameBoard::testCanPlayCellByRotate(Cell* piece, int maxRowBlank, int maxColBlank, bool showHint) {
  return false;
}
bool GameBoard::testCanPlay_erraticCellByRotate(Cell* piece, int height, bool showHint) { return false; }
// Until the real test exists, a game never ends on its own.
bool GameBoard::testHasLoactionToPlayCells() { return true; }
bool GameBoard::testHasLoactionToPlayCellsBefore() { return true; }
bool GameBoard::testCanAllCellsPlaced() { return true; }
void GameBoard::showHint(Cell* piece) {}
void GameBoard::hideHint() {}
void GameBoard::showHintSprites(const std::vector<Pos>& placement) {}

// --- stars, bombs and the video piece ---------------------------------------------------------------

void GameBoard::clearBomb(float delay, const eng::Vec2& square) {}
void GameBoard::clearGrid(float delay, int row, int col) {}
void GameBoard::flyStar(const eng::Vec2& square, float delay) {}
void GameBoard::star_callBack(eng::Node* node) {}
void GameBoard::afterAddVideoCell(float delta) {}
eng::Vec2 GameBoard::getMostVec() { return {}; }

// --- looks ------------------------------------------------------------------------------------------

void GameBoard::playGrayAni() {}
void GameBoard::playNormalAni() {}
void GameBoard::normalFinish(eng::Node* node) {}
void GameBoard::playScoreEffect(int lines, int points, int x, int y, bool delayed, bool unused) {}
void GameBoard::playRewardEffect(int lines, float x, float y) {}
void GameBoard::playRemoveGirdEffect(eng::Sprite* gird, float delay, bool byBlast) {}
void GameBoard::playBurstEffect(const eng::Vec2& centre, int fileNum, bool hadBomb) {}
