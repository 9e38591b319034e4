// Fixture for tests that play the tray with a finger: the game screen of the tray tests with stand-in art for
// the survival controls, known pieces put into slots, and touches injected in tray or board terms.
#pragma once

#include <string>
#include <vector>

#include "TrayFixture.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "game/shell/GameConfig.h"

class TrayTouchFixture : public TrayFixture {
 protected:
  void SetUp() override {
    TrayFixture::SetUp();
    registerPlaceholderFrames({"game_power_1.png", "game_power_bord_circle.png", "game_power_arrow_common.png",
                               "game_power_arrow_light.png", "game_power_effect.png", "game_power_numbg.png",
                               "game_power_circle.png", "game_power_video.png", "result_record_mask.png",
                               "game_block_gray.png"},
                              eng::Size(80, 80));
  }

  // A screen whose tray holds exactly `kinds`, slot by slot (-1 leaves the slot empty).
  void buildWithTray(GAMEMODE mode, const std::vector<int>& kinds) {
    buildScreenFor(mode, 0);
    for (int slot = 0; slot < tray->getNextCellsNum(); ++slot) {
      const int kind = slot < static_cast<int>(kinds.size()) ? kinds[slot] : -1;
      if (kind < 0) {
        tray->removeCellFromSlot(slot);
      } else {
        putInSlot(slot, kind);
      }
    }
  }

  Cell* putInSlot(int slot, int kind) {
    tray->removeCellFromSlot(slot);
    Cell* piece = Cell::create(kind, 4, false, false);
    piece->setPosition(home(slot));
    piece->setScale(tray->getCellScale());
    piece->setTag(slot);
    tray->addChild(piece);
    tray->setSlotPiece(static_cast<int>(slot), piece);
    return piece;
  }

  eng::Vec2 home(int slot) const { return tray->getNextCellsVecPos()[static_cast<size_t>(slot)]; }
  Cell* slotPiece(int slot) const { return tray->getNextCellsVec()[static_cast<size_t>(slot)]; }

  static float liftHeight() { return TouchBoard::kLiftAboveFinger * GameConfig::getInstance()->getHScale(); }

  // The finger (world) that holds a lifted piece with its head square just off the centre of (row, col).
  eng::Vec2 fingerOver(const Cell* piece, int row, int col) const {
    const eng::Vec2 origin = board->getPositionByRowCol(row, col) + eng::Vec2(13, -17) - piece->getHeadPosition();
    const eng::Vec2 inTray = tray->convertToNodeSpace(board->convertToWorldSpace(origin));
    return tray->convertToWorldSpace(inTray - tray->getDragOffset() - eng::Vec2(0, liftHeight()));
  }

  eng::Vec2 world(const eng::Vec2& trayPoint) const { return tray->convertToWorldSpace(trayPoint); }

  static eng::EventDispatcher& input() { return eng::Director::shared().getEventDispatcher(); }
  static void down(const eng::Vec2& at, int id = 0) { input().touchBegan(id, at); }
  static void moveTo(const eng::Vec2& at, int id = 0) { input().touchMoved(id, at); }
  static void up(const eng::Vec2& at, int id = 0) { input().touchEnded(id, at); }

  // A tap in tray coordinates: down and up in the same frame.
  void tapTray(const eng::Vec2& trayPoint) {
    down(world(trayPoint));
    up(world(trayPoint));
  }

  // Picks the slot's piece up at its home, waits for the lift, drags it over (row, col) and lets go.
  void dragToSquare(int slot, int row, int col) {
    Cell* piece = slotPiece(slot);
    ASSERT_NE(piece, nullptr) << "slot " << slot << " is empty";
    down(world(home(slot)));
    step(0.15);
    const eng::Vec2 finger = fingerOver(piece, row, col);
    moveTo(finger);
    step(kFrame);
    up(finger);
  }

  int countPlayed(const std::string& sound) const {
    int count = 0;
    for (const std::string& played : sounds()) count += played == sound;
    return count;
  }
};
