// Fixture for tray tests: the game screen of the rules tests plus boards prepared with a known amount of
// room, an independent answer to "does this kind fit there", and helpers that empty and refill the tray.
#pragma once

#include <string>
#include <vector>

#include "../rules/RulesFixture.h"
#include "game/rules/CellCatalogue.h"

class TrayFixture : public RulesFixture {
 protected:
  // How much of the board is left empty.
  enum class Room {
    Everything,  // an empty board
    TwoRows,     // rows 0 and 1 empty, the rest full: a piece fits exactly when it is at most 2 rows tall
    OneSquare,   // only (4, 4) empty: only the single square fits
    Nothing,     // a full board
  };

  static const char* roomName(Room room) {
    switch (room) {
      case Room::Everything: return "everything";
      case Room::TwoRows: return "two rows";
      case Room::OneSquare: return "one square";
      case Room::Nothing: return "nothing";
    }
    return "?";
  }

  // A fresh game screen in `mode` at `score`, replacing any built before.
  void buildScreenFor(GAMEMODE mode, int score) {
    if (layer) layer->removeFromParent();
    setMode(mode);
    GameData::getInstance()->setCurScoreNum(score);
    buildScreen();
  }

  void prepareBoard(Room room) {
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if (!isFree(room, row, col)) fill(row, col);
      }
    }
  }

  static bool isFree(Room room, int row, int col) {
    switch (room) {
      case Room::Everything: return true;
      case Room::TwoRows: return row < 2;
      case Room::OneSquare: return row == 4 && col == 4;
      case Room::Nothing: return false;
    }
    return false;
  }

  // Whether an unturned piece of `kind` fits on a board prepared with `room`, from the catalogue alone.
  static bool fits(Room room, int kind) {
    const CellKindInfo* info = findCellKind(kind);
    if (!info) return false;
    switch (room) {
      case Room::Everything: return true;
      case Room::TwoRows: return info->height <= 2;
      case Room::OneSquare: return info->count == 1;
      case Room::Nothing: return false;
    }
    return false;
  }

  void emptyTray() {
    for (int slot = 0; slot < tray->getNextCellsNum(); ++slot) tray->removeCellFromSlot(slot);
  }

  // Empties the tray and asks for a new set, as the board does once the last piece is placed; one frame
  // then passes so the pieces of refused sets are freed.
  std::vector<Cell*> refill(bool firstIsSingle = false) {
    emptyTray();
    tray->createNextCells(firstIsSingle);
    std::vector<Cell*> set = tray->getNextCellsVec();
    step(kFrame);
    return set;
  }

  std::vector<int> slotKinds() const {
    std::vector<int> kinds;
    for (const Cell* piece : tray->getNextCellsVec()) kinds.push_back(piece ? piece->getType() : -1);
    return kinds;
  }

  int cellChildren() const {
    int count = 0;
    for (const eng::Node* child : tray->getChildren()) count += dynamic_cast<const Cell*>(child) != nullptr;
    return count;
  }

  static std::string describe(const std::vector<int>& kinds) {
    std::string text;
    for (int kind : kinds) text += std::to_string(kind) + " ";
    return text;
  }
};

// Collects rule breaks seen over many draws, so a broken rule reports once with its first example.
struct Violations {
  int count = 0;
  std::string first;
  void add(const std::string& what) {
    if (count++ == 0) first = what;
  }
};
