// Where the game keeps its data (settings, saves) and its caches, following the XDG base directories.
#pragma once

#include <filesystem>

namespace eng {

// $BLOCKGRID_DATA_DIR, else $XDG_DATA_HOME/blockgrid, else ~/.local/share/blockgrid. Read on every call,
// so tests can point it elsewhere. Created (owner-only) if missing; a failure to create it is logged and
// the path is still returned, so the caller's own open reports what went wrong.
std::filesystem::path dataDirectory();

// $XDG_CACHE_HOME/blockgrid, else ~/.cache/blockgrid; created like dataDirectory().
std::filesystem::path cacheDirectory();

// Logs the player need not keep (analytics): $XDG_STATE_HOME/blockgrid, else ~/.local/state/blockgrid.
// While $BLOCKGRID_DATA_DIR is set it is that folder, so a run pointed at a folder of its own (tests, a second
// profile) writes nothing outside it. Created like dataDirectory().
std::filesystem::path stateDirectory();

}  // namespace eng
