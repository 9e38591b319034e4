// The board's grid and the placement of a dragged piece: the live preview and the commit on release.
#include "game/rules/GameBoard.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "game/model/Intent.h"
#include "game/model/Fits.h"
#include "game/platform/CPlatformDelegate.h"
#include "game/play/GameLayer.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "game/rules/CellCatalogue.h"
#include "game/shell/Audio.h"
#include "game/state/GameData.h"

namespace {

// Previews are added at this order, while committed blocks are added without an explicit one, so a
// translucent preview can overlap a block in survival, where a video piece may cover squares.
constexpr int kPreviewZ = 2;
constexpr uint8_t kPreviewOpacity = 125;
constexpr float kSnapSeconds = 0.1f;
// Matches the slide time, so the follow-up of a commit is due when the dropped squares reach their
// centres; a shorter value would start clearing while they still move.
constexpr float kAfterCommitSeconds = 0.1f;
constexpr int kLineVibrationMs = 13;

// The guard to run before indexing boardGirds, since rows and columns worked out from a drag can
// fall outside 0..7.
bool onGrid(int row, int col) {
  return row >= 0 && row < GameBoard::kRows && col >= 0 && col < GameBoard::kCols;
}


}  // namespace

// --- building ---------------------------------------------------------------------------------------

GameBoard* GameBoard::create(const std::string& imageName) {
  return eng::createAutoreleased<GameBoard>(imageName);
}

// initData has to come before initView: it nulls the grid and replaces the model, so tutorial
// squares put down by the view would be forgotten in the other order.
bool GameBoard::init(const std::string& imageName) {
  if (!eng::Sprite::init()) return false;
  pendingRemovals.reserve(static_cast<size_t>(kRows * kCols));  // a whole board leaving at once
  initData();
  initView();
  setContentSize(eng::Size(kBoardSize, kBoardSize));
  return true;
}

// Pending clears, game-over timers and animations must never reach a board that is gone, nor keep
// moving sprites that someone else still holds.
GameBoard::~GameBoard() {
  // The commit timers capture a bare `this`, so they are cancelled before the members go away.
  unscheduleAllCallbacks();
  stopAllActions();
  for (eng::Node* child : getChildren()) stopSubtreeActions(child);
}

// Works depth first, because actions can run on a block's own children as well as on the block.
void GameBoard::stopSubtreeActions(eng::Node* node) {
  node->stopAllActions();
  for (eng::Node* child : node->getChildren()) stopSubtreeActions(child);
}

// Only forgets the sprites. They are not removed from the board here, so blocks already shown
// would stay on screen without a grid entry.
void GameBoard::initData() {
  for (auto& row : boardGirds) row.fill(nullptr);
  placedGirds.clear();
  previewSprites.clear();
  highlightRecord.clear();
  pendingPlaceScore = 0;
  videoCellRow = videoCellCol = 0;
  isPopingFlash = false;
  mostRow = mostCol = -1;

  GameData* data = GameData::getInstance();
  // A fresh model starts with an empty board and tray; mode and score are then carried over from
  // the stored game data.
  model_ = model::GameState{};
  getModel().mode = static_cast<model::Mode>(data->getGameMode());
  getModel().score = data->getCurScoreNum();
  lastOutcome = model::Outcome{};
  for (auto& row : preFileNums) row.fill(-1);
  for (auto& row : preStars) row.fill(false);
  for (auto& row : preBombs) row.fill(false);
  preScore = data->getCurScoreNum();
  preMoveSteps = moveSteps = 0;
  // A negative count is raised to 0 first, because converted to size_t it would become an enormous
  // length for the assigns below.
  const size_t slots = static_cast<size_t>(std::max(0, data->getNextCellsNum()));
  preCellKinds.assign(slots, 0);
  preCellFileNums.assign(slots, 0);
  preCellHasStar.assign(slots, false);
  preCellIsBomb.assign(slots, false);
}

// Null while the board has no parent or sits under some other node, so callers test the result
// before using it.
GameLayer* GameBoard::getGameLayer() const { return dynamic_cast<GameLayer*>(getParent()); }

// --- grid -------------------------------------------------------------------------------------------

eng::Vec2 GameBoard::getPositionByRowCol(int row, int col) const {
  // Gives the centre of a square: (row 2, col 5) is at x = 82 * 5 + 40 = 450, y = 82 * 2 + 40 =
  // 204. getRowColByPosition turns that point back into the same square.
  return eng::Vec2(kGirdSize * col + 40, kGirdSize * row + 40);
}

