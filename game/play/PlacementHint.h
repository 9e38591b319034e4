// The practice hint: one placement where a tray piece fits, and showing it on the board.
#pragma once

#include <vector>

#include "game/rules/Pos.h"

class Cell;
class GameBoard;
class GameLayer;

// The squares of the first placement that fits, scanning heads from the bottom row up, left to right;
// empty when the piece fits nowhere.
std::vector<Pos> findPlacement(const GameBoard& board, Cell* piece);
// Blinks that placement on the board (or takes a shown hint away when there is none); returns it.
std::vector<Pos> showPlacementHint(GameBoard& board, Cell* piece);
// The same for the piece in a slot of the running screen's tray; empty for an empty slot.
std::vector<Pos> showPlacementHintFor(GameLayer& screen, int slot);
