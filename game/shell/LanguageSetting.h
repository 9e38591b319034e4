// The player's language choice from the settings dialog: stored, applied at start-up unless the command line
// named a language for the run, and switched at once when chosen. Main thread only.
#pragma once

#include <string>

namespace LanguageSetting {

constexpr const char* kStoreKey = "language";
constexpr const char* kCodes[] = {"en", "es", "pt", "ru"};

// At start-up, before the string table is read: the stored choice becomes the language unless the host
// already chose one for this run.
void applyStored();
// The language the texts are in now.
std::string current();
// Stores the choice and reloads the texts in it; false for a code the game has no texts for.
bool switchTo(const std::string& code);
// How many times the language was switched in this run: pictures with words taken before a switch are stale.
unsigned switchCount();

}  // namespace LanguageSetting
