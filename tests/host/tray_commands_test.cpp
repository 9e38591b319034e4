// The automation's `place` drags through the real touch path, on the game screen as the game lays it out:
// every square must be reachable, those just above a slot too, where the finger ends inside the tray's drag
// threshold (the tray ignores such moves, so the command must not make one last).
#include <gtest/gtest.h>

#include <string>

#include "../game/play/ScreenFixture.h"
#include "game/play/TouchBoard.h"
#include "game/rules/Cell.h"
#include "host/automation/TrayCommands.h"

class TrayCommandsTest : public ScreenFixture {
 protected:
  // The whole screen in `mode` with a single square in slot 0 and the other slots empty.
  void build(GAMEMODE mode) {
    restartScene();
    setMode(mode);
    buildFullScreen();
    step(2.0);  // the tray has slid in and settled
    for (int slot = 0; slot < tray->getNextCellsNum(); ++slot) tray->removeCellFromSlot(slot);
    Cell* square = Cell::create(0, 4, false, false);
    square->setPosition(tray->getNextCellsVecPos()[0]);
    square->setScale(tray->getCellScale());
    square->setTag(0);
    tray->addChild(square);
    tray->setSlotPiece(static_cast<int>(0), square);
  }
};

TEST_F(TrayCommandsTest, EverySquareOfTheBoardTakesTheDroppedPiece) {
  for (GAMEMODE mode : {GAMEMODE_CLASSIC, GAMEMODE_SURVIVAL}) {
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        SCOPED_TRACE(std::string(modeName(mode)) + " at " + std::to_string(row) + "," + std::to_string(col));
        build(mode);
        const nlohmann::json reply =
            host::automation::placeByDrag(0, row, col, [this](int frames) { step(frames * kFrame); });
        EXPECT_EQ(reply.value("placed", false), true) << reply.dump();
        EXPECT_NE(board->getGirdAt(row, col), nullptr);
      }
    }
  }
}
