// Short notices from the host: a toast that fades by itself, and the engine's message box as a modal box with
// an OK button. Main thread only.
#pragma once

#include <string>

namespace host::toolkit {

class HostOverlay;

// A line of text near the bottom of the window for a few seconds; touches pass through it.
HostOverlay* showToast(const std::string& text);

// A box with a title, the text and an OK button above everything else; it takes every touch until closed.
HostOverlay* showMessageBox(const std::string& text, const std::string& title);

}  // namespace host::toolkit
