// The desktop entry point: flags, the display and the asset tree, then the host loop.
#include <cstdio>
#include <string>
#include <vector>

#include "host/AssetLocator.h"
#include "host/ReplayOption.h"
#include "host/DisplayCheck.h"
#include "host/HostLoop.h"
#include "host/HostOptions.h"

// Goes from the flags to the host loop in a fixed order and stops at the first step that fails. A
// bad command line or replay exits with 2, a missing display or asset tree with 1, and otherwise
// the loop's own result is the exit code. Problems go to stderr, help and version text to stdout.
int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  host::ParseResult parsed = host::parseArguments(arguments);
  // Printed before the options are tested, so warnings show even when parsing failed.
  for (const std::string& warning : parsed.warnings) std::fprintf(stderr, "blockgrid: %s\n", warning.c_str());
  if (!parsed.options) {
    std::fprintf(stderr, "blockgrid: %s\n", parsed.error.c_str());
    return 2;
  }
  host::HostOptions options = *parsed.options;
  // Answered before the display is prepared, so help and version work without one.
  if (options.showHelp) {
    std::fputs(host::usageText("blockgrid").c_str(), stdout);
    return 0;
  }
  if (options.showVersion) {
    std::fputs(host::versionText(BLOCKGRID_VERSION).c_str(), stdout);
    return 0;
  }
  if (!options.replay.empty()) {
    if (const std::string problem = host::queueReplay(options.replay); !problem.empty()) {
      std::fprintf(stderr, "blockgrid: cannot replay %s: %s\n", options.replay.c_str(), problem.c_str());
      return 2;
    }
  }
  if (const std::string problem = host::prepareDisplay(options); !problem.empty()) {
    std::fprintf(stderr, "blockgrid: %s\n", problem.c_str());
    return 1;
  }
  const host::AssetSearch assets = host::findAssets(host::assetPlaces(options.assets));
  if (assets.found.empty()) {
    std::fprintf(stderr, "blockgrid: %s\n", assets.error.c_str());
    return 1;
  }
  // The loop gets the place that was found, not the flag as it was typed.
  options.assets = assets.found.string();
  return host::runHost(options);
}
