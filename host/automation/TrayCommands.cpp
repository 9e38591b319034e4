// Tray commands as a finger would make them.
#include "host/automation/TrayCommands.h"

#include <string>

#include "engine/core/Controls.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "game/input/PlayIntents.h"
#include "game/play/GameLayer.h"
#include "game/play/TouchBoard.h"
#include "game/state/GameData.h"
#include "host/automation/Arguments.h"
#include "host/automation/GameState.h"

namespace host::automation {

using nlohmann::json;

namespace {

constexpr int kFingerId = 0;
constexpr float kPastThreshold = 40;  // a move that surely leaves the tray's drag threshold behind

// Why the tray cannot take a command now, or empty when it can.
std::string trayRefusal(int slot) {
  GameLayer* screen = PlayIntents::gameScreen();
  if (!screen || !screen->getTouchBoard() || !screen->getModel()) return "no game is on screen";
  if (!openDialogs().empty() || !eng::findControls().overlayModals.empty())
    return "a dialog or overlay is open: " + openDialogs().dump() + " " + openOverlays().dump();
  if (screen->getIsGameOver()) return "the game is over";
  TouchBoard* tray = screen->getTouchBoard();
  if (slot >= static_cast<int>(tray->getNextCellsVec().size()) || !tray->getNextCellsVec()[slot])
    return "slot " + std::to_string(slot) + " is empty";
  if (isBusy()) return "the game is busy (wait with {\"cmd\":\"until\",\"what\":\"idle\"})";
  return "";
}

// Moves the finger so that the held piece travels by `travel`, and returns where the finger ends. The tray
// ignores moves that end within the drag threshold of where the touch began, so a drop that needs the
// finger to end there first makes such an ignored move: the piece stays, the finger's reference shifts, and
// the real move then ends outside the threshold.
eng::Vec2 dragBy(eng::EventDispatcher& dispatcher, const eng::Vec2& start, eng::Vec2 finger, const eng::Vec2& travel) {
  if (travel.x == 0 && travel.y == 0) return finger;
  if (TouchBoard::withinDragThreshold(finger + travel - start)) {
    const float limit = TouchBoard::kDragThreshold;
    finger = start + eng::Vec2(travel.x < 0 ? -limit : limit, travel.y < 0 ? -limit : limit);
    dispatcher.touchMoved(kFingerId, finger);
  }
  finger = finger + travel;
  dispatcher.touchMoved(kFingerId, finger);
  return finger;
}

}  // namespace

json placeByDrag(int slot, int row, int col, const Stepper& step) {
  if (std::string refusal = trayRefusal(slot); !refusal.empty()) return fail(refusal);
  GameLayer* screen = PlayIntents::gameScreen();
  TouchBoard* tray = screen->getTouchBoard();
  const Cell* piece = tray->getNextCellsVec()[static_cast<size_t>(slot)];
  eng::EventDispatcher& dispatcher = eng::Director::shared().getEventDispatcher();

  const eng::Vec2 start = tray->slotWorldPoint(slot);
  eng::Vec2 finger = start;
  dispatcher.touchBegan(kFingerId, finger);
  if (tray->getSelectCell() != piece) {
    dispatcher.touchEnded(kFingerId, finger);
    return {{"ok", true}, {"placed", false}, {"reason", "the piece cannot be picked up (greyed or held back)"}};
  }
  for (int i = 0; i < kLongestLiftFrames && tray->getIsSelSellMoving(); ++i) step(1);

  // A piece picked for turning jumps above the finger at the first move past the drag threshold; then it
  // follows the finger one for one in tray units.
  if (tray->getIsRotating()) {
    finger = finger + eng::Vec2(0, kPastThreshold);
    dispatcher.touchMoved(kFingerId, finger);
  }
  finger = dragBy(dispatcher, start, finger, tray->travelToHead(slot, row, col));
  dispatcher.touchEnded(kFingerId, finger);
  const bool placed = tray->getNextCellsVec()[static_cast<size_t>(slot)] == nullptr;
  return {{"ok", true}, {"placed", placed}};
}

json rotateByTaps(int slot, const Stepper& step) {
  if (GameData::getInstance()->getGameMode() != GAMEMODE_SURVIVAL) return fail("the rotation power is survival's");
  if (std::string refusal = trayRefusal(slot); !refusal.empty()) return fail(refusal);
  TouchBoard* tray = PlayIntents::gameScreen()->getTouchBoard();
  if (!tray->getIsRotating()) {
    if (!tray->canRotate()) return fail("the rotation power needs " + std::to_string(TouchBoard::kStarsPerRotation) +
                                        " stars (" + std::to_string(tray->getStarCount()) + " now)");
    const std::vector<eng::ControlInfo> controls = pressableControls();
    const eng::ControlInfo* power = eng::findControl(controls, "tray.rotate");
    if (power && power->enabled) eng::tapAt(eng::centreOf(power->worldRect));
    step(1);
    if (!tray->getIsRotating()) return fail("the rotation power is refused now");
  }
  eng::tapAt(tray->slotWorldPoint(slot));
  return {{"ok", true}, {"turned", tray->slotIsTurning(slot)}};
}

}  // namespace host::automation
