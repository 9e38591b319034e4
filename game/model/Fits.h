// Whether a piece fits: the one definition every client uses (game over, greying, hints, keys, automation,
// bots), and the tray-wide playability tests built on it.
#pragma once

#include "game/model/Board.h"
#include "game/model/Tray.h"

namespace model {

struct Head {
  int row = -1;
  int col = -1;
  int angle = 0;  // 0, 90, 180 or 270: how far the piece is turned about its head
  bool found() const { return row >= 0; }
};

// The squares `kind` covers with its head on (row, col), turned about the head by `angle`; 0 when a square
// would leave the board or the kind is not a catalogue kind.
Mask placementMask(int kind, int row, int col, int angle = 0);
// Every square on the board and empty; a video piece may cover occupied squares.
bool fitsAt(const Board& board, int kind, int row, int col, bool mayCover = false);

// The game's playability rule for one piece. A piece wider or taller than every empty run counts as
// unplaceable even where its shape (a diagonal pair) could still be fitted; heads are scanned from the top
// row down to the lowest row a head of that height can have.
bool fitsSomewhere(const Board& board, int kind);
// The head scan alone, without the size filter: whether the shape itself can be fitted.
bool shapeFits(const Board& board, int kind);
// The same with the rotation power: the first placement, in scan order, of the piece or (for a kind that
// turns) one of its quarter turns about the head. Ruled out at once only when too big both ways.
Head fitsTurned(const Board& board, int kind);
// The hint: the one placement of the unturned piece when it has exactly one (size filter first).
Head singleFit(const Board& board, int kind);

struct Playability {
  bool anyPiece = false;
  bool anyPlayable = false;  // a piece fits, or is a video piece
  bool byTurning = false;    // nothing fits as it is, but the rotation power would make one fit
  bool playable() const { return !anyPiece || anyPlayable || byTurning; }
};
// `mayTurn`: survival with the rotation power active or paid for.
Playability trayPlayability(const Board& board, const Tray& tray, bool mayTurn);
// Every piece in the tray fits (video pieces get no exemption): the refills owed after a continue.
bool allFit(const Board& board, const Tray& tray);

}  // namespace model
