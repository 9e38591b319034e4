// The short key help shown the first time a key is pressed in a game; once shown it is never shown again
// (a stored flag).
#pragma once

namespace KeyHelp {

constexpr const char* kShownKey = "keyHelpShown";
constexpr const char* kNodeName = "keyHelp";
constexpr float kShowSeconds = 8.0f;

// Shows the help over the running game screen unless it was shown before.
void showOnce();

}  // namespace KeyHelp
