// The host's command line: every flag, and the errors a mistyped one gets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/shell/AppDelegate.h"
#include "host/HostLoop.h"
#include "host/HostOptions.h"

namespace host {
namespace {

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
  EXPECT_TRUE(parseArguments({"--help"}).options->showHelp);
  EXPECT_TRUE(parseArguments({"--version"}).options->showVersion);
}

TEST(HostOptionsTest, BadArgumentsAreNamed) {
  struct Case {
    std::vector<std::string> arguments;
    const char* mentions;
  };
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
      {{"--frobnicate"}, "--frobnicate"},
  };
  for (const Case& c : cases) {
    ParseResult r = parseArguments(c.arguments);
    EXPECT_FALSE(r.options) << c.arguments[0];
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
}

TEST(HostOptionsTest, DesktopLanguageFromTheLocale) {
  struct Case {
    const char* language;
    const char* lang;
    const char* expected;
  };
  const Case cases[] = {{"", "pt_BR.UTF-8", "pt"}, {"es:en", "C", "es"}, {"", "C.UTF-8", "en"}, {"", "", "en"}};
  for (const Case& c : cases) {
    setenv("LANGUAGE", c.language, 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(desktopLanguage(), c.expected) << c.language << " / " << c.lang;
  }
}

}  // namespace
}  // namespace host

namespace {

// An application that asks for a 16-bit colour context with a small depth buffer and no stencil.
struct SmallContextApp {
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

  const AppDelegate::GLContextAttrs game = AppDelegate::initGLContextAttrs();
  const eng::ContextAttributes& asked = host::windowOptionsFor<AppDelegate>(options).context;
  EXPECT_EQ(asked.stencilBits, game.stencilBits) << "the game's own hook, stencil for its clipping";
  EXPECT_EQ(asked.depthBits, game.depthBits);
}
