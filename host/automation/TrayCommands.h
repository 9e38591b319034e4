// The tray commands of the automation interface, played through the real touch path: a drag from the slot
// to the board for `place`, taps on the power and the piece for `rotate`.
#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Geometry.h"

class TouchBoard;

namespace host::automation {

using Stepper = std::function<void(int frames)>;

// Frames to wait at most for a touched piece to finish lifting before it is carried.
constexpr int kLongestLiftFrames = 30;

// Drags the slot's piece so that its head square lands on (row, col) and releases it.
nlohmann::json placeByDrag(int slot, int row, int col, const Stepper& step);
// The survival rotation power on the slot's piece: the power is pressed first when it is not active.
nlohmann::json rotateByTaps(int slot, const Stepper& step);

}  // namespace host::automation
