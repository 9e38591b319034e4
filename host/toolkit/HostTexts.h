// The host's own words (overlays, notices) in the player's language: they come from the language's string
// table that the game loaded at start-up, so a translation lives in one place for game and host alike.
#pragma once

#include <cstddef>
#include <string>

namespace host::toolkit {

// The text under `key` in the loaded table (the key itself when the table lacks it, as for the dialogs).
std::string hostText(const std::string& key);
// An engine text the host knows (the settings store's notices) in the player's language; any other text, or
// one the language's table lacks, as it is.
std::string localisedEngineText(const std::string& english);
// "Reward in 3 s" in the player's language; "Reward earned" from 0 on.
std::string rewardCountdownText(int wholeSecondsLeft);
// What a repair of the damaged save file kept: all of it, or `kept` values with some lost.
std::string storeRepairedText(size_t kept, bool complete);

}  // namespace host::toolkit
