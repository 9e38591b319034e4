// The rate dialog: the tap rates, reports, and never asks again.
#include "game/guilib/Classes/gui/CRateDialog.h"

#include "engine/core/Actions.h"
#include "engine/core/SettingsStore.h"
#include "engine/render/Scale9Sprite.h"
#include "game/guilib/Classes/gui/CRateButton.h"
#include "game/guilib/Classes/gui/zubHelper.h"
#include "game/guilib/Classes/gui/zubUISpriteEx.h"
#include "game/platform/CPlatformDelegate.h"

namespace {

// Builds a dialog with one picture button on a panel and runs what follows a tap on it. init()
// gives the button a callback that leads to onRate(), which closes the dialog, passes the rating
// request to the platform, reports an event and records that the player has been sent there.
constexpr const char* kPanelImage = "gave_1.png";
constexpr const char* kButtonImage = "gave_2.png";
constexpr float kButtonHeightShare = 0.447f;

}  // namespace

CRateDialog* CRateDialog::create() { return eng::createAutoreleased<CRateDialog>(); }

bool CRateDialog::init() {
  if (!initWithBackground(kPanelImage, kDefaultTint)) return false;
  setHideOnTouch(true);
  rateButton = zubUISpriteEx::create(kButtonImage);
  if (!rateButton) return false;
  const eng::Size panel = getBackgroundSize();
  // A panel 400 by 500 puts the button at (200, 223.5).
  rateButton->setPosition(panel.width * 0.5f, panel.height * kButtonHeightShare);
  rateButton->setEndTouchCallback(eng::CallFunc::create([this] { onRate(); }));
  getBackground()->addChild(rateButton);
  return true;
}

CRateDialog::~CRateDialog() {
  zub_RemoveTexture(kPanelImage, false);
  zub_RemoveTexture(kButtonImage, false);
}

void CRateDialog::onRate() {
  // hide() may drop the last outside reference to the dialog, so this one holds it until the
  // method ends.
  eng::RefPtr<CRateDialog> keep(this);
  hide();
  CPlatformDelegate* platform = CPlatformDelegate::getInstance();
  platform->doRate();
  platform->doEventByName("rating-last");
  CRateButton::m_isCallRate = true;
  eng::SettingsStore::shared().setBool("noShowAgain", true);
}
