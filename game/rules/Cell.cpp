// Building, colouring, turning and drawing a piece from its catalogue row.
#include "game/rules/Cell.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <new>

#include "engine/core/Actions.h"
#include "engine/core/ReusePool.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/model/Dealer.h"
#include "game/play/TouchBoard.h"
#include "game/rules/CellCatalogue.h"
#include "game/shell/Audio.h"

namespace {

// drawGirds adds shadow and block square by square, so these separate depths keep a later square's
// shadow from covering an earlier square's block. Video masks lie above both.
constexpr int kShadowZ = 0;
constexpr int kBlockZ = 1;
constexpr int kVideoMaskZ = 2;
constexpr float kTurnSeconds = 0.1f;
constexpr uint8_t kGrayOpacity = 100;

bool isColour(int fileNum) { return fileNum >= 1 && fileNum <= 7; }

// The colour is set before init, because init draws the piece at once and fixColour reads it then;
// -1 passes through and becomes a drawn colour. Until autorelease this function owns the piece, so
// a failed init deletes it directly.
Cell* buildCell(int kind, int fileNum, bool hasStar, bool isBomb) {
  Cell* cell = new (std::nothrow) Cell();
  if (!cell) return nullptr;
  cell->setFileNum(fileNum);
  if (!cell->init(kind, false, hasStar, isBomb)) {
    eng::log("Cell: could not build a piece of kind %d", kind);
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

}  // namespace

Cell* Cell::create(int kind, bool flag, bool hasStar, bool isBomb) { return buildCell(kind, -1, hasStar, isBomb); }

Cell* Cell::create(int kind, int fileNum, bool hasStar, bool isBomb) {
  return buildCell(kind, fileNum, hasStar, isBomb);
}

// Names are asked for every block of every piece dealt; the seven colours' (and any other number asked
// for) are made once and kept.
const std::string& Cell::blockFrameName(int fileNum) {
  // Map entries don't move when others are inserted, so a returned reference stays valid while
  // further names are added.
  static std::map<int, std::string> names;
  auto found = names.find(fileNum);
  if (found != names.end()) return found->second;
  // The longest int takes 11 characters, so the name needs at most 11 + 11 + 4 and its terminator,
  // 27 bytes.
  char name[32];
  std::snprintf(name, sizeof name, "game_block_%d.png", fileNum);
  return names.emplace(fileNum, name).first->second;
}

int Cell::boardColour(int fileNum) { return isColour(fileNum) ? fileNum : 1; }

// The -1 test must come first; otherwise the request for a random colour would fall through to 7.
int Cell::pieceColour(int fileNum) {
  if (fileNum == -1) return randomFileNum();
  return isColour(fileNum) ? fileNum : 7;
}

eng::Sprite* Cell::createGird(int fileNum) {
  // Corrected before use so that the frame and the tag agree: asking for 9 gives a block drawn and
  // tagged as 1.
  fileNum = boardColour(fileNum);
  eng::Sprite* gird = takeBlock(fileNum);
  if (gird) gird->setTag(fileNum);
  return gird;
}

namespace {

constexpr size_t kBlockChildRoom = 2;  // a marker and the grey-out's colour

// Never destroyed: blocks outliving the program's end would reach a director that is already gone.
eng::ReusePool<eng::Sprite>& blockPool() {
  static auto* pool = new eng::ReusePool<eng::Sprite>();
  return *pool;
}

eng::Sprite* makePooledBlock(const std::string& frame) {
  eng::Sprite* block = eng::Sprite::createWithSpriteFrameName(frame);
  if (!block) return nullptr;
  block->reserveChildren(kBlockChildRoom);
  return blockPool().keep(block);
}

}  // namespace

eng::Sprite* Cell::takeBlock(int fileNum) {
  const std::string& frame = blockFrameName(fileNum);
  eng::Sprite* block = blockPool().takeFree();
  if (!block) return makePooledBlock(frame);
  // A reused block still has the frame of its last use or of the preparation, so the wanted one is
  // set on each reuse.
  block->setSpriteFrame(frame);
  return block;
}

void Cell::prepareBlockPool(size_t count) {
  while (blockPool().size() < count) {
    // A failed sprite leaves the pool's size unchanged, so going on would loop forever. Colour 1
    // is only a placeholder, since takeBlock sets the frame.
    if (!makePooledBlock(blockFrameName(1))) return;
  }
}

// The marker flags must be stored before initView, which draws the star or bomb from them.
bool Cell::init(int kind, bool flag, bool withStar, bool withBomb) {
  if (!eng::Sprite::init()) return false;
  initData(kind);
  hasStar = withStar;
  isBomb = withBomb;
  initView(false);
  return true;
}

// Sets both kinds alike. Later turns change only the current one, which lets resetCell find the
// way back.
void Cell::initData(int kind) {
  setType(kind);
  preType = kind;
  gray = false;
  girdCount = 0;
  rotateNums = 0;
  colGirdsNum = 0;
  rowGirdsNum = 0;
}

// Squares come first, then the colour, then the drawing that needs both. Filling appends to the
// list, hence the need for an empty one.
void Cell::initView(bool flag) {
  fillGirdsFromCatalogue();
  girdCount = static_cast<int>(girds.size());
  fixColour();
  drawGirds();
}

// A kind outside the catalogue gets no squares and keeps its previous size and head position.
void Cell::fillGirdsFromCatalogue() {
  const CellKindInfo* info = findCellKind(type);
  if (!info) return;
  // The clamp matters because a negative count cast to size_t would ask for an enormous
  // reservation.
  girds.reserve(girds.size() + static_cast<size_t>(std::max(0, info->count)));
  for (int i = 0; i < info->count; ++i) {
    Pos square;
    square.row = info->squares[i].row;
    square.col = info->squares[i].col;
    // Both flags go on the same square, so they mark only the place; hasStar and isBomb decide
    // what is shown there.
    square.carriesStar = square.carriesBomb = (i == info->carrier);
    girds.push_back(square);
  }
  headPosition = info->headPosition;
  colGirdsNum = info->height;
  rowGirdsNum = info->width;
}

int Cell::randomFileNum() { return model::drawColour(eng::randomEngine()); }

// After the first call the colour lies in 1..7 and maps to itself, so redrawing after a turn or
// reset keeps it.
void Cell::fixColour() { fileNum = pieceColour(fileNum); }

void Cell::placeMarker(eng::Sprite* marker, const eng::Sprite* block) {
  constexpr float kCorner = 0.87f, kMarkerScale = 0.56f;  // a badge over the corner
  const eng::Size& size = block->getContentSize();
  // The position is in the block's own coordinates: on a 100 by 100 block the marker is placed at
  // (87, 87).
  marker->setScale(kMarkerScale);
  marker->setPosition(size.width * kCorner, size.height * kCorner);
}

bool Cell::addMarker(eng::Sprite* block, model::Mark mark) {
  if (mark == model::Mark::None) return false;
  const bool star = mark == model::Mark::Star;
  const char* frame = star ? "game_collect_star.png" : "game_collect_bomb.png";
  eng::Sprite* marker = eng::Sprite::createWithSpriteFrameName(frame);
  if (!marker) return false;
  marker->setName(star ? "star" : "bomb");
  placeMarker(marker, block);
  block->addChild(marker);
  return true;
}

void Cell::drawGirds() {
  children_.reserve(children_.size() + 2 * girds.size());  // a shadow and a block each, in one go
  for (Pos& square : girds) {
    const eng::Vec2 at = headPosition + eng::Vec2(kGirdSize * square.col, kGirdSize * square.row);
    eng::Sprite* shadow = eng::Sprite::createWithSpriteFrameName("game_block_shadow.png");
    shadow->setPosition(at + eng::Vec2(0, -2));
    addChild(shadow, kShadowZ);
    // A plain pointer: the sprite belongs to the piece as its child, so the list must be emptied
    // whenever the children are removed.
    square.shadowSprite = shadow;

    eng::Sprite* block = takeBlock(fileNum);
    block->setPosition(at);
    block->setTag(fileNum);
    addChild(block, kBlockZ);
    square.girdSprite = block;

    // Testing carriesStar is enough because both carrier flags are set together. With both hasStar
    // and isBomb set, the star wins.
    if (square.carriesStar && (hasStar || isBomb)) addMarker(block, hasStar ? model::Mark::Star : model::Mark::Bomb);
  }
}

std::vector<Pos> Cell::getCoodsByHeadCood(const Pos& head) const { return getCoodsByHeadCood(head, 0); }

std::vector<Pos> Cell::getCoodsByHeadCood(const Pos& head, int angle) const {
  const bool turned = angle == 90 || angle == 180 || angle == 270;
  std::vector<Pos> placement;
  placement.reserve(girds.size());
  for (const Pos& entry : girds) {
    Pos square = head;
    const int r = entry.row, c = entry.col;
    // With the head on row 4, column 4, a square at offset row 1, column 2 lands on (5, 6)
    // unturned, (6, 3) at 90, (3, 2) at 180 and (2, 5) at 270. Nothing is checked against the
    // board's edges here, so callers must do that.
    switch (turned ? angle : 0) {
      case 90: square.row = head.row + c; square.col = head.col - r; break;
      case 180: square.row = head.row - r; square.col = head.col - c; break;
      case 270: square.row = head.row - c; square.col = head.col + r; break;
      default: square.row = head.row + r; square.col = head.col + c; break;
    }
    square.girdSprite = entry.girdSprite ? entry.girdSprite : head.girdSprite;
    if (turned) {
      square.shadowSprite = head.shadowSprite;
    } else {
      square.shadowSprite = entry.shadowSprite ? entry.shadowSprite : head.shadowSprite;
    }
    placement.push_back(square);
  }
  return placement;
}

void Cell::rotateGird(bool flag) {
  if (inRotating) return;
  Audio::getInstance()->playEffect("audio/put1.mp3");
  setInRotating(true);
  // The guard above ensures that no unfinished turn is stopped here; losing its callback would
  // leave inRotating set and block further turns.
  stopAllActions();
  runAction(eng::Sequence::create(eng::RotateBy::create(kTurnSeconds, 90),
                                  eng::CallFuncN::create([this](eng::Node* node) { rotate_finish_callBack(node); })));
}

// The node spun a quarter turn; now it is replaced, unturned, by the successor's squares.
void Cell::rotate_finish_callBack(eng::Node* node) {
  // The new kind must be set before initView looks it up, and the old squares cleared before new
  // ones are appended. The rotation returns to 0 because the successor's squares already show the
  // turn. The tray is told last, when the piece is complete and no longer marked as turning.
  setType(rotationSuccessor(type));
  clearSquares();
  initView(false);
  setRotation(0);
  setInRotating(false);
  // Only a tray re-checks where the turned piece fits; a piece held elsewhere has nobody to tell.
  if (auto* tray = dynamic_cast<TouchBoard*>(getParent())) tray->pieceTurned(this);
}

void Cell::clearSquares() {
  rotateNums = 0;
  // Sprites and list go together, since the list's pointers would otherwise outlive the children.
  // This also removes video masks, which the list doesn't hold.
  removeAllChildren();
  girds.clear();
}

void Cell::resetCell() {
  setLocalZOrder(0);
  clearSquares();
  setType(preType);
  initView(false);
  gray = false;
}

Cell* Cell::copySelf(bool flag) const {
  // The bool flag selects the overload that draws a colour; an int there would be taken as the
  // colour. The copy's original kind is the current one, so resetting it doesn't undo turns made
  // before copying.
  Cell* copy = Cell::create(type, flag, false, false);
  if (!copy) return nullptr;
  copy->setPosition(getPosition());
  copy->setTag(getTag());
  copy->setLocalZOrder(getLocalZOrder());
  return copy;
}

// The point must be in the parent's coordinates, like the position. At scale 0.5 the reach is 100.
bool Cell::isInTouch(const eng::Vec2& point) const { return point.distance(getPosition()) < 200 * getScale(); }

void Cell::setGridScale(float scale, float delay) {
  for (const Pos& square : girds) {
    for (eng::Sprite* sprite : {square.girdSprite, square.shadowSprite}) {
      if (!sprite) continue;
      // Each sprite gets a sequence of its own, because an action runs on one node at a time. The
      // zero duration makes the scale jump once the delay is over.
      sprite->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::ScaleTo::create(0, scale)));
    }
  }
}

void Cell::setGridsGray(bool isGray) {
  gray = isGray;
  for (const Pos& square : girds) {
    if (square.girdSprite) square.girdSprite->setOpacity(isGray ? kGrayOpacity : 255);
  }
}

// Always drawn as a video piece whatever `on` says: the tray only ever switches it on.
void Cell::setVideoCell(bool on) {
  setIsVideoCell(on);
  for (const Pos& square : girds) {
    const eng::Vec2 at = headPosition + eng::Vec2(kGirdSize * square.col, kGirdSize * square.row);
    eng::Sprite* mask = eng::Sprite::createWithSpriteFrameName("game_power_mask.png");
    mask->setPosition(at);
    mask->setOpacity(130);
    addChild(mask, kVideoMaskZ);
    // The mask starts at opacity 130, then swings between 0 and 100 in a cycle of 1.2 seconds.
    mask->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::FadeTo::create(0.6f, 0), eng::FadeTo::create(0.6f, 100))));
    if (square.girdSprite) square.girdSprite->setSpriteFrame("game_power_bg.png");
    if (square.shadowSprite) square.shadowSprite->setVisible(false);
  }
}
