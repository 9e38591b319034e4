// Logical resolution and scales from the frame size, the language folder and the string table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/core/Device.h"
#include "engine/core/FileLoader.h"
#include "game/shell/GameConfig.h"

namespace {

// Feeds frame sizes, language codes and string tables to the one shared configuration object and
// reads back what it derives. For sizes the order is to set the frame, compute with initData, then
// apply the result to the director. For texts it is to set the language override, then call
// initLanguage, which adds a search path and replaces the string table. The last tests check how a
// language code is taken from a locale text and from the environment.
struct FrameCase {
  eng::Size frame;
  eng::Size logical;
  float wScale, hScale, bgScale, maxScale;
};

}  // namespace

class GameConfigTest : public ShellFixture {
 protected:
  // The configuration and the language override outlive a test, so both are put back here. The
  // design size is set before initData, which then recomputes the derived values.
  void TearDown() override {
    eng::Device::setLanguageOverride("");
    GameConfig::setDesignDeviceSize(eng::Size(720, 1280));
    GameConfig::getInstance()->initData();
    ShellFixture::TearDown();
  }
};

TEST_F(GameConfigTest, LogicalResolutionFollowsTheFrame) {
  // The frame of 1536 x 2048 is wider than the design shape, so the height stays 1280 and the
  // width becomes 1536 * 1280 / 2048 = 960, which is 4/3 of 720. Its height scale compares the
  // shapes: (2048 / 1536) / (1280 / 720) = 0.75. In each case the background and maximum scales
  // equal the larger of the two.
  const std::vector<FrameCase> cases = {
      {{1080, 1920}, {720, 1280}, 1.0f, 1.0f, 1.0f, 1.0f},
      {{1080, 2340}, {720, 1560}, 1.0f, 1.21875f, 1.21875f, 1.21875f},
      {{1536, 2048}, {960, 1280}, 4.0f / 3, 0.75f, 4.0f / 3, 4.0f / 3},
      {{360, 640}, {720, 1280}, 1.0f, 1.0f, 1.0f, 1.0f},
  };
  GameConfig* config = GameConfig::getInstance();
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.frame.width)) + "x" + std::to_string(int(c.frame.height)));
    director().setFrameSize(c.frame);
    config->initData();
    EXPECT_FLOAT_EQ(config->getDesignResolutionSize().width, c.logical.width);
    EXPECT_FLOAT_EQ(config->getDesignResolutionSize().height, c.logical.height);
    EXPECT_FLOAT_EQ(config->getDesignWScale(), c.wScale);
    EXPECT_FLOAT_EQ(config->getDesignHScale(), c.hScale);
    EXPECT_FLOAT_EQ(config->getBgScale(), c.bgScale);
    EXPECT_FLOAT_EQ(config->getMaxScale(), c.maxScale);
    EXPECT_FLOAT_EQ(config->getHScale(), c.hScale);
    // Hands the computed size to the director, so it has to follow initData.
    GameConfig::adpativeScreen();
    EXPECT_EQ(director().getWinSize(), config->getDesignResolutionSize());
  }
}

TEST_F(GameConfigTest, UnusableFrameFallsBackToTheDesignCanvas) {
  // A frame without area has no shape to compute from, so the design size and a scale of 1 are
  // expected.
  director().setFrameSize(eng::Size(0, 0));
  GameConfig::getInstance()->initData();
  EXPECT_EQ(GameConfig::getInstance()->getDesignResolutionSize(), eng::Size(720, 1280));
  EXPECT_FLOAT_EQ(GameConfig::getInstance()->getMaxScale(), 1.0f);
}

TEST_F(GameConfigTest, LanguageCodesPickTheirFolders) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"es", "spanish"}, {"pt", "portuguess"}, {"pt_BR.UTF-8", "portuguess"}, {"ru", "russian"},
      {"en", "english"}, {"de", "english"},    {"ES", "spanish"},             {"zh_CN", "english"},
  };
  // The code passes through the device first, so region, encoding and upper case must be dealt
  // with on the way to the folder. Languages without a folder of their own get English.
  for (const auto& [code, folder] : cases) {
    eng::Device::setLanguageOverride(code);
    EXPECT_EQ(GameConfig::languageFolderFor(eng::Device::getLanguageCode()), folder) << code;
  }
}

