// Every text of the rating and feedback dialogs stays inside its box in every language, measured with the real
// translations, the real frames and the real fonts (skipped when the fonts are not installed).
#include <gtest/gtest.h>

#include <functional>

#include "HomeFixture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteSheet.h"
#include "game/shell/FeedbackDialog.h"
#include "game/shell/FeedbackFinishDialog.h"
#include "game/practice/PlayVariant.h"
#include "game/shell/MySprite.h"
#include "game/shell/NewRateDialog.h"
#include "game/shell/PracticeResultLayer.h"
#include "support/LanguageTables.h"
#include "support/TextFit.h"

namespace {

const char* const kSheets[] = {"img/common.plist", "img/main.plist", "img/gameover.plist", "img/game.plist",
                               "img/result.plist", "img/reward.plist", "img/languageEn.plist"};

class DialogTextsFitTest : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    // Skipping in SetUp keeps the test body from running, but TearDown still runs, so it has to
    // cope with fonts that were not ready.
    fonts_ = std::make_unique<eng::test::RealFonts>();
    if (!fonts_->ready()) GTEST_SKIP() << "Liberation Sans (the Arial-metric face) is not installed";
  }
  // Undoes the set-up in reverse: the fonts and the language go before the base fixture takes the
  // engine down.
  void TearDown() override {
    fonts_.reset();
    eng::test::forgetLanguage();
    HomeFixture::TearDown();
  }

  // The language's table and the real frames (sizes only: no GPU), as the loading screen registers them.
  static void startIn(const char* code) {
    eng::test::useLanguage(code);
    int frames = 0;
    // A single sheet may add nothing, so only the sum is checked. The function returns void
    // because ASSERT_GT requires it.
    for (const char* sheet : kSheets) frames += eng::loadSpriteSheet(sheet);  // some pages are empty now
    ASSERT_GT(frames, 0);
  }

  // The dialog's panels (nine-slices smaller than the window), in world space.
  static std::vector<eng::Rect> panelsOf(RateFlowDialog* dialog) {
    std::vector<eng::Rect> panels;
    // Looks at the container's direct children only; nine-slices nested deeper are not counted as
    // panels.
    for (eng::Node* child : dialog->getContainer()->getChildren())
      if (dynamic_cast<eng::Scale9Sprite*>(child)) panels.push_back(eng::test::worldRect(child));
    return panels;
  }

  template <class Dialog>
  Dialog* open(HomeLayer* home) {
    Dialog* dialog = Dialog::create(false);
    // Returns null before anything is added to the home screen; the tests assert on the result
    // before measuring.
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
    // The count matters as much as the fit: a search that found no texts would otherwise pass
    // without measuring anything.
    EXPECT_EQ(eng::test::expectTextsFit(dialog, panelsOf(dialog)), 3) << "title, tip and the rate caption";
    for (int stars = 1; stars <= 5; ++stars) {
      SCOPED_TRACE(std::to_string(stars) + " stars");
      // The stars are 100 apart around the window's centre, (360, 640): star 1 is tapped at x 160,
      // star 3 at 360 and star 5 at 560, all at y 776.
      tapAt(eng::Vec2(360 + 100.0f * float(stars - 1) - 200, 640 + 136));
      eng::test::expectTextsFit(dialog, panelsOf(dialog));
    }
    // Takes the dialog away with its parent, so the next language starts with a new screen and a
    // new dialog.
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
    // Opened while the form is still on the screen; only the texts under the thanks dialog are
    // measured here.
    FeedbackFinishDialog* thanks = open<FeedbackFinishDialog>(home);
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(eng::test::expectTextsFit(thanks, panelsOf(thanks)), 2) << "thanks and the close caption";
    home->removeFromParent();
  }
}

// The practice result's buttons keep their full size and a margin from the panel and each other, so no
// caption is squeezed, in every language.
TEST_F(DialogTextsFitTest, PracticeResultButtonsKeepTheirSizeAndRoomInEveryLanguage) {
  // The variant must be started before the result layer is created, because the expected buttons
  // depend on it: three for practice, two for the daily game.
  for (bool daily : {false, true}) {
    for (const char* code : eng::test::kLanguageCodes) {
      SCOPED_TRACE(std::string(code) + (daily ? ", daily" : ", practice"));
      startIn(code);
      if (daily) {
        PlayVariant::shared().startDaily({2026, 5, 17}, 1, true);
      } else {
        PlayVariant::shared().startPractice();
      }
      HomeLayer* home = addHome();
      PracticeResultLayer* result = PracticeResultLayer::create(509);
      ASSERT_NE(result, nullptr);
      home->addChild(result, 200);
      step(0.25);
      std::vector<eng::Rect> panels, buttons;
      // Walks the tree depth first and calls itself, which is why it is a std::function and not a
      // plain auto lambda. A MySprite with a title counts as a button; the first other nine-slice
      // met is taken as the panel and later ones are ignored.
      std::function<void(eng::Node*)> collect = [&](eng::Node* node) {
        if (auto* button = dynamic_cast<MySprite*>(node); button && button->getTitle()) {
          buttons.push_back(eng::test::worldRect(node));
        } else if (dynamic_cast<eng::Scale9Sprite*>(node) && panels.empty()) {
          panels.push_back(eng::test::worldRect(node));
        }
        for (eng::Node* child : node->getChildren()) collect(child);
      };
      collect(result);
      ASSERT_EQ(panels.size(), 1u);
      ASSERT_EQ(buttons.size(), daily ? 2u : 3u);
      eng::test::expectTextsFit(result, panels);
      const eng::Rect panel = panels[0];
      for (size_t i = 0; i < buttons.size(); ++i) {
        const eng::Rect& b = buttons[i];
        // Allows a button scaled down to 85 percent of 270, less 1 for rounding: 229.5 - 1 =
        // 228.5.
        EXPECT_GE(b.size.width, 0.85f * 270 - 1) << "button " << i << " keeps most of its size";
        EXPECT_GE(b.getMinX(), panel.getMinX() + 20) << "button " << i;
        EXPECT_LE(b.getMaxX(), panel.getMaxX() - 20) << "button " << i;
        EXPECT_GE(b.getMinY(), panel.getMinY() + 20) << "button " << i;
        // Starting at i + 1 compares each pair once and never a button with itself.
        for (size_t j = i + 1; j < buttons.size(); ++j) {
          const eng::Rect& o = buttons[j];
          // A gap of 16 on one axis is enough, so stacked buttons may share their whole x range.
          // If one ends at y 100, the other may start at 116 but not at 115.
          const bool apart = b.getMaxX() + 16 <= o.getMinX() || o.getMaxX() + 16 <= b.getMinX() ||
                             b.getMaxY() + 16 <= o.getMinY() || o.getMaxY() + 16 <= b.getMinY();
          EXPECT_TRUE(apart) << "buttons " << i << " and " << j;
        }
      }
      home->removeFromParent();
    }
  }
  // PlayVariant is shared by the whole process and the loop ends in the daily variant, so the
  // normal one is restored for later tests.
  PlayVariant::shared().startNormal();
}

}  // namespace
