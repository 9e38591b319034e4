// The host's command line: every flag, and the errors a mistyped one gets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/shell/AppDelegate.h"
#include "host/HostLoop.h"
#include "host/HostOptions.h"

namespace host {
namespace {

// Word lists go into parseArguments, and the ParseResult that comes back is checked from three
// sides: options are set when the words are accepted, error names the culprit when they are
// refused, and warnings hold what was tolerated. The later tests skip the parser, fill a
// HostOptions by hand and see what windowOptionsFor makes of it for a given application type. The
// tests share no data of their own, but they parse many times in one process, so a parse must not
// depend on the one before it.
TEST(HostOptionsTest, FlagsAreRead) {
  ParseResult r = parseArguments({"--window", "720x1280", "--fullscreen", "--data-dir", "/tmp/d", "--lang", "pt",
                                  "--screenshot", "/tmp/s.png", "--after", "2.5"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->windowWidth, 720);
  EXPECT_EQ(r.options->windowHeight, 1280);
  EXPECT_TRUE(r.options->fullscreen);
  EXPECT_EQ(r.options->dataDir, "/tmp/d");
  EXPECT_EQ(r.options->language, "pt");
  EXPECT_EQ(r.options->screenshot, "/tmp/s.png");
  EXPECT_DOUBLE_EQ(r.options->screenshotAfter, 2.5);
  ParseResult defaults = parseArguments({});
  ASSERT_TRUE(defaults.options);
  EXPECT_EQ(defaults.options->windowWidth, 360);
  EXPECT_EQ(defaults.options->windowHeight, 640);
  // The result is read through options without a check first, so --help and --version have to
  // produce options rather than an error, even with no other word given.
  EXPECT_TRUE(parseArguments({"--help"}).options->showHelp);
  EXPECT_TRUE(parseArguments({"--version"}).options->showVersion);
}

TEST(HostOptionsTest, BadArgumentsAreNamed) {
  struct Case {
    std::vector<std::string> arguments;
    // The text the error must contain. It is not always the flag that was typed: --after 1 alone
    // is refused for want of --screenshot, so that row expects the other name.
    const char* mentions;
  };
  // The rows cover a missing value, a malformed one, one out of range and a value given to a flag
  // that takes none. 4294967296 is 2^32, one more than an unsigned 32-bit seed can hold, and
  // 99999999999 does not fit a 32-bit int, so it must be refused and not wrapped into some smaller
  // width.
  const Case cases[] = {
      {{"--window"}, "--window"},
      {{"--window", "720"}, "--window"},
      {{"--window", "x1280"}, "--window"},
      {{"--window", "10x10"}, "--window"},
      {{"--window", "-720x1280"}, "--window"},
      {{"--window", "99999999999x1"}, "--window"},
      {{"--lang", "p"}, "--lang"},
      {{"--lang", "../../etc"}, "--lang"},
      {{"--after", "1"}, "--screenshot"},
      {{"--screenshot", "a.png", "--after", "soon"}, "--after"},
      {{"--screenshot", "a.png", "--after", "-1"}, "--after"},
      {{"--data-dir"}, "--data-dir"},
      {{"--data-dir="}, "--data-dir"},
      {{"--assets"}, "--assets"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed=4294967296"}, "--seed"},
      {{"--fullscreen=yes"}, "--fullscreen"},
      {{"--ads", "--no-ads"}, "--no-ads"},
      {{"stray"}, "stray"},
      {{"-x"}, "-x"},
      {{"--frobnicate"}, "--frobnicate"},
  };
  for (const Case& c : cases) {
    ParseResult r = parseArguments(c.arguments);
    // The failure message prints the first word, so a row needs at least one argument.
    EXPECT_FALSE(r.options) << c.arguments[0];
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
}

// The edges of the accepted ranges are accepted, one past them refused (see BadArgumentsAreNamed).
TEST(HostOptionsTest, TheEdgesOfEachRangeAreAccepted) {
  ParseResult seed = parseArguments({"--seed", "4294967295"});
  ASSERT_TRUE(seed.options) << seed.error;
  EXPECT_EQ(seed.options->seed, 4294967295u);
  for (const char* size : {"64x64", "16384x16384"}) {
    ParseResult window = parseArguments({"--window", size});
    ASSERT_TRUE(window.options) << size << ": " << window.error;
    // Putting the numbers back together as text shows that the size at the edge is stored as
    // given, neither clamped nor rounded.
    EXPECT_EQ(std::to_string(window.options->windowWidth) + "x" + std::to_string(window.options->windowHeight), size);
  }
  // In each size one side is out of range by one pixel while the other is acceptable, so the
  // refusal can only come from that side: 63 is below the minimum of 64, 16385 above the maximum
  // of 16384.
  for (const char* size : {"63x64", "64x63", "16385x64"}) EXPECT_FALSE(parseArguments({"--window", size}).options) << size;
}

TEST(HostOptionsTest, ValuesGoWithAnEqualsSignOrAsTheNextWordAndDoubleDashEndsTheOptions) {
  const std::vector<std::string> joined = {"--lang=es", "--window=720x1280", "--seed=7", "--assets=/a"};
  const std::vector<std::string> apart = {"--lang", "es", "--window", "720x1280", "--seed", "7", "--assets", "/a"};
  // Both spellings carry the same four values and run through the same checks, so a difference
  // between them shows up as a failure in one round.
  for (const auto& arguments : {joined, apart}) {
    ParseResult r = parseArguments(arguments);
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->language, "es");
    EXPECT_EQ(r.options->windowWidth, 720);
    EXPECT_TRUE(r.options->windowGiven);
    EXPECT_EQ(r.options->seed, 7u);
    EXPECT_EQ(r.options->assets, "/a");
  }
  EXPECT_TRUE(parseArguments({"--fullscreen", "--"}).options) << "-- with nothing after it";
  ParseResult extra = parseArguments({"--", "--fullscreen"});
  ASSERT_FALSE(extra.options);
  EXPECT_NE(extra.error.find("'--fullscreen'"), std::string::npos) << "after --, a flag is just a word";
  EXPECT_FALSE(parseArguments({}).options->windowGiven);
  EXPECT_TRUE(parseArguments({"--automation-draw"}).options->automationDraw);
  // Only --automation-draw is given here, so the parser itself must switch automation on with it.
  EXPECT_TRUE(parseArguments({"--automation-draw"}).options->automation);
  // A fresh scan each time, whatever the last one stopped at.
  EXPECT_FALSE(parseArguments({"--bad"}).options);
  EXPECT_TRUE(parseArguments({"--fullscreen"}).options);
}

// A well-formed code without texts is treated more mildly than a malformed one: "de" still gives
// options, with the language replaced, while "p" and "../../etc" in BadArgumentsAreNamed are
// errors.
TEST(HostOptionsTest, AnUnsupportedLanguageWarnsAndFallsBackToEnglish) {
  ParseResult r = parseArguments({"--lang=de"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->language, "en");
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_NE(r.warnings[0].find("'de'"), std::string::npos) << r.warnings[0];
  for (const char* supported : {"en", "es", "pt", "ru"}) {
    ParseResult ok = parseArguments({"--lang", supported});
    EXPECT_EQ(ok.options->language, supported);
    EXPECT_TRUE(ok.warnings.empty()) << supported;
  }
}

TEST(HostOptionsTest, HelpListsTheKeysTheDataFolderAndTheEnvironment) {
  const std::string help = usageText("blockgrid");
  for (const char* part : {"--ads", "--no-ads", "--assets", "--seed", "Keys:", "F11", "Alt+Enter", "Tab",
                           "~/.local/share/blockgrid", "BLOCKGRID_DATA_DIR", "BLOCKGRID_ASSETS", "SDL_VIDEODRIVER"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  // The events log lives in the state folder, not the data folder.
  const size_t state = help.find("$XDG_STATE_HOME/blockgrid");
  ASSERT_NE(state, std::string::npos);
  EXPECT_GT(help.find("events.jsonl"), state);
}

TEST(HostOptionsTest, VersionNamesTheVersionTheCopyrightAndTheLicences) {
  const std::string text = versionText("1.2.3");
  // rfind with a start position of 0 can match only at the very beginning, so this is a
  // starts-with test. The newline in the pattern keeps anything else off the first line.
  EXPECT_EQ(text.rfind("blockgrid 1.2.3\n", 0), 0u) << "first line: name and version, for scripts";
  for (const char* part : {"Copyright", "MIT", "SIL Open Font License"}) EXPECT_NE(text.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace host

namespace {

// An application that asks for a 16-bit colour context with a small depth buffer and no stencil.
struct SmallContextApp {
  // The values stand for red, green, blue, alpha, depth and stencil bits, the order in which the
  // test below reads them back. The application is a template argument of windowOptionsFor, so a
  // type with just this static function can take the place of AppDelegate.
  static AppDelegate::GLContextAttrs initGLContextAttrs() { return {5, 6, 5, 0, 16, 0}; }
};

}  // namespace

TEST(HostOptionsTest, TheApplicationDecidesTheGraphicsContext) {
  host::HostOptions options;
  options.windowWidth = 480;
  options.windowHeight = 800;
  options.fullscreen = true;
  const eng::WindowOptions small = host::windowOptionsFor<SmallContextApp>(options);
  EXPECT_EQ(small.width, 480);
  EXPECT_EQ(small.height, 800);
  EXPECT_TRUE(small.fullscreen);
  const eng::ContextAttributes& bits = small.context;
  EXPECT_EQ(std::vector<int>({bits.redBits, bits.greenBits, bits.blueBits, bits.alphaBits, bits.depthBits,
                              bits.stencilBits}),
            std::vector<int>({5, 6, 5, 0, 16, 0}));

  // The expected bits come from the game's own function and not from fixed numbers, so a change to
  // its buffer sizes needs no change here.
  const AppDelegate::GLContextAttrs game = AppDelegate::initGLContextAttrs();
  const eng::ContextAttributes& asked = host::windowOptionsFor<AppDelegate>(options).context;
  EXPECT_EQ(asked.stencilBits, game.stencilBits) << "the game's own hook, stencil for its clipping";
  EXPECT_EQ(asked.depthBits, game.depthBits);
}

// A player's window never gets so small that the texts cannot be read; screenshots and automation runs take
// the size they ask for.
TEST(HostOptionsTest, APlayersWindowKeepsTheTextsReadable) {
  host::HostOptions options;
  options.windowWidth = 240;
  options.windowHeight = 320;
  const eng::WindowOptions player = host::windowOptionsFor<AppDelegate>(options);
  // The 240x320 asked for lies below this minimum in both directions, which is what makes the
  // contrast with the automation run below meaningful.
  EXPECT_EQ(std::make_pair(player.minWidth, player.minHeight), std::make_pair(360, 640));
  options.automation = true;
  const eng::WindowOptions automation = host::windowOptionsFor<AppDelegate>(options);
  EXPECT_EQ(std::make_pair(automation.minWidth, automation.minHeight), std::make_pair(0, 0));
  EXPECT_EQ(std::make_pair(automation.width, automation.height), std::make_pair(240, 320));
  // Automation goes off again so that the screenshot path is the only reason left for the minimum
  // to drop to 0.
  options.automation = false;
  options.screenshot = "shot.png";
  EXPECT_EQ(host::windowOptionsFor<AppDelegate>(options).minWidth, 0);
}
