// The toolkit's own rate prompt: the start count, the hint from the fifth start until the player rated,
// the button that only works while visible, and the dialog's rating, report and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiFixture.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/render/Scale9Sprite.h"
#include "game/guilib/Classes/gui/CRateButton.h"
#include "game/guilib/Classes/gui/CRateDialog.h"
#include "game/guilib/Classes/gui/zubUISpriteEx.h"

// Drives the rate button and the rate dialog through the scene, the input and the settings store,
// then checks what the host was asked to do. Every test starts with placeholder frames and two
// host functions that do nothing themselves; the tests read the recorded calls back. The start
// count and the "asked in this run" flag are static members of the button, and "RunTimes" and
// "noShowAgain" live in the shared store, so tests set these directly to reach a given situation.
// The hint depends on that state when a button is created, so it has to be set before the create
// call.
class RatePromptTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    registerPlaceholderFrames({"rate.png", "hint.png", "gave_2.png"}, eng::Size(80, 80));
    // The size matters: the dialog test derives the button's place and the tap point from a 400 ×
    // 300 background.
    registerPlaceholderFrames({"gave_1.png"}, eng::Size(400, 300));
    using Text = const std::string&;
    host().add<void()>(hostclass::kFunctionLibrary, "doRate", [] {});
    host().add<void(Text)>(hostclass::kFunctionLibrary, "doEventByName", [](Text) {});
  }

  static eng::SettingsStore& store() { return eng::SettingsStore::shared(); }

  CRateButton* addButton(eng::Node* parent = nullptr) {
    CRateButton* button = CRateButton::create("rate.png", "hint.png");
    EXPECT_NE(button, nullptr);
    button->setPosition(100, 100);
    (parent ? parent : scene())->addChild(button);
    return button;
  }

  // Searches the scene's direct children, so null means that no dialog is showing; the tests use
  // it to check closing as well as opening.
  CRateDialog* openDialog() {
    for (eng::Node* child : scene()->getChildren())
      if (auto* dialog = dynamic_cast<CRateDialog*>(child)) return dialog;
    return nullptr;
  }
};

TEST_F(RatePromptTest, TheStartCountClimbsToFiveAndStops) {
  std::vector<int> read, stored;
  for (int start = 1; start <= 7; ++start) {
    CRateButton::onAppRun();
    read.push_back(CRateButton::m_appRunTimes);
    stored.push_back(store().getInt("RunTimes", -1));
  }
  // The stored number runs one ahead of the one in memory: the first start reads 1 and stores 2,
  // the fourth reads 4 and stores 5. From the fifth on both stay at 5.
  EXPECT_EQ(read, (std::vector<int>{1, 2, 3, 4, 5, 5, 5}));
  EXPECT_EQ(stored, (std::vector<int>{2, 3, 4, 5, 5, 5, 5}));
}

TEST_F(RatePromptTest, TheHintBlinksFromTheFifthStartUntilTheRatingWasAskedFor) {
  for (int start = 1; start <= 5; ++start) {
    CRateButton::onAppRun();
    CRateButton* button = CRateButton::create("rate.png", "hint.png");
    EXPECT_EQ(button->getBtnAniImg() != nullptr, start == 5) << "start " << start;
  }
  CRateButton* button = addButton();
  ASSERT_NE(button->getBtnAniImg(), nullptr);
  eng::Sprite* hint = button->getBtnAniImg();
  std::vector<bool> visible;
  // The quarter second puts the samples at 0.25, 0.75, 1.25 and 1.75 seconds, away from the
  // half-second marks, so small timing differences don't change the result.
  step(0.25);
  visible.push_back(hint->isVisible());
  for (int i = 0; i < 3; ++i) {
    step(0.5);
    visible.push_back(hint->isVisible());
  }
  EXPECT_EQ(visible, (std::vector<bool>{false, true, false, true})) << "one blink a second, forever";

  CRateButton::m_isCallRate = true;
  EXPECT_EQ(CRateButton::create("rate.png", "hint.png")->getBtnAniImg(), nullptr) << "asked in this run";
  // Cleared so that the next check depends on the stored setting alone.
  CRateButton::m_isCallRate = false;
  store().setBool("noShowAgain", true);
  EXPECT_EQ(CRateButton::create("rate.png", "hint.png")->getBtnAniImg(), nullptr) << "rated before";
}

