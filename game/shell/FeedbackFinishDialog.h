// The thank-you dialog at the end of the feedback form; its one button leaves the rating flow.
#pragma once

#include "game/shell/NewRateDialog.h"

class FeedbackFinishDialog : public RateFlowDialog {
 public:
  static FeedbackFinishDialog* create(bool isAuto);
  bool init(bool isAuto);

  void close_callBack() { closeFlow(); }
  MySprite* getCloseBtn() const { return closeBtn; }

 private:
  MySprite* closeBtn = nullptr;  // a child of the container, not owned
};
