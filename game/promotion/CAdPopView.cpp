// The promotion pop-up: its layout, filling it from the manager's list, and its two buttons.
#include "game/promotion/CAdPopView.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "game/guilib/Classes/gui/CStrinCfg.h"
#include "game/guilib/Classes/gui/zubCallback.h"
#include "game/guilib/Classes/gui/zubNodeHelper.h"
#include "game/guilib/Classes/gui/zubUIButton.h"
#include "game/guilib/Classes/gui/zubUiGlobalData.h"
#include "game/platform/CPlatformDelegate.h"
#include "game/promotion/CMyGamesManager.h"
#include "game/promotion/PromotionReply.h"

namespace {

constexpr float kPanelShare = 0.85f;  // of the window's shorter side
const eng::Color4B kPanelTint{0, 0, 0, 170};

// The panel fills 85 % of the window across its narrow side; a panel without a size keeps scale 1.
float panelScale(const eng::Size& panel) {
  eng::Size window = eng::Director::shared().getWinSize();
  bool portrait = window.height > window.width;
  float panelSide = portrait ? panel.width : panel.height;
  if (panelSide <= 0) return 1.0f;
  return kPanelShare * (portrait ? window.width : window.height) / panelSide;
}

// Only a well-formed https link leaves the game: the link comes from the promotion service.
bool isSafeStoreLink(const std::string& url) {
  return promotion::urlScheme(url) == "https" && eng::HttpClient::checkUrl(url).empty();
}

}  // namespace

CAdPopView* CAdPopView::create() { return eng::createAutoreleased<CAdPopView>(); }

CAdPopView::~CAdPopView() = default;

bool CAdPopView::init() {
  if (!initWithBackground(m_bgImage, kPanelTint)) return false;
  setCleanupOnRemove(true);
  eng::Scale9Sprite* panel = getBackground();
  setBackgroundScale(panelScale(panel->getContentSize()));
  panel->setScale(getBackgroundScale());

  icon = eng::Sprite::create();
  icon->setPosition(m_iconPos);
  panel->addChild(icon);
  closeBtn = zubUIButton::create(m_closeImage, m_closeImage);
  installBtn = zubUIButton::create(m_installImage, m_installImage);
  title = zub_CreateSprite(m_titleImage);
  if (!closeBtn || !installBtn || !title) return false;
  closeBtn->setPosition(m_closeBtnPos);
  closeBtn->setScale(kCloseBtnScale);
  closeBtn->setEndTouchCallback(eng::CallFunc::create([this] { onCloseTapped(); }));
  panel->addChild(closeBtn);
  installBtn->setPosition(m_installBtnPos);
  installBtn->setEndTouchCallback(eng::CallFunc::create([this] { onInstallTapped(); }));
  panel->addChild(installBtn);
  title->setPosition(m_titlePos);
  panel->addChild(title);
  return true;
}

eng::CallFunc* CAdPopView::getCloseCall() const { return closeCall.get(); }
void CAdPopView::setCloseCall(eng::CallFunc* callback) { closeCall.reset(callback); }
eng::CallFunc* CAdPopView::getInstallCall() const { return installCall.get(); }
void CAdPopView::setInstallCall(eng::CallFunc* callback) { installCall.reset(callback); }

void CAdPopView::show(eng::Node* parent) {
  CMyGamesManager* manager = CMyGamesManager::getInstance();
  std::vector<sGamesInfo*> games = manager->getGamesInfoByType(CMyGamesManager::EGAMESINFO_FULLSCREEN);
  if (games.empty()) return;
  shownGame = games.front();
  eng::Sprite* picture = zub_CreateSprite(shownGame->localPath);
  icon->setSpriteFrame(picture ? picture->getSpriteFrame() : nullptr);  // a missing icon shows nothing
  icon->setVisible(true);
  fillName(shownGame->name);
  zubUIDialog::show(parent);
  if (!shownGame->sn.empty() && m_enableShowEvent) manager->doRecommendGameShow(shownGame->sn);
}

// The name is drawn in the shipped font when there is one, at the size the pop-up asks for. The shared
// font name is put back afterwards; the size deliberately stays (later toolkit labels inherit it).
void CAdPopView::fillName(const std::string& name) {
  if (nameLabel) {
    nameLabel->removeFromParent();
    nameLabel = nullptr;
  }
  zubUiGlobalData* style = zubUiGlobalData::getInstance();
  std::string savedFont = style->fontName;
  if (eng::FileLoader::shared().exists(kNameFont)) style->fontName = kNameFont;
  style->fontSize = kNameFontSize;
  eng::Label* label = zub_CreateLabel(name);
  style->fontName = savedFont;
  if (!label) {
    eng::log("CAdPopView: no label for the name '%s'", name.c_str());
    return;
  }
  label->setDimensions(m_nameDim);
  label->setTextColor(eng::Color4B{255, 255, 255, 255});
  label->setAlignment(eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
  label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  label->setPosition(m_namePos);
  getBackground()->addChild(label);
  nameLabel = label;
}

void CAdPopView::hide() { zubUIDialog::hide(); }

void CAdPopView::onCloseTapped() {
  eng::RefPtr<CAdPopView> keep(this);
  zub_RunCallback(closeCall.get(), this);
  CPlatformDelegate::getInstance()->doEventByName("RecommentCancel");
  hide();
}

void CAdPopView::onInstallTapped() {
  eng::RefPtr<CAdPopView> keep(this);
  if (shownGame && !shownGame->storeUrl.empty()) {
    if (isSafeStoreLink(shownGame->storeUrl)) {
      CPlatformDelegate* platform = CPlatformDelegate::getInstance();
      platform->doOpenStoreUrl(shownGame->storeUrl);
      platform->doEventByName("RecommentInstall");
      if (m_enableShowEvent) CMyGamesManager::getInstance()->doRecommendGameClisk(shownGame->sn);
      hide();
    } else {
      // Closed as an accepted link would close it, so the player is not left with a button that does nothing.
      eng::log("CAdPopView: store link of '%s' refused: only https links are opened", shownGame->name.c_str());
      CPlatformDelegate::getInstance()->doAlert(getLocalString("linkRefused"));
      hide();
    }
  }
  zub_RunCallback(installCall.get(), this);
}
