// The continue offer's panel, the video's start and the hand-back of its outcome to the game screen.
#include "game/shell/VideoAdsConfirmDialog.h"

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/render/Scale9Sprite.h"
#include "game/platform/CAdsDelegate.h"
#include "game/play/GameLayer.h"
#include "game/shell/BackgroundLayer.h"
#include "game/shell/MySprite.h"

namespace {

constexpr float kOpeningScale = 0.9f;
constexpr float kGrowSeconds = 0.2f;

}  // namespace

VideoAdsConfirmDialog* VideoAdsConfirmDialog::create(bool withBomb) {
  return eng::createAutoreleased<VideoAdsConfirmDialog>(withBomb);
}

bool VideoAdsConfirmDialog::init(bool bomb) {
  if (!BasicLayer::init()) return false;
  withBomb = bomb;
  handled = false;
  setModalName("video");
  if (BackgroundLayer* veil = BackgroundLayer::create()) addChild(veil);
  loadingCircle = eng::Sprite::createWithSpriteFrameName("common_loading_circle.png");
  loadingCircle->setPosition(centerPoint);
  addChild(loadingCircle);
  if (withBomb) {
    confirm_callBack();
  } else {
    buildPanel();
  }
  return true;
}

// A report that arrives after the dialog is gone must find nothing to call.
VideoAdsConfirmDialog::~VideoAdsConfirmDialog() {
  CAdsDelegate::getInstance()->cleanRewardedCallbacks();
  unscheduleAllCallbacks();
  stopSubtreeActions(this);
}

void VideoAdsConfirmDialog::buildPanel() {
  panel = eng::Sprite::createWithSpriteFrameName("video_bg.png");
  panel->setPosition(centerPoint);
  panel->setScale(kOpeningScale);
  addChild(panel);
  if (auto* inner = eng::Scale9Sprite::createWithSpriteFrameName("video_bg_scale9.png", eng::Rect(33, 33, 2, 2))) {
    inner->setPreferredSize(eng::Size(600, 330));
    inner->setPosition(perVec2(0.5f, 0.53f, panel));
    panel->addChild(inner);
  }
  closeBtn = MySprite::createWithSpriteFrameName("video_btn_close.png", [this](eng::Node*) { close_callBack(); }, Grow);
  if (closeBtn) {
    closeBtn->setPosition(perVec2(0.93f, 0.9f, panel));
    closeBtn->setControlId("video.close");
    panel->addChild(closeBtn);
  }
  auto* caption = eng::Sprite::createWithSpriteFrameName("reward_continue.png");
  caption->setPosition(perVec2(0.5f, 0.67f, panel));
  panel->addChild(caption);
  watchBtn = MySprite::createWithSpriteFrameName("reward_btn.png", [this](eng::Node*) { confirm_callBack(); }, Grow);
  if (watchBtn) {
    watchBtn->setPosition(perVec2(0.5f, 0.44f, panel));
    watchBtn->setControlId("video.watch");
    panel->addChild(watchBtn);
  }
}

void VideoAdsConfirmDialog::onEnter() {
  BasicLayer::onEnter();
  if (panel) panel->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(kGrowSeconds, 1)));
}

void VideoAdsConfirmDialog::close_callBack() {
  if (handled) return;
  handled = true;
  eng::RefPtr<VideoAdsConfirmDialog> keepAlive(this);
  if (GameLayer* screen = gameScreen()) screen->playOverAni(true);
  removeFromParent();
}

// Without a video to show, the offer ends as a video closed early would, rather than leaving a dialog
// whose buttons no longer act (or, in the direct mode, an invisible veil that blocks the game).
void VideoAdsConfirmDialog::confirm_callBack() {
  if (handled) return;
  handled = true;
  CAdsDelegate* ads = CAdsDelegate::getInstance();
  if (!ads->isRewardedAdLoaded()) {
    eng::log("VideoAdsConfirmDialog: no rewarded video is ready; going on without one");
    scheduleOnce([this](float dt) { cancelVideo(dt); }, 0, kCancelVideoKey);
    return;
  }
  if (panel) panel->setVisible(false);
  loadingCircle->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 360)));
  installVideoCallbacks();
  scheduleOnce([this](float dt) {
    eng::log("VideoAdsConfirmDialog: no usable report of the video came; it counts as closed early");
    cancelVideo(dt);
  }, kReportTimeoutSeconds, kReportTimeoutKey);
  ads->showReardedAd();
}

// Each handler only schedules the reaction and then empties its own slot, so a repeated report is ignored.
// The host may report from any thread; the service hands reports to the main thread before they get here.
void VideoAdsConfirmDialog::installVideoCallbacks() {
  CAdsDelegate* ads = CAdsDelegate::getInstance();
  ads->rewardedViewedCallback = [this] {
    CAdsDelegate* service = CAdsDelegate::getInstance();
    if (service->getIsCurrentSceneActive()) {
      unschedule(kReportTimeoutKey);
      scheduleOnce([this](float dt) { videoFinish(dt); }, kReactionDelay, kVideoFinishKey);
    }
    service->rewardedViewedCallback = nullptr;
  };
  ads->rewardedCanceledCallback = [this] {
    CAdsDelegate* service = CAdsDelegate::getInstance();
    if (service->getIsCurrentSceneActive()) {
      unschedule(kReportTimeoutKey);
      scheduleOnce([this](float dt) { cancelVideo(dt); }, kReactionDelay, kCancelVideoKey);
    }
    service->rewardedCanceledCallback = nullptr;
  };
}

void VideoAdsConfirmDialog::videoFinish(float) {
  if (!getParent()) return;
  eng::RefPtr<VideoAdsConfirmDialog> keepAlive(this);
  if (GameLayer* screen = gameScreen()) {
    if (withBomb) {
      screen->continueWithBomb();
    } else {
      screen->continueGame();
    }
  }
  removeFromParent();
}

void VideoAdsConfirmDialog::cancelVideo(float) {
  if (!getParent()) return;
  eng::RefPtr<VideoAdsConfirmDialog> keepAlive(this);
  if (GameLayer* screen = gameScreen()) {
    if (withBomb) {
      screen->cancelWithBomb();
    } else {
      screen->playOverAni(false);
    }
  }
  removeFromParent();
}

GameLayer* VideoAdsConfirmDialog::gameScreen() const { return dynamic_cast<GameLayer*>(getParent()); }