Pos GameBoard::getRowColByPosition(const eng::Vec2& point) const {
  Pos square;
  // For example y = -30 gives -0.37 and so row 0, but y = -90 gives row -1. Large values are not
  // clamped either: 668 / 82 gives 8, so callers still need onGrid.
  square.row = static_cast<int>(point.y / kGirdSize);  // toward zero: just left of or below the board is 0
  square.col = static_cast<int>(point.x / kGirdSize);
  return square;
}

// Asks whether the square would be filled if the previewed piece were dropped. Preview sprites sit
// on square centres, so their positions convert back to the squares they cover; showPreviewSprites
// must have moved them first.
bool GameBoard::canClearGird(int row, int col) const {
  if (!onGrid(row, col)) return false;
  if (boardGirds[row][col]) return true;
  return std::any_of(previewSprites.begin(), previewSprites.end(), [&](const eng::Sprite* preview) {
    const Pos at = getRowColByPosition(preview->getPosition());
    return at.row == row && at.col == col;
  });
}

bool GameBoard::canClearRow(int row) const {
  for (int col = 0; col < kCols; ++col) {
    if (!canClearGird(row, col)) return false;
  }
  return true;
}

bool GameBoard::canClearCol(int col) const {
  for (int row = 0; row < kRows; ++row) {
    if (!canClearGird(row, col)) return false;
  }
  return true;
}

bool GameBoard::isBoardEmptyFor(const std::vector<Pos>& squares) const {
  // all_of is true for an empty list, so without this line a piece with no squares would seem to
  // fit.
  if (squares.empty()) return false;
  return std::all_of(squares.begin(), squares.end(),
                     [&](const Pos& p) { return onGrid(p.row, p.col) && !getModel().board.isOccupied(p.row, p.col); });
}

bool GameBoard::isBoardEmpty() const { return getModel().board.empty(); }

eng::Sprite* GameBoard::getGirdAt(int row, int col) const {
  return onGrid(row, col) ? boardGirds[row][col] : nullptr;
}

eng::Sprite* GameBoard::addGirdAt(int row, int col, int fileNum) {
  // The grid test comes first and short-circuits, so boardGirds is not read out of range.
  if (!onGrid(row, col) || boardGirds[row][col]) {
    eng::log("GameBoard: cannot put a square on (%d, %d): off the board or taken", row, col);
    return nullptr;
  }
  eng::Sprite* gird = Cell::createGird(fileNum);
  // Leaves before anything is written, so grid and model stay as they were.
  if (!gird) return nullptr;
  gird->setPosition(getPositionByRowCol(row, col));
  addChild(gird);
  boardGirds[row][col] = gird;
  // Sprite grid and model are written together. The colour comes from the tag, which the
  // highlighting code also reads as the square's colour.
  getModel().board.put(row, col, gird->getTag());
  return gird;
}

bool GameBoard::addMarkerAt(int row, int col, model::Mark mark) {
  eng::Sprite* gird = getGirdAt(row, col);
  // The sprite's marker is tried first; when that fails the model's square stays unmarked and the
  // two still agree.
  if (!gird || !Cell::addMarker(gird, mark)) return false;
  // put writes the colour as well as the mark, so the present colour is read back and passed
  // along.
  getModel().board.put(row, col, getModel().board.colourAt(row, col), mark);
  return true;
}

// --- where a piece lands ----------------------------------------------------------------------------

GameBoard::Landing GameBoard::findLanding(Cell* piece) const {
  Landing landing;
  eng::Vec2 origin = piece->convertToWorldSpace(eng::Vec2());
  eng::Node* parent = piece->getParent();
  if (parent && !dynamic_cast<TouchBoard*>(parent)) origin += parent->getPosition();
  landing.dropPoint = convertToNodeSpace(origin);
  // Tests the piece's origin, the centre of its box, not its squares. Some squares may still hang
  // over the edge, and testSquare refuses those. On this early return `squares` stays empty.
  if (!eng::Rect(0, 0, kBoardSize, kBoardSize).containsPoint(landing.dropPoint)) return landing;

  landing.onBoard = true;
  const eng::Vec2 headCentre = landing.dropPoint + piece->getHeadPosition();
  landing.head = getRowColByPosition(headCentre);
  landing.squares = piece->getCoodsByHeadCood(landing.head);
  // For a head centre at (130, 95) the square is row 1, column 1, centred at (122, 122), so snap
  // is (-8, 27). The squares are one pitch apart, so the same shift centres the others too.
  landing.snap = getPositionByRowCol(landing.head.row, landing.head.col) - headCentre;
  return landing;
}

