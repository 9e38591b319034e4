// Command-line parsing for the desktop host.
#include "host/HostOptions.h"

#include <cctype>
#include <cstdlib>

namespace host {

namespace {

bool parseSize(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i != x && !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  if (x > 5 || text.size() - x - 1 > 5) return false;  // no window is 100000 units wide
  width = std::stoi(text.substr(0, x));
  height = std::stoi(text.substr(x + 1));
  return width >= 64 && height >= 64 && width <= 16384 && height <= 16384;
}

bool parseSeconds(const std::string& text, double& seconds) {
  char* end = nullptr;
  seconds = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0' && seconds >= 0 && seconds <= 3600;
}

bool parseSeed(const std::string& text, uint32_t& seed) {
  if (text.empty() || text.size() > 10) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  unsigned long long value = std::stoull(text);
  if (value > 0xffffffffULL) return false;
  seed = static_cast<uint32_t>(value);
  return true;
}

bool isLanguageCode(const std::string& text) {
  if (text.size() < 2 || text.size() > 8) return false;
  for (char c : text) {
    if (!std::isalpha(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  }
  return true;
}

}  // namespace

ParseResult parseArguments(const std::vector<std::string>& arguments) {
  HostOptions options;
  bool afterGiven = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= arguments.size()) return false;
      out = arguments[++i];
      return true;
    };
    std::string text;
    if (flag == "--help" || flag == "-h") {
      options.showHelp = true;
    } else if (flag == "--version") {
      options.showVersion = true;
    } else if (flag == "--fullscreen") {
      options.fullscreen = true;
    } else if (flag == "--ads") {
      options.ads = true;
    } else if (flag == "--no-ads") {
      options.noAds = true;
    } else if (flag == "--automation") {
      options.automation = true;
    } else if (flag == "--automation-draw") {
      options.automation = options.automationDraw = true;
    } else if (flag == "--seed") {
      uint32_t seed = 0;
      if (!value(text) || !parseSeed(text, seed))
        return {std::nullopt, "--seed needs a whole number from 0 to 4294967295 (got '" + text + "')"};
      options.seed = seed;
    } else if (flag == "--window") {
      if (!value(text) || !parseSize(text, options.windowWidth, options.windowHeight))
        return {std::nullopt, "--window needs WIDTHxHEIGHT, each 64 to 16384 (got '" + text + "')"};
    } else if (flag == "--data-dir") {
      if (!value(options.dataDir) || options.dataDir.empty()) return {std::nullopt, "--data-dir needs a folder"};
    } else if (flag == "--lang") {
      if (!value(text) || !isLanguageCode(text)) return {std::nullopt, "--lang needs a language code such as en or pt"};
      options.language = text;
    } else if (flag == "--screenshot") {
      if (!value(options.screenshot) || options.screenshot.empty()) return {std::nullopt, "--screenshot needs a file"};
    } else if (flag == "--after") {
      if (!value(text) || !parseSeconds(text, options.screenshotAfter))
        return {std::nullopt, "--after needs seconds between 0 and 3600 (got '" + text + "')"};
      afterGiven = true;
    } else {
      return {std::nullopt, "unknown argument '" + flag + "' (see --help)"};
    }
  }
  if (afterGiven && options.screenshot.empty()) return {std::nullopt, "--after only goes with --screenshot"};
  if (options.ads && options.noAds) return {std::nullopt, "--ads and --no-ads contradict each other; give one"};
  return {options, ""};
}

std::string usageText(const std::string& program) {
  return "Usage: " + program + " [options]\n"
         "  --help                 show this text\n"
         "  --version              show the version\n"
         "  --window WxH           window size (default 360x640)\n"
         "  --fullscreen           fill the screen\n"
         "  --ads                  show stand-in banner and full-screen ads (default: none, as when no ad is\n"
         "                         available; the rewarded video, a stand-in too, is offered either way)\n"
         "  --no-ads               no ads at all: no banner, no full-screen ad, no rewarded video (so no\n"
         "                         continue by video and no video piece)\n"
         "  --data-dir DIR         keep settings and saved games in DIR\n"
         "  --lang LANG            language of the texts (en, es, pt, ru; default: the desktop's)\n"
         "  --seed N               deal the pieces from seed N (same seed and moves: same game)\n"
         "  --automation           read JSON commands on stdin, answer on stdout (docs/automation.md)\n"
         "  --automation-draw      as --automation, drawing every frame\n"
         "  --screenshot FILE      write a PNG of the screen, then quit\n"
         "  --after SECONDS        when to take the screenshot (default 1)\n";
}

toolkit::AdSetting adSetting(const HostOptions& options) {
  if (options.noAds) return toolkit::AdSetting::kOff;
  return options.ads ? toolkit::AdSetting::kStandIns : toolkit::AdSetting::kNoFill;
}

std::string desktopLanguage() {
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::string code(value);
    code = code.substr(0, code.find_first_of("_.:@"));
    if (code == "C" || code == "POSIX" || code.size() < 2) continue;
    for (char& c : code) c = char(std::tolower(static_cast<unsigned char>(c)));
    return code;
  }
  return "en";
}

}  // namespace host
