// What the desktop shortcuts do, whatever screen runs: help (F1, ?), a new game of the current mode (Ctrl+N),
// undo in practice (Ctrl+Z) and the back key on the desktop's own dialogs. Each answers whether it acted.
// Main thread only.
#pragma once

namespace Shortcuts {

bool toggleHelp();
// On the game screen: a new game of its mode, after a question while the game is in progress; on the home
// screen: a new game of the mode played last, after a question when that mode has a saved game.
bool newGame();
// Practice's undo button, when it can be pressed now.
bool undo();
// Closes the topmost help, settings or question dialog.
bool closeTopDialog();

}  // namespace Shortcuts