GameBoard::Legality GameBoard::testSquare(const Pos& square, Cell* piece) const {
  if (!onGrid(square.row, square.col)) return Legality::Illegal;
  // Only a video piece in survival may cover squares: it blasts whatever lies under it.
  const bool mayCover = piece->getIsVideoCell() && inSurvival();
  // The model is asked, not the sprites: a drop is played on it at once, while the sprites of
  // cleared squares may still be waiting to leave.
  if (getModel().board.isOccupied(square.row, square.col) && !mayCover) return Legality::Illegal;
  if (!tutorialAllows(square)) return Legality::TutorialRefused;
  return Legality::Legal;
}

// The first failing square decides. A piece without squares has nowhere to land.
GameBoard::Legality GameBoard::testPlacement(const std::vector<Pos>& squares, Cell* piece) const {
  if (squares.empty()) return Legality::Illegal;
  for (const Pos& square : squares) {
    // The order of squares matters to addCell: if an early square is refused by the tutorial and a
    // later one is occupied, the answer is TutorialRefused, not Illegal.
    const Legality legality = testSquare(square, piece);
    if (legality != Legality::Legal) return legality;
  }
  return Legality::Legal;
}

// The tutorials steer the player onto the one spot their board was prepared for.
bool GameBoard::tutorialAllows(const Pos& square) const {
  const GameData* data = GameData::getInstance();
  const bool inCentre = square.row >= 3 && square.row <= 4 && square.col >= 3 && square.col <= 4;
  // The guides are checked in this order and the first one switched on decides alone. Each square
  // of the piece has to pass, so the limit covers the whole shape.
  if (data->getNeedShowGuide()) return inCentre;
  if (data->getNeedShowSurvivalGuide()) return inCentre;
  // A single square is allowed, so a piece of two or more squares cannot be placed during this
  // guide.
  if (data->getNeedShowBombGuide()) return square.row == 4 && square.col == 3;
  const GameLayer* layer = getGameLayer();
  if (data->getNeedShowVideoCellGuide() && layer && layer->getInVideoCellGuide()) {
    // Allows the 3 x 3 area around the chosen centre. Until a centre is set both fields are -1,
    // and square (0, 0) alone would pass.
    return std::abs(square.row - mostRow) <= 1 && std::abs(square.col - mostCol) <= 1;
  }
  return true;
}

// --- preview while dragging -------------------------------------------------------------------------

bool GameBoard::canPlaceAt(Cell* piece, const Pos& head) const {
  return piece && testPlacement(piece->getCoodsByHeadCood(head), piece) == Legality::Legal;
}

void GameBoard::preAddCell(Cell* piece) {
  if (!piece) return;
  const Landing landing = findLanding(piece);
  if (!landing.onBoard || testPlacement(landing.squares, piece) != Legality::Legal) {
    hidePreview();
    return;
  }
  // Read before highlightLine fills the record, because afterwards the first highlight could not
  // be told from a later one.
  const bool recordWasEmpty = highlightRecord.empty();
  // Must precede the line tests below, which count the preview sprites as filled squares.
  showPreviewSprites(piece, landing);
  if (piece->getIsVideoCell() && inSurvival()) return;  // a blast clears no lines: nothing to preview

  std::vector<bool> clearingRows(kRows, false), clearingCols(kCols, false);
  bool changed = false;
  for (const Pos& square : landing.squares) {
    // Several squares may share a row, so a line can be handled more than once; the repeat finds
    // its squares recorded and reports no change. `|=` still makes the call when `changed` is
    // already true.
    if (canClearRow(square.row)) changed |= highlightLine(true, square.row, piece->getFileNum(), clearingRows);
    if (canClearCol(square.col)) changed |= highlightLine(false, square.col, piece->getFileNum(), clearingCols);
  }
  // Runs after the loop, since only then are both lists of clearing lines complete.
  changed |= releaseHighlightsOutside(clearingRows, clearingCols);

  // One pulse each time the set of lines that would clear changes, never while the piece rests.
  const bool anyClearing = std::find(clearingRows.begin(), clearingRows.end(), true) != clearingRows.end() ||
                           std::find(clearingCols.begin(), clearingCols.end(), true) != clearingCols.end();
  if (anyClearing && (changed || recordWasEmpty) && GameData::getInstance()->getIsShakeOn()) {
    CPlatformDelegate::getInstance()->doShake(kLineVibrationMs);
  }
}

