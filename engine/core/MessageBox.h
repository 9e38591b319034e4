// The engine's message box: a short text with a title shown to the player. The host installs how it is shown;
// without a hook (headless runs, tests) it is logged. Every box is also recorded, so tests can see it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

struct MessageBoxRecord {
  std::string text;
  std::string title;
};

// Shows the box through the installed hook (on the calling thread: call it from the main thread when a hook
// draws nodes). Never fails: without a hook it is one log line.
void messageBox(const std::string& text, const std::string& title);

// How the host shows a box; an empty hook goes back to logging.
using MessageBoxHook = std::function<void(const std::string& text, const std::string& title)>;
void setMessageBoxHook(MessageBoxHook hook);

// Every box asked for since the last clear, oldest first (the most recent 100 are kept).
std::vector<MessageBoxRecord> shownMessageBoxes();
void clearShownMessageBoxes();

}  // namespace eng
