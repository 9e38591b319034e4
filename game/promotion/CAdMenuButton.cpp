// The promotion menu button: its image, the list requests and when the pop-up opens.
#include "game/promotion/CAdMenuButton.h"

#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/guilib/Classes/gui/zubUISpriteEx.h"
#include "game/promotion/CAdPopView.h"
#include "game/promotion/CMyGamesManager.h"

CAdMenuButton* CAdMenuButton::create(const std::string& normalImage, const std::string& pressedImage) {
  return eng::createAutoreleased<CAdMenuButton>(normalImage, pressedImage);
}

bool CAdMenuButton::init(const std::string& normalImage, const std::string& pressedImage) {
  if (!eng::Node::init()) return false;
  btnImage = zubUISpriteEx::create();
  if (!btnImage) return false;
  addChild(btnImage);
  updateBtnImage(normalImage, pressedImage);
  btnImage->setEndTouchCallback(eng::CallFunc::create([this] { _onAdDownFinished(); }));
  eng::CallFunc* call = eng::CallFunc::create([this] { onListReady(); });
  CMyGamesManager::getInstance()->setDownFinishedCall(call);
  downFinishedCall.reset(call);
  return true;
}

// Only this button's own call is taken back: another button may have set the manager's since.
CAdMenuButton::~CAdMenuButton() {
  CMyGamesManager* manager = CMyGamesManager::getInstance();
  if (downFinishedCall && manager->getDownFinishedCall() == downFinishedCall.get())
    manager->setDownFinishedCall(nullptr);
  if (btnImage) btnImage->setEndTouchCallback(nullptr);
}

void CAdMenuButton::updateBtnImage(const std::string& normalImage, const std::string& pressedImage) {
  btnImage->setNormalSpriteFrame(normalImage);
  btnImage->setDownSpriteFrame(pressedImage);
  btnImage->setZoomOnTouch(pressedImage.empty());
  const eng::Size& size = btnImage->getContentSize();
  setContentSize(size);
  btnImage->setPosition(size.width / 2, size.height / 2);
}

void CAdMenuButton::showAd(eng::Node* parent) {
  if (parent) popParent = parent;
  _onAdDownFinished();
}

void CAdMenuButton::_onAdDownFinished() {
  eng::RefPtr<CAdMenuButton> keep(this);
  if (openPopIfReady()) {
    // Opened once by itself or by a tap: later list replies must not open it again.
    CMyGamesManager::getInstance()->setDownFinishedCall(nullptr);
  }
  requestList();
}

void CAdMenuButton::onListReady() {
  eng::RefPtr<CAdMenuButton> keep(this);
  if (openPopIfReady()) {
    CMyGamesManager::getInstance()->setDownFinishedCall(nullptr);
    retryDelay = kFirstRetrySeconds;
    unschedule(kRetryKey);
    requestList();  // a fresh list for the next tap; the cleared call keeps its reply from opening anything
    return;
  }
  // Nothing to show yet: one retry later, each waiting longer, instead of asking again at once.
  unschedule(kRetryKey);
  scheduleOnce([this](float) { requestList(); }, retryDelay, kRetryKey);
  retryDelay = std::min(retryDelay * 2, kLongestRetrySeconds);
}

bool CAdMenuButton::openPopIfReady() {
  if (!popParent) popParent = eng::Director::shared().getRunningScene();
  CMyGamesManager* manager = CMyGamesManager::getInstance();
  if (manager->getGamesInfoByType(CMyGamesManager::EGAMESINFO_FULLSCREEN).empty() || !popParent) return false;
  if (CAdPopView* pop = CAdPopView::create()) {
    pop->setTag(kPopViewTag);
    pop->show(popParent);
  }
  return true;
}

void CAdMenuButton::requestList() {
  CMyGamesManager* manager = CMyGamesManager::getInstance();
  if (CAdPopView::getEnableShowEvent()) {
    manager->doReauestRecommendGames();
  } else {
    manager->doReauestGamesInfoByType(CMyGamesManager::EGAMESINFO_FULLSCREEN);
  }
}