TEST_F(GameConfigTest, InitLanguageAddsTheFolderInsideTheAssetRootAndReadsItsStrings) {
  writeAsset("portuguess/strings.plist",
             "<plist><dict><key>rateTitle</key><string>Avalie</string><key>count</key><integer>3</integer>"
             "</dict></plist>");
  writeAsset("english/strings.plist", "<plist><dict><key>rateTitle</key><string>Rate us</string></dict></plist>");
  eng::Device::setLanguageOverride("pt");
  GameConfig* config = GameConfig::getInstance();
  config->initLanguage();
  const std::vector<std::string>& paths = eng::FileLoader::shared().searchPaths();
  // The asset root keeps its place in front and the language folder is added behind it.
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths.front(), folder().string());
  EXPECT_EQ(paths.back(), folder().string() + "/portuguess");
  EXPECT_EQ(config->getLanguageFolder(), "portuguess");
  EXPECT_EQ(config->getLocalString("rateTitle"), "Avalie");
  // An integer entry is readable as text, and a missing key comes back as itself.
  EXPECT_EQ(config->getLocalString("count"), "3");
  EXPECT_EQ(config->getLocalString("noSuchKey"), "noSuchKey");
}

TEST_F(GameConfigTest, MissingOrMalformedStringTableLeavesNoTexts) {
  GameConfig* config = GameConfig::getInstance();
  // A good table is loaded first, so that there is something old to lose.
  writeAsset("english/strings.plist", "<plist><dict><key>a</key><string>A</string></dict></plist>");
  eng::Device::setLanguageOverride("en");
  config->initLanguage();
  ASSERT_EQ(config->getLocalString("a"), "A");

  // The earlier call added the English folder to the search paths. Left there, its table could be
  // found in place of the missing Russian one.
  eng::FileLoader::shared().setSearchPaths({folder().string()});
  eng::Device::setLanguageOverride("ru");  // no russian folder at all
  config->initLanguage();
  EXPECT_EQ(config->getLocalString("a"), "a") << "the old table must not survive a missing one";

  // The root is an array instead of a dictionary, so it yields no keys and the lookup returns the
  // key itself.
  writeAsset("spanish/strings.plist", "<plist><array><string>x</string></array></plist>");
  eng::FileLoader::shared().setSearchPaths({folder().string()});
  eng::Device::setLanguageOverride("es");
  config->initLanguage();
  EXPECT_EQ(config->getLocalString("x"), "x");
}

TEST(DeviceLanguage, LocaleTextsGiveTheirLanguage) {
  EXPECT_EQ(eng::Device::languageFromLocale("pt_BR.UTF-8"), "pt");
  EXPECT_EQ(eng::Device::languageFromLocale("ru_RU"), "ru");
  // "C" and "POSIX" name no language, and neither does a single letter or a run of digits.
  EXPECT_EQ(eng::Device::languageFromLocale("C.UTF-8"), "");
  EXPECT_EQ(eng::Device::languageFromLocale("POSIX"), "");
  EXPECT_EQ(eng::Device::languageFromLocale("e"), "");
  EXPECT_EQ(eng::Device::languageFromLocale("12_34"), "");
}

TEST(DeviceLanguage, EnvironmentIsUsedWithoutAnOverride) {
  std::string saved[3];
  const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (int i = 0; i < 3; ++i) {
    // The value is copied before the variable is removed, because the pointer from getenv may not
    // stay valid afterwards.
    if (const char* v = getenv(names[i])) saved[i] = v;
    unsetenv(names[i]);
  }
  eng::Device::setLanguageOverride("");
  // With all three variables gone, English is the default.
  EXPECT_EQ(eng::Device::getLanguageCode(), "en");
  setenv("LANG", "es_ES.UTF-8", 1);
  EXPECT_EQ(eng::Device::getLanguageCode(), "es");
  // LC_ALL wins over LANG, which is still set to Spanish, and the override below wins over both.
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  EXPECT_EQ(eng::Device::getLanguageCode(), "ru");
  eng::Device::setLanguageOverride("pt");
  EXPECT_EQ(eng::Device::getLanguageCode(), "pt");
  eng::Device::setLanguageOverride("");
  for (int i = 0; i < 3; ++i) {
    // An empty saved value stands for a variable that was unset, so it is removed again instead of
    // being set to nothing.
    if (saved[i].empty()) unsetenv(names[i]);
    else setenv(names[i], saved[i].c_str(), 1);
  }
}