TEST_F(RatePromptTest, ATapOpensTheDialogOnlyWhileTheButtonAndItsParentAreVisible) {
  CRateButton::m_appRunTimes = 5;
  eng::Node* parent = eng::Node::create();
  scene()->addChild(parent);
  CRateButton* button = addButton(parent);
  parent->setVisible(false);
  // Called directly, without a touch, so that the method's own visibility check is tested, first
  // with a hidden parent and then with a hidden button.
  button->onRateBtn();
  EXPECT_EQ(openDialog(), nullptr);
  EXPECT_NE(button->getBtnAniImg(), nullptr);
  EXPECT_FALSE(CRateButton::m_isCallRate);
  parent->setVisible(true);
  button->setVisible(false);
  button->onRateBtn();
  EXPECT_EQ(openDialog(), nullptr);
  button->setVisible(true);

  tapAt(eng::Vec2(100, 100));
  CRateDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(button->getBtnAniImg(), nullptr) << "the hint goes once the rating was asked for";
  EXPECT_TRUE(CRateButton::m_isCallRate);
  EXPECT_TRUE(host().calls().empty()) << "opening the dialog rates nothing yet";
}

TEST_F(RatePromptTest, TheDialogsButtonRatesReportsAndNeverAsksAgain) {
  CRateDialog* dialog = CRateDialog::create();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->getHideOnTouch());
  EXPECT_EQ(dialog->getBackground()->getSpriteFrameName(), "gave_1.png");
  zubUISpriteEx* rate = dialog->getRateButton();
  ASSERT_NE(rate, nullptr);
  EXPECT_FLOAT_EQ(rate->getPositionX(), 200);
  EXPECT_FLOAT_EQ(rate->getPositionY(), 300 * 0.447f);
  dialog->show(nullptr);
  step(0.3);
  // The background is centred on (360, 640), so its lower left corner is at (160, 490). Adding the
  // button's (200, 134.1) gives the tap point (360, 624.1).
  tapAt(eng::Vec2(360 - 200 + 200, 640 - 150 + 300 * 0.447f));
  auto names = [] {
    std::vector<std::string> out;
    // Joins each call's name with its first argument, if there is one, so that order and argument
    // are compared in one list.
    for (const HostRegistry::Call& call : host().calls())
      out.push_back(call.name + (call.args.empty() ? "" : ":" + call.args[0]));
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"doRate", "doEventByName:rating-last"}));
  EXPECT_TRUE(store().getBool("noShowAgain", false));
  EXPECT_TRUE(CRateButton::m_isCallRate);
  step(0.3);
  EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(RatePromptTest, ATouchElsewhereClosesTheDialogWithoutRating) {
  CRateDialog::create()->show(nullptr);
  step(0.3);
  // The background covers x 160 to 560 and y 490 to 790, so this point lies well outside it.
  tapAt(eng::Vec2(20, 20));
  step(0.3);
  EXPECT_EQ(openDialog(), nullptr);
  EXPECT_TRUE(host().calls().empty());
  EXPECT_FALSE(store().getBool("noShowAgain", false));
}

TEST_F(RatePromptTest, ADestroyedDialogDropsItsTextures) {
  writeAsset("gave_1.png", "pixels");
  writeAsset("gave_2.png", "pixels");
  eng::TextureCache& textures = eng::TextureCache::shared();
  // The files hold no real image, so this loader builds a 4 × 4 texture from the path alone.
  textures.setLoader([](const std::string& path) { return eng::Texture2D::create(path, 4, 4); });
  ASSERT_NE(textures.addImage("gave_1.png"), nullptr);
  ASSERT_NE(textures.addImage("gave_2.png"), nullptr);
  { eng::RefPtr<CRateDialog> dialog(CRateDialog::create()); }
  step(0.1);
  EXPECT_EQ(textures.getTextureForKey("gave_1.png"), nullptr);
  EXPECT_EQ(textures.getTextureForKey("gave_2.png"), nullptr);
  // The cache is shared, so the loader is taken out again before other code uses it.
  textures.setLoader(nullptr);
}
