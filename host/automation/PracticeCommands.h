// The practice commands of the automation interface: undo the last move, and the hint for a tray piece.
#pragma once

#include <nlohmann/json.hpp>

namespace host::automation {

// Undoes the last move of a practice game; an error reply in any other game or while a move runs.
nlohmann::json undoLastMove();
// Shows the hint for the slot's piece in a practice game; the reply lists its squares ([] when it fits nowhere).
nlohmann::json hintFor(int slot);

}  // namespace host::automation