void GameBoard::showPreviewSprites(Cell* piece, const Landing& landing) {
  const std::vector<Pos>& girds = piece->getGirds();
  for (size_t i = 0; i < landing.squares.size() && i < girds.size(); ++i) {
    // Offsets are counted from the head. With a head position of (-41, 0), a square one column to
    // the right lies at (41, 0) from the piece's origin.
    const eng::Vec2 inPiece = piece->getHeadPosition() + eng::Vec2(kGirdSize * girds[i].col, kGirdSize * girds[i].row);
    const eng::Vec2 at = landing.dropPoint + inPiece + landing.snap;
    // Sprites made by an earlier call are just moved and shown. Frame and tag are set once at
    // creation, and the set lasts until addCell removes it.
    if (i < previewSprites.size()) {
      previewSprites[i]->setPosition(at);
      previewSprites[i]->setVisible(true);
      continue;
    }
    const int colour = girds[i].girdSprite ? girds[i].girdSprite->getTag() : piece->getFileNum();
    eng::Sprite* preview = eng::Sprite::createWithSpriteFrameName(
        piece->getIsVideoCell() ? std::string("game_power_bg.png") : Cell::blockFrameName(colour));
    preview->setTag(colour);
    preview->setOpacity(kPreviewOpacity);
    preview->setPosition(at);
    addChild(preview, kPreviewZ);
    previewSprites.push_back(preview);
  }
}

void GameBoard::hidePreview() {
  // The sprites stay in the list at their last positions, ready to be moved by the next preview.
  for (eng::Sprite* preview : previewSprites) preview->setVisible(false);
  restoreHighlights();
}

bool GameBoard::highlightLine(bool isRow, int line, int fileNum, std::vector<bool>& clearingLines) {
  // Marked even when no square needs recolouring; otherwise releaseHighlightsOutside would undo a
  // line that is still clearing.
  clearingLines[line] = true;
  bool changed = false;
  for (int j = 0; j < (isRow ? kCols : kRows); ++j) {
    const int row = isRow ? line : j;
    const int col = isRow ? j : line;
    eng::Sprite* gird = boardGirds[row][col];
    // A square with no block is covered by the preview alone. One already recorded must be
    // skipped, because its tag now holds the highlight colour and would overwrite the original in
    // the record.
    if (!gird || highlightRecord.count({row, col})) continue;
    // Saved before recolourGird, which replaces the tag.
    highlightRecord[{row, col}] = gird->getTag();
    recolourGird(row, col, fileNum);
    changed = true;
  }
  return changed;
}

bool GameBoard::releaseHighlightsOutside(const std::vector<bool>& clearingRows,
                                         const std::vector<bool>& clearingCols) {
  bool changed = false;
  for (auto it = highlightRecord.begin(); it != highlightRecord.end();) {
    const auto [row, col] = it->first;
    // A square is kept while either of its lines still clears: if row 3 no longer does but column
    // 5 does, (3, 5) stays highlighted and the rest of row 3 gets its colours back.
    if (clearingRows[row] || clearingCols[col]) {
      ++it;
      continue;
    }
    recolourGird(row, col, it->second);
    it = highlightRecord.erase(it);
    changed = true;
  }
  return changed;
}

void GameBoard::restoreHighlights() {
  for (const auto& [square, colour] : highlightRecord) recolourGird(square.first, square.second, colour);
  highlightRecord.clear();
}

// A square's colour is its sprite's tag, so frame and tag always change together.
void GameBoard::recolourGird(int row, int col, int fileNum) {
  eng::Sprite* gird = getGirdAt(row, col);
  if (!gird) return;  // cleared since it was recoloured
  gird->setSpriteFrame(Cell::blockFrameName(fileNum));
  gird->setTag(fileNum);
}

// --- commit on release ------------------------------------------------------------------------------

bool GameBoard::addCell(Cell* piece) {
  // The preview goes before any test, so it disappears whether the drop is taken or refused.
  for (eng::Sprite* preview : previewSprites) preview->removeFromParent();
  previewSprites.clear();
  if (!piece) return false;

  const Landing landing = findLanding(piece);
  if (!landing.onBoard) return false;
  // Stored before the legality test, so a refused drop on the board also replaces the previous
  // list.
  placedGirds = landing.squares;
  const Legality legality = testPlacement(placedGirds, piece);
  if (legality == Legality::Illegal) return false;
  if (legality == Legality::TutorialRefused) {
    restoreHighlights();
    return false;
  }
  // The recoloured squares are about to clear and keep the piece's colour until they go.
  highlightRecord.clear();

  if (piece->getIsVideoCell() && inSurvival()) {
    commitVideoCell(piece, landing);
  } else {
    commitCell(piece, landing);
  }
  return true;
}

