// --replay FILE: the journal is read and checked before the game starts, and queued for the game screen.
#pragma once

#include <string>

namespace host {

// "" when the journal is queued, else why it cannot be played back (one line).
std::string queueReplay(const std::string& path);

}  // namespace host
