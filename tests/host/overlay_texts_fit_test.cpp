// The host's overlays and notices speak the player's language and every one of their texts stays inside its
// button or panel, measured with the real translations and fonts (skipped when the fonts are not installed).
#include <gtest/gtest.h>

#include "engine/core/MessageBox.h"
#include "engine/core/StoreNotices.h"
#include "engine/text/Label.h"
#include "host/toolkit/DisplayAdService.h"
#include "host/toolkit/HostTexts.h"
#include "host/toolkit/LeaderboardOverlay.h"
#include "host/toolkit/Notices.h"
#include "host/toolkit/VideoAdOverlay.h"
#include "support/TextFit.h"
#include "ToolkitFixture.h"

namespace {

class OverlayTextsFitTest : public ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    startToolkit(host::toolkit::AdSetting::kStandIns);  // every overlay, the stand-in ads included
    fonts_ = std::make_unique<eng::test::RealFonts>();
    if (!fonts_->ready()) GTEST_SKIP() << "Liberation Sans (the Arial-metric face) is not installed";
  }
  void TearDown() override {
    fonts_.reset();
    ToolkitFixture::TearDown();
  }

  // Every overlay the host can show at once, in the language loaded; they cover the window between them.
  void showEveryOverlay() {
    toolkit().displayAds().startLoadBanner();
    step(2.0);
    toolkit().displayAds().setBannerVisible(true);
    toolkit().displayAds().showFullAd();
    toolkit().showLeaderboard("");
    director().getOverlayRoot()->addChild(host::toolkit::VideoAdOverlay::create(5, [](bool) {}), 1);
    host::toolkit::showToast(host::toolkit::hostText("host_no_sharing"));
    host::toolkit::showToast(host::toolkit::hostText("host_rating_thanks"));
    host::toolkit::showMessageBox(host::toolkit::hostText("saveTip"), "");
    // The settings store's notices go through the engine's box, as the store asks for them.
    for (const eng::store_notice::Notice& notice : eng::store_notice::kAll) {
      if (&notice != &eng::store_notice::kAll[0]) eng::messageBox(notice.english, eng::store_notice::kTitle.english);
    }
    step(1.0f / 60);
    for (bool complete : {true, false}) {
      host::toolkit::showMessageBox(host::toolkit::storeRepairedText(30001, complete),
                                    host::toolkit::hostText("host_store_repaired"));
    }
  }

  std::unique_ptr<eng::test::RealFonts> fonts_;
};

TEST_F(OverlayTextsFitTest, EveryOverlayTextFitsAndIsTranslatedInEveryLanguage) {
  std::vector<std::string> english;
  for (const char* code : eng::test::kLanguageCodes) {
    SCOPED_TRACE(code);
    eng::test::useLanguage(code);
    showEveryOverlay();
    const eng::Rect window(0, 0, 720, 1280);
    EXPECT_GE(eng::test::expectTextsFit(director().getOverlayRoot(), {window}), 14);
    std::vector<std::string> texts;
    eng::test::forEachLabel(director().getOverlayRoot(), [&](eng::Label* label) {
      texts.push_back(label->getString());
      EXPECT_NE(label->getString().rfind("host_", 0), 0u) << "a key without a text: " << label->getString();
    });
    if (english.empty()) {
      english = texts;
    } else {
      // Only the close crosses and "OK" (a Portuguese word too) may read as in English.
      ASSERT_EQ(texts.size(), english.size());
      for (size_t i = 0; i < texts.size(); ++i) {
        const bool sharedWord = texts[i] == "X" || texts[i] == "OK" || texts[i].empty();
        if (!sharedWord) {
          EXPECT_NE(texts[i], english[i]) << "still English";
        }
      }
    }
    director().getOverlayRoot()->removeAllChildren();
  }
}

}  // namespace
