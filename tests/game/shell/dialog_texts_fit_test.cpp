// Every text of the rating and feedback dialogs stays inside its box in every language, measured with the real
// translations, the real frames and the real fonts (skipped when the fonts are not installed).
#include <gtest/gtest.h>

#include "HomeFixture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteSheet.h"
#include "game/shell/FeedbackDialog.h"
#include "game/shell/FeedbackFinishDialog.h"
#include "game/shell/NewRateDialog.h"
#include "support/LanguageTables.h"
#include "support/TextFit.h"

namespace {

const char* const kSheets[] = {"img/common.plist", "img/main.plist", "img/gameover.plist", "img/game.plist",
                               "img/result.plist", "img/reward.plist", "img/languageEn.plist"};

class DialogTextsFitTest : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    fonts_ = std::make_unique<eng::test::RealFonts>();
    if (!fonts_->ready()) GTEST_SKIP() << "Liberation Sans (the Arial-metric face) is not installed";
  }
  void TearDown() override {
    fonts_.reset();
    eng::test::forgetLanguage();
    HomeFixture::TearDown();
  }

  // The language's table and the real frames (sizes only: no GPU), as the loading screen registers them.
  static void startIn(const char* code) {
    eng::test::useLanguage(code);
    int frames = 0;
    for (const char* sheet : kSheets) frames += eng::loadSpriteSheet(sheet);  // some pages are empty now
    ASSERT_GT(frames, 0);
  }

  // The dialog's panels (nine-slices smaller than the window), in world space.
  static std::vector<eng::Rect> panelsOf(RateFlowDialog* dialog) {
    std::vector<eng::Rect> panels;
    for (eng::Node* child : dialog->getContainer()->getChildren())
      if (dynamic_cast<eng::Scale9Sprite*>(child)) panels.push_back(eng::test::worldRect(child));
    return panels;
  }

  template <class Dialog>
  Dialog* open(HomeLayer* home) {
    Dialog* dialog = Dialog::create(false);
    if (!dialog) return nullptr;
    home->addChild(dialog, 200);
    step(0.25);  // grown to full size
    return dialog;
  }

  std::unique_ptr<eng::test::RealFonts> fonts_;
};

TEST_F(DialogTextsFitTest, RatingDialogTextsFitForEveryChoiceInEveryLanguage) {
  for (const char* code : eng::test::kLanguageCodes) {
    SCOPED_TRACE(code);
    startIn(code);
    HomeLayer* home = addHome();
    NewRateDialog* dialog = open<NewRateDialog>(home);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(eng::test::expectTextsFit(dialog, panelsOf(dialog)), 3) << "title, tip and the rate caption";
    for (int stars = 1; stars <= 5; ++stars) {
      SCOPED_TRACE(std::to_string(stars) + " stars");
      tapAt(eng::Vec2(360 + 100.0f * float(stars - 1) - 200, 640 + 136));
      eng::test::expectTextsFit(dialog, panelsOf(dialog));
    }
    home->removeFromParent();
  }
}

TEST_F(DialogTextsFitTest, FeedbackFormAndThanksFitInEveryLanguage) {
  for (const char* code : eng::test::kLanguageCodes) {
    SCOPED_TRACE(code);
    startIn(code);
    HomeLayer* home = addHome();
    FeedbackDialog* form = open<FeedbackDialog>(home);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(eng::test::expectTextsFit(form, panelsOf(form)), 7) << "title, five reasons, the submit caption";
    FeedbackFinishDialog* thanks = open<FeedbackFinishDialog>(home);
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(eng::test::expectTextsFit(thanks, panelsOf(thanks)), 2) << "thanks and the close caption";
    home->removeFromParent();
  }
}

}  // namespace
