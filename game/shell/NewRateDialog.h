// The five-star rating dialog, its star sprite, and the frame all dialogs of the rating flow share: four or
// five stars open the store's rating page, one to three the feedback form; leaving the flow returns to the
// game-over layer when it began on the game screen.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Sprite.h"
#include "engine/text/Label.h"
#include "game/shell/BasicLayer.h"

namespace eng {
class Scale9Sprite;
class Touch;
}  // namespace eng

class GameLayer;
class HomeLayer;
class MySprite;

// What the rating, feedback and thank-you dialogs have in common: the flag they were opened with, the
// content node that grows in, and where the flow goes when it ends.
class RateFlowDialog : public BasicLayer {
 public:
  static constexpr float kOpeningScale = 0.9f;
  static constexpr float kGrowSeconds = 0.2f;
  static constexpr int kDialogZ = 200;

  ~RateFlowDialog() override;
  bool getIsAuto() const { return isAuto; }
  eng::Node* getContainer() const { return container; }
  void onEnter() override;

  // The running scene's screens, or null when the scene shows another one.
  static GameLayer* runningGameLayer();
  static HomeLayer* runningHomeLayer();
  // Back to the game-over layer when the flow runs on the game screen (built now when it began
  // automatically, shown again otherwise), then the dialog goes away.
  void closeFlow();

 protected:
  // The veil (a translucent stretched mask, or a BackgroundLayer) and the container at the window centre.
  bool initFrame(bool isAuto, bool backgroundLayerVeil);
  // One touch at a time, swallowed: touches that begin anywhere are claimed, so nothing behind reacts.
  void listenToTouches(std::function<void(eng::Touch*)> began, std::function<void(eng::Touch*)> moved,
                       std::function<void(eng::Touch*)> ended);
  // A Grow button in `container`; null when its frame is missing.
  MySprite* addButton(const char* frame, const eng::Vec2& position, std::function<void()> action);
  // A TrueType label of the game's font with the localised text of `key`.
  eng::Label* addLabel(const char* key, float size, const eng::Size& box, eng::TextHAlignment h,
                       const eng::Vec2& position);
  eng::Scale9Sprite* addPanel(const char* frame, const eng::Rect& insets, const eng::Size& size,
                              const eng::Vec2& position);
  // Hands the next dialog of the flow to the screen the flow runs on: the game screen's own call, or the
  // home screen directly.
  void passOn(const std::function<void(GameLayer*)>& onGameScreen, const std::function<RateFlowDialog*()>& make);

  bool isAuto = false;
  eng::Node* container = nullptr;  // a child, not owned
};

// An empty star with its full star on top, shown while selected.
class RateStar : public eng::Sprite {
 public:
  static RateStar* createWithSpriteFrameName(int index, const std::string& emptyFrame, const std::string& fullFrame);
  bool init(int index, const std::string& emptyFrame, const std::string& fullFrame);

  virtual int getIndex() const { return index; }
  virtual void setIndex(int value) { index = value; }
  void setSelect(bool selected);
  bool isSelected() const;

 private:
  eng::Sprite* fill = nullptr;  // a child, not owned
  int index = 0;
};

class NewRateDialog : public RateFlowDialog {
 public:
  static constexpr int kStarCount = 5;

  static NewRateDialog* create(bool isAuto);
  bool init(bool isAuto);

  // The stars chosen so far.
  int selectedCount() const;
  void rate_callBack();
  void close_callBack() { closeFlow(); }

  const std::vector<RateStar*>& getStars() const { return stars; }
  eng::Label* getTitleLabel() const { return titleLabel; }
  eng::Label* getTipLabel() const { return tipLabel; }
  MySprite* getRateBtn() const { return rateBtn; }
  MySprite* getCloseBtn() const { return closeBtn; }

 private:
  void addStars();
  void onTouchBegan(eng::Touch* touch);
  void onTouchMoved(eng::Touch* touch);
  void selectUpTo(int index);
  // The title and tip for `index` (0-4 stars chosen minus one; -1 when the finger slid off the left end).
  void updateTexts(int index);

  eng::Scale9Sprite* bgBottom = nullptr;  // children of the container, not owned
  eng::Scale9Sprite* bgTop = nullptr;
  eng::Label* titleLabel = nullptr;
  eng::Label* tipLabel = nullptr;
  MySprite* rateBtn = nullptr;
  MySprite* closeBtn = nullptr;
  std::vector<RateStar*> stars;
  bool touchingStars = false;
};
