// Where the game's asset tree is: the one place that decides it, so every way of starting the game (a build
// folder, an install, a copied binary) finds the same tree or says plainly that there is none.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host {

struct AssetPlaces {
  std::string flag;                  // --assets DIR; empty: not given
  std::string environment;           // $BLOCKGRID_ASSETS; empty: not set
  std::filesystem::path executable;  // the running binary
  std::filesystem::path buildRoot;   // the build folder relative to the binary's folder, as built ("..")
  std::filesystem::path installed;   // share/blockgrid relative to the binary's folder ("../share/blockgrid")
};

struct AssetSearch {
  std::filesystem::path found;  // empty: no tree anywhere
  std::string error;            // one line saying where it looked, when nothing was found
};

// In order: --assets, $BLOCKGRID_ASSETS (either, when given, must hold a tree: nothing else is tried), the
// build tree while the binary runs from its build folder (a folder holding CMakeCache.txt at `buildRoot` from
// the binary), then the install prefix's data folder next to the binary. Both are found relative to the binary,
// so no build path is baked into it, and an installed binary never reads a build tree that may since have been
// regenerated with another asset key.
AssetSearch findAssets(const AssetPlaces& places);

// The places for this process: its flag, its environment, /proc/self/exe and the build's relative layout.
AssetPlaces assetPlaces(const std::string& flag);

// A folder holding a generated asset tree (its English string table is the mark).
bool isAssetTree(const std::filesystem::path& folder);

}  // namespace host
