// The rewarded-video overlay: layout, the countdown and the two ways it ends.
#include "host/toolkit/VideoAdOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/Director.h"
#include "engine/text/Label.h"
#include "host/toolkit/HostTexts.h"
#include "host/toolkit/OverlayKit.h"

namespace host::toolkit {

namespace {

constexpr eng::Color4B kCurtain{8, 10, 18, 240};
constexpr eng::Color4B kScreen{28, 36, 64, 255};
constexpr float kCloseSize = 72;
constexpr int kPictureBlocks = 5;

std::string countdownText(float remaining) {
  // Frame times do not add up exactly: a remainder a hair above a whole second still shows that second.
  const int whole = static_cast<int>(std::ceil(remaining - 1e-3f));
  return rewardCountdownText(whole);
}

}  // namespace

VideoAdOverlay* VideoAdOverlay::create(float seconds, Outcome outcome) {
  return eng::createAutoreleased<VideoAdOverlay>(seconds, std::move(outcome));
}

bool VideoAdOverlay::init(float seconds, Outcome outcome) {
  if (!eng::LayerColor::init(kCurtain)) return false;
  setName("rewardedVideo");
  seconds_ = seconds > 0 ? seconds : kDefaultSeconds;
  outcome_ = std::move(outcome);
  buildScreen();
  captureTouches(this, [this](const eng::Vec2& point) {
    if (Node* button = getChildByName("closeButton"); button && hits(button, point)) close();
  }, true);
  captureKeys(this, nullptr);  // the back key cannot skip the video; only its close button ends it early
  scheduleUpdate();
  return true;
}

// A screen-shaped panel with a row of coloured blocks that sway inside it, so it reads as a playing video.
void VideoAdOverlay::buildScreen() {
  const eng::Size win = getContentSize();
  const eng::Rect screenRect(40, win.height * 0.3f, win.width - 80, win.height * 0.4f);
  eng::LayerColor* screen = addPanel(this, screenRect, kScreen, "videoScreen");
  if (screen) {
    picture_ = eng::Node::create();
    screen->addChild(picture_);
    const eng::Color4B colours[kPictureBlocks] = {
        {236, 94, 84, 255}, {247, 186, 64, 255}, {92, 200, 112, 255}, {72, 152, 236, 255}, {170, 110, 230, 255}};
    for (int i = 0; i < kPictureBlocks; ++i) {
      addPanel(picture_, eng::Rect(40 + i * 116.0f, screenRect.size.height / 2 - 40, 80, 80), colours[i]);
    }
    // There is no ad network on the desktop: the player should not take this for a real advertisement.
    addText(screen, hostText("host_video_standin"), 34, eng::Vec2(screenRect.size.width / 2, screenRect.size.height - 40),
            "standInCaption");
    addText(screen, hostText("host_video_standin_note"), 26, eng::Vec2(screenRect.size.width / 2, 40));
  }
  countdown_ = addText(this, countdownText(seconds_), 40, eng::Vec2(win.width / 2, win.height * 0.22f), "countdown");
  addButton(this, "X", eng::Rect(win.width - kCloseSize - 24, win.height - kCloseSize - 24, kCloseSize, kCloseSize),
            "closeButton");
}

void VideoAdOverlay::update(float dt) {
  if (finished_) return;
  elapsed_ += dt;
  if (picture_) picture_->setPositionX(20.0f * std::sin(elapsed_ * 2.0f));
  if (countdown_) countdown_->setString(countdownText(getRemainingSeconds()));
  if (elapsed_ + 1e-4f >= seconds_) finish(true);
}

float VideoAdOverlay::getRemainingSeconds() const { return elapsed_ >= seconds_ ? 0.0f : seconds_ - elapsed_; }

void VideoAdOverlay::close() { finish(false); }

void VideoAdOverlay::finish(bool viewed) {
  if (finished_) return;
  finished_ = true;
  unscheduleUpdate();
  Outcome outcome = std::move(outcome_);
  if (outcome) outcome(viewed);
}

}  // namespace host::toolkit
