// A piece: one catalogue kind drawn as child block sprites, with its colour, markers and quarter turn.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "game/model/Board.h"
#include "game/rules/Pos.h"

class Cell : public eng::Sprite {
 public:
  // A random colour; `flag` is kept for the callers' shape and has no effect. Null when building fails.
  static Cell* create(int kind, bool flag, bool hasStar, bool isBomb);
  // The given colour (a restored tray); a colour outside 1..7 becomes 7.
  static Cell* create(int kind, int fileNum, bool hasStar, bool isBomb);
  // One block sprite of colour `fileNum` tagged with it; a colour outside 1..7 becomes 1 (boardColour).
  static eng::Sprite* createGird(int fileNum);
  // Block sprites come from a pool of ones that have left the tree (cleared squares, pieces gone), reset as
  // new, each with room for its marker and the grey-out's colour: pieces are dealt and squares cleared every
  // move. The pool holds at least `count` once prepared (at loading).
  static eng::Sprite* takeBlock(int fileNum);
  static void prepareBlockPool(size_t count);
  // The colour a board square shows for a stored one: a value outside 1..7 becomes 1.
  static int boardColour(int fileNum);
  // The colour of a piece made with `fileNum`: -1 draws one, a value outside 1..7 becomes 7.
  static int pieceColour(int fileNum);
  // The frame name of a block of colour `fileNum`.
  static const std::string& blockFrameName(int fileNum);  // made once per colour
  // Puts a star or bomb on its block: small, in the upper right corner, so the colour's carved mark in the
  // block's middle stays in sight.
  static void placeMarker(eng::Sprite* marker, const eng::Sprite* block);
  // Gives a block sprite the marker's child, named "star" or "bomb" as the view finds it; false for no mark
  // or when the art is missing.
  static bool addMarker(eng::Sprite* block, model::Mark mark);
  // A uniformly drawn colour 1..7 from the engine's shared random engine.
  static int randomFileNum();

  Cell() = default;
  using eng::Sprite::init;
  bool init(int kind, bool flag, bool hasStar, bool isBomb);
  // Resets the data to `kind` without drawing anything.
  void initData(int kind);
  // Fills the squares from the catalogue, fixes the colour and draws; `girds` must be empty.
  void initView(bool flag);

  virtual int getType() const { return type; }
  virtual void setType(int value) { type = value; }
  virtual int getpreType() const { return preType; }
  virtual void setpreType(int value) { preType = value; }
  virtual eng::Vec2 getHeadPosition() const { return headPosition; }
  virtual void setHeadPosition(const eng::Vec2& value) { headPosition = value; }
  virtual int getGirdCount() const { return girdCount; }
  virtual void setGirdCount(int value) { girdCount = value; }
  virtual int getRotateNums() const { return rotateNums; }
  virtual void setRotateNums(int value) { rotateNums = value; }
  virtual int getColGirdsNum() const { return colGirdsNum; }  // height in rows
  virtual void setColGirdsNum(int value) { colGirdsNum = value; }
  virtual int getRowGirdsNum() const { return rowGirdsNum; }  // width in columns
  virtual void setRowGirdsNum(int value) { rowGirdsNum = value; }
  virtual int getFileNum() const { return fileNum; }
  virtual void setFileNum(int value) { fileNum = value; }
  virtual bool getHasStar() const { return hasStar; }
  virtual void setHasStar(bool value) { hasStar = value; }
  virtual bool getIsBomb() const { return isBomb; }
  virtual void setIsBomb(bool value) { isBomb = value; }
  virtual bool getIsVideoCell() const { return isVideoCell; }
  virtual void setIsVideoCell(bool value) { isVideoCell = value; }
  virtual bool getInRotating() const { return inRotating; }
  virtual void setInRotating(bool value) { inRotating = value; }

  bool isGray() const { return gray; }
  // The squares in list order, head first, with their sprites once drawn.
  const std::vector<Pos>& getGirds() const { return girds; }

  // The board squares the piece covers with its head on `head`; flags are the head's, sprites the piece's.
  std::vector<Pos> getCoodsByHeadCood(const Pos& head) const;
  // The same for the piece turned about its head by 90, 180 or 270 degrees; other angles leave it unturned.
  std::vector<Pos> getCoodsByHeadCood(const Pos& head, int angle) const;

  // Starts one clockwise quarter turn; ignored while a turn runs.
  void rotateGird(bool flag);
  void rotate_finish_callBack(eng::Node* node);
  // Back to the kind the piece was created with, unturned and in colour.
  void resetCell();
  // A new piece of the current kind at the same place, with a colour of its own and no markers.
  Cell* copySelf(bool flag) const;
  bool isInTouch(const eng::Vec2& point) const;

  // Looks: squares jump to `scale` after `delay`; greyed pieces show faded blocks; a video piece pulses.
  void setGridScale(float scale, float delay);
  void setGridsGray(bool isGray);
  void setVideoCell(bool on);

 private:
  void fillGirdsFromCatalogue();
  void fixColour();
  void drawGirds();
  void clearSquares();

  int type = 0;
  int preType = 0;
  eng::Vec2 headPosition;
  int girdCount = 0;
  int rotateNums = 0;
  int colGirdsNum = 0;
  int rowGirdsNum = 0;
  int fileNum = -1;
  bool hasStar = false;
  bool isBomb = false;
  bool isVideoCell = false;
  bool inRotating = false;
  bool gray = false;
  std::vector<Pos> girds;
};
