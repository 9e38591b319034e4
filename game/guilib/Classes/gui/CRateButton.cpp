// The rate button and its start count.
#include "game/guilib/Classes/gui/CRateButton.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Sprite.h"
#include "game/guilib/Classes/gui/CRateDialog.h"
#include "game/guilib/Classes/gui/zubHelper.h"
#include "game/guilib/Classes/gui/zubUISpriteEx.h"

namespace {

// Counts application starts in the settings store and uses the count to decide whether a new
// button carries a blinking hint. onAppRun() must come before the button is created, because
// init() reads the count it leaves in a static member. A tap removes the hint, suppresses it for
// later buttons in this run and opens the dialog.
constexpr int kHintFromStart = 5;

}  // namespace

void CRateButton::onAppRun() {
  eng::SettingsStore& store = eng::SettingsStore::shared();
  // Holds the count before the increase: the first start sees 1 and stores 2, the fifth sees 5 and
  // stores nothing.
  m_appRunTimes = store.getInt("RunTimes", 1);
  if (m_appRunTimes < kHintFromStart) store.setInt("RunTimes", m_appRunTimes + 1);
}

CRateButton* CRateButton::create(const std::string& buttonImage, const std::string& hintImage) {
  return eng::createAutoreleased<CRateButton>(buttonImage, hintImage);
}

bool CRateButton::init(const std::string& buttonImage, const std::string& hintImage) {
  if (!Node::init()) return false;
  rateBtn = zubUISpriteEx::create(buttonImage);
  if (!rateBtn) return false;
  rateBtn->setEndTouchCallback(eng::CallFunc::create([this] { onRateBtn(); }));
  addChild(rateBtn);
  const bool rated = eng::SettingsStore::shared().getBool("noShowAgain", false);
  if (m_isCallRate || m_appRunTimes < kHintFromStart || rated) return true;
  btnAniImg = zub_CreateSprite(hintImage);
  // The hint is optional, so the button still works without its image.
  if (!btnAniImg) return true;
  zub_ToNodeCenter(btnAniImg, rateBtn);
  rateBtn->addChild(btnAniImg);
  btnAniImg->runAction(eng::RepeatForever::create(eng::Blink::create(1.0f, 1)));
  return true;
}

void CRateButton::onRateBtn() {
  if (!isVisible() || (getParent() && !getParent()->isVisible())) return;
  if (btnAniImg) {
    btnAniImg->removeFromParentAndCleanup(true);
    // The button owned the hint, so the pointer must not outlive the removal; a second tap then
    // skips this step.
    btnAniImg = nullptr;
  }
  m_isCallRate = true;
  if (CRateDialog* dialog = CRateDialog::create()) dialog->show(nullptr);
}
