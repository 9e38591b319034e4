// The desktop host's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/toolkit/DesktopToolkit.h"

namespace host {

struct HostOptions {
  int windowWidth = 360, windowHeight = 640;  // window units
  bool fullscreen = false;
  bool windowGiven = false;  // --window or --fullscreen: the remembered window state is not used this run
  std::string assets;        // --assets: the asset tree to use; empty: looked for (host/AssetLocator.h)
  bool ads = false;          // --ads: stand-in banner and full-screen ads (by default there are none)
  bool noAds = false;        // no banner, no full-screen ad, no rewarded video
  std::string dataDir;       // empty: the usual data folder
  std::string language;      // two-letter code; empty: the desktop's language
  std::string screenshot;    // write the screen here after `screenshotAfter` seconds, then quit
  double screenshotAfter = 1.0;
  std::optional<uint32_t> seed;  // --seed: the shared random engine's seed; empty: a fresh one each run
  bool automation = false;       // JSON lines on stdin/stdout over a virtual clock
  bool automationDraw = false;   // with automation: draw every frame, not only for screenshots
  std::string replay;            // --replay: a game journal to play back once the game has loaded
  bool showHelp = false, showVersion = false;
};

struct ParseResult {
  std::optional<HostOptions> options;  // empty on error
  std::string error;                   // one line naming the bad argument
  std::vector<std::string> warnings;   // lines for the player; the run goes on (an unsupported --lang)
};

// Long options in either form (`--lang=es`, `--lang es`); `--` ends the options.
ParseResult parseArguments(const std::vector<std::string>& arguments);
// What the host toolkit answers for ads: no fill by default, stand-ins with --ads, nothing with --no-ads.
toolkit::AdSetting adSetting(const HostOptions& options);
std::string usageText(const std::string& program);
// The text of --version: the version, the copyright and the licences.
std::string versionText(const std::string& version);

}  // namespace host
