// Runs a rewarded video for the game screen: as the continue offer after a lost game (a panel with watch and
// close buttons), or at once, without a panel, for the tray's video piece. The outcome goes back to the game
// screen that is its parent; every button acts once.
#pragma once

#include "game/shell/BasicLayer.h"

namespace eng {
class Sprite;
}

class GameLayer;
class MySprite;

class VideoAdsConfirmDialog : public BasicLayer {
 public:
  // How long after the service's report the dialog reacts.
  static constexpr float kReactionDelay = 1.0f;
  static constexpr const char* kVideoFinishKey = "videoFinish";
  static constexpr const char* kCancelVideoKey = "cancelVideo";
  // A shown video that has not been reported (or whose report was ignored) this long after it started
  // ends as a video closed early: no rewarded video runs this long, and the veil must not stay up for good.
  static constexpr float kReportTimeoutSeconds = 45.0f;
  static constexpr const char* kReportTimeoutKey = "videoReportTimeout";

  static VideoAdsConfirmDialog* create(bool withBomb);
  bool init(bool withBomb);
  ~VideoAdsConfirmDialog() override;
  void onEnter() override;

  // The watch button; in the direct mode it runs once at creation.
  void confirm_callBack();
  // The video has been reported and the game's reaction (the continue, or going on to the result) is due.
  bool isReacting() const { return isScheduled(kVideoFinishKey) || isScheduled(kCancelVideoKey); }
  void close_callBack();
  // The reactions to the video's outcome, once it was reported.
  void videoFinish(float dt = 0);
  void cancelVideo(float dt = 0);

  eng::Sprite* getLoadingCircle() const { return loadingCircle; }
  // Null in the direct mode.
  eng::Sprite* getPanel() const { return panel; }
  MySprite* getCloseButton() const { return closeBtn; }
  MySprite* getWatchButton() const { return watchBtn; }
  bool getWithBomb() const { return withBomb; }
  bool getHandled() const { return handled; }

 private:
  void buildPanel();
  void installVideoCallbacks();
  GameLayer* gameScreen() const;

  eng::Sprite* loadingCircle = nullptr;  // children, not owned
  eng::Sprite* panel = nullptr;
  MySprite* closeBtn = nullptr;
  MySprite* watchBtn = nullptr;
  bool withBomb = false;
  bool handled = false;
};
