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
  std::filesystem::path buildTree;   // the tree generated where this binary was built
  std::filesystem::path buildRoot;   // that build folder
  std::filesystem::path installed;   // share/blockgrid relative to the binary's folder ("../share/blockgrid")
};

struct AssetSearch {
  std::filesystem::path found;  // empty: no tree anywhere
  std::string error;            // one line saying where it looked, when nothing was found
};

// In order: --assets, $BLOCKGRID_ASSETS (either, when given, must hold a tree: nothing else is tried), the
// build tree while the binary runs from its build folder, the install prefix's share/blockgrid next to the
// binary, and last the build tree for a binary copied out of its build folder. An installed binary thus never
// reads a build tree that may since have been regenerated with another asset key.
AssetSearch findAssets(const AssetPlaces& places);

// The places for this process: its flag, its environment, /proc/self/exe and the build's settings.
AssetPlaces assetPlaces(const std::string& flag);

// A folder holding a generated asset tree (its English string table is the mark).
bool isAssetTree(const std::filesystem::path& folder);

}  // namespace host
