// The short key help along the bottom of the game screen: only the keys that work in the game on screen. It
// shows once, at the first key press of the first game (a stored flag), and at the start of every game while
// the player's "show key reminders" setting is on.
#pragma once

#include <string>

#include "game/state/GameMode.h"

namespace eng {
class Node;
}

namespace KeyHelp {

constexpr const char* kShownKey = "keyHelpShown";
constexpr const char* kAlwaysKey = "showKeyHelp";  // the player's setting; off by default
constexpr const char* kNodeName = "keyHelp";
constexpr float kShowSeconds = 8.0f;

// The help for a game of this mode: the rotation key only in survival, undo only in practice.
std::string text(GAMEMODE mode, bool practice);

// Over the running game screen unless it was shown before.
void showOnce();
// On a game screen being built (not yet running), when the player asked for reminders.
void showAtStart(eng::Node* screen);

bool remindersOn();
void setRemindersOn(bool on);

}  // namespace KeyHelp
