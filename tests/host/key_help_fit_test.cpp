// The key help sits in the band below the tray in every language, two lines at most with room around them,
// and above a bottom banner (a top banner leaves it where it is). Measured with the real translations and
// fonts (skipped when the fonts are not installed).
#include <gtest/gtest.h>

#include "ToolkitFixture.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"
#include "engine/text/Label.h"
#include "game/input/KeyHelp.h"
#include "game/platform/CPlatformDelegate.h"
#include "host/toolkit/DisplayAdService.h"
#include "support/LanguageTables.h"
#include "support/TextFit.h"

namespace {

// The strip is looked up in the running scene, so SetUp starts an empty one when the base fixture
// has left none.
class KeyHelpFitTest : public ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    fonts_ = std::make_unique<eng::test::RealFonts>();
    if (!fonts_->ready()) GTEST_SKIP() << "Liberation Sans (the Arial-metric face) is not installed";
    if (!director().getRunningScene()) director().runWithScene(eng::Scene::create());
  }
  void TearDown() override {
    // Runs after a skipped SetUp too. The fonts and the chosen language go first, while the
    // toolkit set up before them still stands.
    fonts_.reset();
    eng::test::forgetLanguage();
    ToolkitFixture::TearDown();
  }

  // Clears the shown flag before each showOnce so that the help can come up again on every call.
  // The strip stays in the scene, so callers remove it before asking for the next one; a null
  // result means no strip was added.
  eng::Node* showHelp() {
    eng::SettingsStore::shared().setBool(KeyHelp::kShownKey, false);
    KeyHelp::showOnce();
    return director().getRunningScene()->getChildByName(KeyHelp::kNodeName);
  }

  std::unique_ptr<eng::test::RealFonts> fonts_;
};

TEST_F(KeyHelpFitTest, TwoLinesAtMostInTheBandBelowTheTrayInEveryLanguage) {
  // With 6 units kept free above and below, the text may use 80 - 2 * 6 = 68 units, so two lines
  // fit up to a line height of 34.
  constexpr float kBand = 80, kMargin = 6;
  for (const char* code : eng::test::kLanguageCodes) {
    SCOPED_TRACE(code);
    eng::test::useLanguage(code);
    eng::Node* strip = showHelp();
    ASSERT_NE(strip, nullptr);
    EXPECT_FLOAT_EQ(strip->getPositionY(), 0);
    EXPECT_LE(strip->getBoundingBox().getMaxY(), kBand) << "clear of the tray's border";
    int labels = 0;
    eng::test::forEachLabel(strip, [&](eng::Label* label) {
      ++labels;
      EXPECT_LE(label->getLineCount(), 2u) << label->getString();
      const eng::Rect text = eng::test::worldRect(label);
      // The height comes from the line count, not from the label's rectangle, which serves only
      // for the left and right edges.
      const float used = label->getLineHeight() * float(label->getLineCount());
      EXPECT_LE(used, kBand - 2 * kMargin) << "room above and below the text";
      EXPECT_GE(text.getMinX(), 0.0f);
      EXPECT_LE(text.getMaxX(), 720.0f);
    });
    // Without a label the checks in the lambda would never run and the test would pass on nothing.
    EXPECT_EQ(labels, 1);
    strip->removeFromParent();
  }
}

TEST_F(KeyHelpFitTest, ABottomBannerLiftsTheHelpAndATopOneDoesNot) {
  startToolkit(host::toolkit::AdSetting::kStandIns);
  CPlatformDelegate* platform = CPlatformDelegate::getInstance();
  platform->startLoadBannerAd();
  step(2.0);
  platform->setBannerVisible(true);
  step(0.5);
  // The expected positions below mean something only while a banner is really up, so the test
  // stops here otherwise.
  ASSERT_TRUE(platform->getIsBannerShow());
  for (bool atTop : {false, true}) {
    SCOPED_TRACE(atTop ? "banner at the top" : "banner at the bottom");
    platform->setBannerIsAtTop(atTop);
    platform->setBannerVisible(true);
    step(0.2);
    eng::Node* strip = showHelp();
    ASSERT_NE(strip, nullptr);
    EXPECT_FLOAT_EQ(strip->getPositionY(), atTop ? 0.0f : platform->getBannerHeight());
    // Keeps the bottom case from passing as 0 == 0 when the banner has no height.
    EXPECT_GT(platform->getBannerHeight(), 0.0f);
    strip->removeFromParent();
  }
}

}  // namespace
