// The tray commands of the automation interface, played through the real touch path: a drag from the slot
// to the board for `place`, taps on the power and the piece for `rotate`.
#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Geometry.h"

class Cell;
class GameBoard;
class TouchBoard;

namespace host::automation {

using Stepper = std::function<void(int frames)>;

// Frames to wait at most for a touched piece to finish lifting before it is carried.
constexpr int kLongestLiftFrames = 30;
// Where a finger picks the slot's piece up, in world coordinates.
eng::Vec2 slotPoint(TouchBoard& tray, int slot);
// How far a finger must carry the lifted piece for its head square to land on (row, col): the held piece
// follows the finger one for one in tray units.
eng::Vec2 dropTravel(TouchBoard& tray, GameBoard& board, Cell& piece, int row, int col);

// Drags the slot's piece so that its head square lands on (row, col) and releases it.
nlohmann::json placeByDrag(int slot, int row, int col, const Stepper& step);
// The survival rotation power on the slot's piece: the power is pressed first when it is not active.
nlohmann::json rotateByTaps(int slot, const Stepper& step);

}  // namespace host::automation
