// Banner strip and full-screen ad overlays.
#include "host/toolkit/DisplayAdService.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/text/Label.h"
#include "game/platform/CAndroidIosDelegate.h"
#include "game/platform/CPlatformDelegate.h"
#include "host/toolkit/HostOverlay.h"
#include "host/toolkit/HostTexts.h"
#include "host/toolkit/OverlayKit.h"

namespace host::toolkit {

namespace {

constexpr const char* kBannerLoadKey = "bannerLoaded";
constexpr eng::Color4B kBannerColour{250, 206, 80, 235};
constexpr eng::Color4B kFullAdCurtain{16, 18, 30, 245};

// Takes an overlay away without telling its owner (the owner is the one asking).
void dropOverlay(HostOverlay*& slot) {
  if (HostOverlay* overlay = slot) {
    slot = nullptr;
    overlay->setOnLeave(nullptr);
    overlay->removeFromParent();
  }
}

HostOverlay* createOverlay(const eng::Color4B& colour) {
  auto* overlay = new (std::nothrow) HostOverlay();
  if (overlay && overlay->init(colour)) return static_cast<HostOverlay*>(overlay->autorelease());
  delete overlay;
  return nullptr;
}

}  // namespace

DisplayAdService::DisplayAdService(bool standIns) : standIns_(standIns) {}

DisplayAdService::~DisplayAdService() {
  eng::Director::shared().getScheduler().unscheduleAllForTarget(this);
  dropOverlay(banner_);
  dropOverlay(fullAd_);
}

void DisplayAdService::startLoadBanner() {
  if (!standIns_) {
    eng::log("host: no banner to show (no fill; --ads shows a stand-in)");
    return;
  }
  if (bannerLoaded_) return;
  eng::Director::shared().getScheduler().scheduleOnce([this](float) { bannerLoaded(); }, this, kBannerLoadSeconds,
                                                      kBannerLoadKey);
}

void DisplayAdService::bannerLoaded() {
  bannerLoaded_ = true;
  refreshBanner();
  // How a phone's toolkit would say the banner is up; the game hides it again if it asked for that meanwhile.
  CAndroidIosDelegate::getInstance()->onBannerShow();
}

void DisplayAdService::setBannerIsTop(bool top) {
  bannerTop_ = top;
  refreshBanner();
}

void DisplayAdService::setBannerVisible(bool visible) {
  bannerVisible_ = visible;
  refreshBanner();
}

void DisplayAdService::refreshBanner() {
  if (!isBannerAdLoaded() || !bannerVisible_) {
    dropOverlay(banner_);
    return;
  }
  const eng::Size win = eng::Director::shared().getWinSize();
  if (!banner_) {
    banner_ = createOverlay(kBannerColour);
    if (!banner_) return;
    banner_->setName("banner");
    banner_->setContentSize(eng::Size(win.width, kBannerHeight));
    if (eng::Label* caption = addText(banner_, hostText("host_advertisement"), kBannerHeight * 0.5f,
                                      eng::Vec2(win.width / 2, kBannerHeight / 2), "caption")) {
      caption->setTextColor(eng::Color4B{60, 40, 10, 255});
    }
    // A tap on the strip is the ad's, as on a phone; the rest of the window still belongs to the game.
    captureTouches(banner_, [](const eng::Vec2&) { eng::log("host: banner tapped"); }, false);
    banner_->setOnLeave([this] { banner_ = nullptr; });
    overlayRoot().addChild(banner_, kBannerZ);
  }
  banner_->setPosition(0, bannerTop_ ? win.height - kBannerHeight : 0);
}

void DisplayAdService::requestFullAd() {
  if (standIns_) eng::log("host: full-screen ad ready");
}

void DisplayAdService::showFullAd() {
  if (!standIns_) {
    eng::log("host: no full-screen ad to show (no fill)");
    eng::Director::shared().performOnMainThread([] { CPlatformDelegate::getInstance()->onFullAdClose(); });
    return;
  }
  if (fullAd_) return;
  fullAd_ = createOverlay(kFullAdCurtain);
  if (!fullAd_) return;
  fullAd_->setName("fullScreenAd");
  const eng::Size win = fullAd_->getContentSize();
  addText(fullAd_, hostText("host_advertisement"), 48, eng::Vec2(win.width / 2, win.height * 0.6f), "caption");
  addText(fullAd_, hostText("host_sponsors"), 30, eng::Vec2(win.width / 2, win.height * 0.52f));
  addButton(fullAd_, hostText("close"), eng::Rect(win.width / 2 - 120, win.height * 0.3f, 240, 90), "closeButton");
  captureTouches(fullAd_, [this](const eng::Vec2& point) {
    eng::Node* button = fullAd_ ? fullAd_->getChildByName("closeButton") : nullptr;
    if (button && hits(button, point)) closeFullAd();
  }, true);
  captureKeys(fullAd_, [this] { closeFullAd(); });
  fullAd_->setOnLeave([this] { fullAd_ = nullptr; });
  overlayRoot().addChild(fullAd_, kAdZ);
}

// Called from the overlay's own touch or key handler, so the node goes at the start of the next frame.
void DisplayAdService::closeFullAd() {
  HostOverlay* overlay = fullAd_;
  if (!overlay) return;
  fullAd_ = nullptr;
  overlay->setOnLeave(nullptr);
  eng::Director::shared().performOnMainThread([keep = eng::RefPtr<HostOverlay>(overlay)] {
    keep->removeFromParent();
    CPlatformDelegate::getInstance()->onFullAdClose();
  });
}

}  // namespace host::toolkit
