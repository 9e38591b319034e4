// Runs every asset family (in parallel) into one output tree.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

class Output;

struct AssetTask {
  std::string name;
  std::function<bool(Output&)> run;
};

// Every task that makes the shipped tree, in a fixed order.
std::vector<AssetTask> allAssetTasks();

// Writes the whole tree under `root`; false when any task failed (each failure has logged its line).
bool generateAssets(const std::filesystem::path& root, uint32_t key, unsigned threads = 0);

// Writes the desktop icons (hicolor/NxN/apps/org.blockgrid.Blockgrid.png) under `root`, a tree of their own beside the assets.
bool generateIcons(const std::filesystem::path& root);

// Runs tasks on up to `threads` workers (0: one per core); returns the names of those that failed.
std::vector<std::string> runTasks(const std::vector<AssetTask>& tasks, Output& out, unsigned threads);

// "0x5A3C91", "5913745": the asset key as the build passes it; empty on junk.
std::optional<uint32_t> parseAssetKey(const std::string& text);

}  // namespace assetgen