// The tray slot the piece sits in plays from the model's tray; a piece held elsewhere (a test, a tool) is
// played as it is.
model::Outcome GameBoard::playOnModel(Cell* piece, const Pos& head) {
  const TouchBoard* tray = getTouchBoard();
  const int slot = tray ? tray->slotOfPiece(piece) : -1;
  // The slot must also hold a piece in the model; if not, the drop takes the scratch path below.
  if (slot >= 0 && getModel().tray[static_cast<size_t>(slot)].present()) {
    const model::Outcome outcome = model::play(getModel(), {slot, head.row, head.col});
    if (outcome.placed()) {
      // The game's journal keeps the drop, whatever made it (a finger, the keys, the automation, a replay).
      model::Intent intent = model::Place{slot, head.row, head.col};
      // Passes the address of a local, so a receiver that needs the intent later has to copy it.
      eng::NotificationCenter::shared().postNotification("journalIntent", &intent);
    }
    return outcome;
  }
  // Plays on a copy with the piece put in slot 0, so the real tray is not used up. A star takes
  // precedence if the piece carries both marks.
  model::GameState scratch = getModel();
  scratch.tray[0] = model::Piece{piece->getType(), piece->getFileNum(),
                                 piece->getHasStar() ? model::Mark::Star : piece->getIsBomb() ? model::Mark::Bomb : model::Mark::None,
                                 piece->getIsVideoCell()};
  const model::Outcome outcome = model::play(scratch, {0, head.row, head.col});
  // The tray must be restored from the current model before the next line overwrites that model.
  scratch.tray = getModel().tray;
  model_ = scratch;
  return outcome;
}

// A video piece leaves nothing on the board: its squares slide into place and vanish, then the blast runs.
void GameBoard::commitVideoCell(Cell* piece, const Landing& landing) {
  lastOutcome = playOnModel(piece, landing.head);
  Audio::getInstance()->playEffect("audio/put2.mp3");
  for (const Pos& square : landing.squares) {
    if (!square.girdSprite) continue;
    // RemoveSelf comes last in the sequence, so each sprite takes itself away after its slide.
    // None is entered in boardGirds.
    square.girdSprite->runAction(
        eng::Sequence::create(eng::MoveBy::create(kSnapSeconds, landing.snap), eng::RemoveSelf::create()));
  }
  // Kept in fields because the landing no longer exists when the blast runs 0.1 s later.
  videoCellRow = landing.head.row;
  videoCellCol = landing.head.col;
  scheduleOnce([this](float delta) { afterAddVideoCell(delta); }, kAfterCommitSeconds, "afterAddVideoCell");
}

void GameBoard::commitCell(Cell* piece, const Landing& landing) {
  lastOutcome = playOnModel(piece, landing.head);
  Audio::getInstance()->playEffect("audio/put2.mp3");
  for (const Pos& square : landing.squares) {
    eng::Sprite* gird = square.girdSprite;
    if (!gird) continue;
    // A square's position is relative to the piece's origin, so adding the drop point gives its
    // place in board space, and the change of parent causes no visible jump.
    const eng::Vec2 onBoard = landing.dropPoint + gird->getPosition();
    // Moved, not copied: the sprite keeps its actions (a pending size change) and its marker.
    gird->retain();
    // The extra reference taken above keeps the sprite alive between its two parents; if the piece
    // held the last one, this removal would destroy it.
    gird->removeFromParentAndCleanup(false);
    addChild(gird);
    gird->release();
    boardGirds[square.row][square.col] = gird;
    gird->setPosition(onBoard);
    // Moves by the same shift the preview used, so the block ends on its square's centre.
    gird->runAction(eng::MoveBy::create(kSnapSeconds, landing.snap));
  }

  // Points of a move that clears lines are paid together with the lines.
  const int points = lastOutcome.placePoints;
  if (lastOutcome.lineCount > 0) {
    pendingPlaceScore = points;
  } else {
    // Reset so that an amount left from an earlier clearing move is not paid again.
    pendingPlaceScore = 0;
    if (GameLayer* layer = getGameLayer()) {
      layer->updateScore(points);
    } else {
      eng::log("GameBoard: no game screen to receive %d points", points);
    }
  }
  scheduleOnce([this](float delta) { afterAddCell(delta); }, kAfterCommitSeconds, "afterAddCell");
}
