// Command-line parsing for the desktop host, through getopt_long so both `--flag=value` and `--flag value` work.
#include "host/HostOptions.h"

#include <getopt.h>

#include <cctype>
#include <cstdlib>

#include "game/shell/GameConfig.h"

namespace host {

namespace {

enum OptionId {
  kHelp = 'h',
  kVersion = 1000,
  kWindow, kFullscreen, kAds, kNoAds, kDataDir, kAssets, kLang, kSeed, kAutomation, kAutomationDraw,
  kScreenshot, kAfter, kReplay,
};

const option kLongOptions[] = {
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"window", required_argument, nullptr, kWindow},
    {"fullscreen", no_argument, nullptr, kFullscreen},
    {"ads", no_argument, nullptr, kAds},
    {"no-ads", no_argument, nullptr, kNoAds},
    {"data-dir", required_argument, nullptr, kDataDir},
    {"assets", required_argument, nullptr, kAssets},
    {"lang", required_argument, nullptr, kLang},
    {"seed", required_argument, nullptr, kSeed},
    {"automation", no_argument, nullptr, kAutomation},
    {"automation-draw", no_argument, nullptr, kAutomationDraw},
    {"screenshot", required_argument, nullptr, kScreenshot},
    {"after", required_argument, nullptr, kAfter},
    {"replay", required_argument, nullptr, kReplay},
    {nullptr, 0, nullptr, 0},
};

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

// The game has texts for a language when it maps the code to a folder of its own (English is the fallback).
bool hasTexts(const std::string& code) { return code == "en" || GameConfig::languageFolderFor(code) != "english"; }

// The option as the player wrote it, for error lines: "--window" for "--window=1" too.
std::string spelled(const char* argument) {
  std::string text = argument ? argument : "";
  return text.substr(0, text.find('='));
}

// The options that take no value.
void applyFlag(int id, HostOptions& options) {
  switch (id) {
    case kHelp: options.showHelp = true; break;
    case kVersion: options.showVersion = true; break;
    case kFullscreen: options.fullscreen = options.windowGiven = true; break;
    case kAds: options.ads = true; break;
    case kNoAds: options.noAds = true; break;
    case kAutomation: options.automation = true; break;
    case kAutomationDraw: options.automation = options.automationDraw = true; break;
    default: break;
  }
}

std::string applyLanguage(const std::string& value, HostOptions& options, std::vector<std::string>& warnings) {
  if (!isLanguageCode(value)) return "--lang needs a language code such as en or pt (got '" + value + "')";
  options.language = value;
  if (!hasTexts(value)) {
    warnings.push_back("the game has no texts in '" + value + "'; using English (en, es, pt, ru are there)");
    options.language = "en";
  }
  return "";
}

// The options that take a value; the error line when the value is bad, else empty.
std::string applyValue(int id, const std::string& value, HostOptions& options, std::vector<std::string>& warnings) {
  switch (id) {
    case kSeed: {
      uint32_t seed = 0;
      if (!parseSeed(value, seed)) return "--seed needs a whole number from 0 to 4294967295 (got '" + value + "')";
      options.seed = seed;
      return "";
    }
    case kWindow:
      options.windowGiven = true;
      if (parseSize(value, options.windowWidth, options.windowHeight)) return "";
      return "--window needs WIDTHxHEIGHT, each 64 to 16384 (got '" + value + "')";
    case kAfter:
      if (parseSeconds(value, options.screenshotAfter)) return "";
      return "--after needs seconds between 0 and 3600 (got '" + value + "')";
    case kLang: return applyLanguage(value, options, warnings);
    case kDataDir: options.dataDir = value; return value.empty() ? "--data-dir needs a folder" : "";
    case kAssets: options.assets = value; return value.empty() ? "--assets needs a folder" : "";
    case kScreenshot: options.screenshot = value; return value.empty() ? "--screenshot needs a file" : "";
    case kReplay: options.replay = value; return value.empty() ? "--replay needs a journal file" : "";
    default: return "";
  }
}

// Checks that need every option: pairs that go together or contradict each other.
std::string crossCheck(const HostOptions& options, bool afterGiven) {
  if (afterGiven && options.screenshot.empty()) return "--after only goes with --screenshot";
  if (options.ads && options.noAds) return "--ads and --no-ads contradict each other; give one";
  return "";
}

}  // namespace

ParseResult parseArguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {"blockgrid"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  ParseResult result;
  HostOptions options;
  bool afterGiven = false;
  opterr = 0;  // errors are worded here, once
  optind = 0;  // a fresh scan (glibc), whatever an earlier parse left behind
  const int argc = static_cast<int>(argv.size()) - 1;
  // "+": stop at the first word that is not an option; ":": a missing value is told apart from an unknown flag.
  for (int id; (id = getopt_long(argc, argv.data(), "+:h", kLongOptions, nullptr)) != -1;) {
    const std::string word = spelled(argv[static_cast<size_t>(optind) - 1]);
    const std::string flag = word.rfind("--", 0) == 0 || optopt == 0 ? word : std::string("-") + char(optopt);
    if (id == ':') {
      result.error = flag + " needs a value";
      return result;
    }
    if (id == '?') {
      // A known long option answers with its id in optopt: it was given a value it does not take.
      const bool known = optopt != 0 && word.rfind("--", 0) == 0;
      result.error = known ? flag + " takes no value" : "unknown argument '" + flag + "' (see --help)";
      return result;
    }
    afterGiven = afterGiven || id == kAfter;
    if (!optarg) {
      applyFlag(id, options);
    } else if (std::string error = applyValue(id, optarg, options, result.warnings); !error.empty()) {
      result.error = error;
      return result;
    }
  }
  if (optind < argc) {
    result.error = "unexpected argument '" + std::string(argv[static_cast<size_t>(optind)]) + "' (see --help)";
    return result;
  }
  result.error = crossCheck(options, afterGiven);
  if (result.error.empty()) result.options = options;
  return result;
}

toolkit::AdSetting adSetting(const HostOptions& options) {
  if (options.noAds) return toolkit::AdSetting::kOff;
  return options.ads ? toolkit::AdSetting::kStandIns : toolkit::AdSetting::kNoFill;
}

}  // namespace host
