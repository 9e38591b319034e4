// The short feedback form the rating flow opens for one to three stars: five lines to tick and a submit
// button. What is ticked goes nowhere; submitting only records that the player has rated.
#pragma once

#include <vector>

#include "game/shell/NewRateDialog.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

// One tick-box line, centred on its position (600 x 80).
class FeedbackText : public eng::Node {
 public:
  static constexpr int kTypeCount = 5;

  // `type` 0-4 picks the text; null for any other value.
  static FeedbackText* create(int type);
  bool init(int type);

  // Ticks an unticked line and unticks a ticked one.
  void select();
  bool isSelected() const;
  eng::Label* getTextLabel() const { return textLabel; }

 private:
  eng::Sprite* checkBox = nullptr;  // children, not owned
  eng::Sprite* checkedMark = nullptr;
  eng::Label* textLabel = nullptr;
};

class FeedbackDialog : public RateFlowDialog {
 public:
  static FeedbackDialog* create(bool isAuto);
  bool init(bool isAuto);

  int tickedCount() const;
  void submit_callBack();
  void close_callBack() { closeFlow(); }

  const std::vector<FeedbackText*>& getTexts() const { return texts; }
  MySprite* getSubmitBtn() const { return submitBtn; }
  MySprite* getCloseBtn() const { return closeBtn; }

 private:
  void toggleLinesAt(eng::Touch* touch);

  std::vector<FeedbackText*> texts;  // children of the container, not owned
  MySprite* submitBtn = nullptr;
  MySprite* closeBtn = nullptr;
};
